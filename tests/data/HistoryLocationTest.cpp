/*
 * Checks where the program puts its history, settings and files, depending on where its executable
 * lies and on HOME and the XDG data and config variables. ScopedEnv sets or clears one variable
 * for a scope and restores it afterwards, so each test and each case sees only the environment it
 * sets. A folder holding CMakeCache.txt, or any folder inside one, counts as a build tree and gets
 * its history elsewhere. A bin folder whose parent holds the program's share folder counts as
 * installed and uses only the user's folders. Any other existing folder keeps everything beside
 * the program.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "data/HistoryFile.h"
#include "data/HistoryLocation.h"
#include "platform/Files.h"
#include "platform/Settings.h"
#include "platform/UserFolders.h"
#include "support/TestSupport.h"

namespace {

// Sets an environment variable for one scope.
class ScopedEnv {
public:
    // A null value unsets the variable instead of setting it.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied because the pointer getenv returns may be overwritten by the
        // setenv or unsetenv that follows.
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // A variable that was unset before is removed again rather than set to empty.
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; every caller here passes a
    // literal.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(HistoryLocation, BesideTheProgramUnlessThatIsABuildTree) {
    TempDir dir;
    // The data variable points inside the temporary folder, so the fallback history lands under
    // dir/data.
    ScopedEnv xdg("XDG_DATA_HOME", (dir / "data").c_str());
    files::CreateFolder(dir / "program");
    files::CreateFolder(dir / "build");
    files::CreateFolder(dir / "build/bin");
    // This empty cache file marks build, and anything inside it, as a build tree.
    WriteFileBytes(dir / "build/CMakeCache.txt", "");
    struct Case {
        std::string program;
        std::string history;
    } cases[] = {
        {dir / "program/", dir / "program/history/"},
        {dir / "program", dir / "program/history/"},
        {dir / "build/", dir / "data/tarvello/history/"},      // a clean rebuild would take it
        {dir / "build/bin/", dir / "data/tarvello/history/"},  // anywhere inside the tree
        {dir / "missing/", dir / "data/tarvello/history/"},    // nowhere to write
    };
    // A program folder with or without a trailing slash yields the same history folder; build, its
    // bin and a missing folder all fall back to the user's data folder.
    for (const auto& c : cases) EXPECT_EQ(DefaultHistoryFolder(c.program), c.history) << c.program;
}

TEST(HistoryLocation, UserDataFolder) {
    // HOME is fixed so the fallback path is predictable.
    ScopedEnv home("HOME", "/home/trainee");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/me");
        EXPECT_EQ(UserDataFolder(), "/data/me/tarvello/");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/path");  // not absolute: ignored
        EXPECT_EQ(UserDataFolder(), "/home/trainee/.local/share/tarvello/");
    }
    // Unset, the variable also falls back to HOME's .local/share.
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(UserDataFolder(), "/home/trainee/.local/share/tarvello/");
}

TEST(HistoryLocation, AnInstalledProgramWritesOnlyInTheUsersFolders) {
    TempDir dir;
    // usr/share holding the program's folder beside usr/bin marks that bin as installed; copy has
    // no such folder.
    for (const char* f : {"usr", "usr/bin", "usr/share", "usr/share/tarvello", "copy", "home"})
        ASSERT_TRUE(files::CreateFolder(dir / f)) << f;
    ScopedEnv home("HOME", (dir / "home").c_str());
    // Clearing the settings override and both XDG variables keeps the machine's own environment
    // out of the cases.
    ScopedEnv ini("TARVELLO_INI", nullptr);
    ScopedEnv noData("XDG_DATA_HOME", nullptr);
    ScopedEnv noConfig("XDG_CONFIG_HOME", nullptr);
    const std::string data = dir / "data/tarvello/", config = dir / "config/tarvello/";
    const std::string homeData = dir / "home/.local/share/tarvello/";
    const std::string homeConfig = dir / "home/.config/tarvello/";
    const std::optional<std::string> unset;
    struct Case {
        std::string program;
        std::optional<std::string> xdgData, xdgConfig;
        bool installed;
        std::string settings, files, history;
    } cases[] = {
        // usr/bin/ is writable here, as it is for root: still the user's folders.
        {dir / "usr/bin/", dir / "data", dir / "config", true, config + "tarvello.ini", data,
         data + "history/"},
        {dir / "usr/bin", unset, unset, true, homeConfig + "tarvello.ini", homeData,
         homeData + "history/"},
        {dir / "usr/bin/", "rel/data", "rel/config", true, homeConfig + "tarvello.ini", homeData,
         homeData + "history/"},
        // A copy of a build has no share/tarvello: everything beside the program.
        {dir / "copy/", dir / "data", dir / "config", false, dir / "copy/tarvello.ini",
         dir / "copy/", dir / "copy/history/"},
        {dir / "copy/", unset, unset, false, dir / "copy/tarvello.ini", dir / "copy/",
         dir / "copy/history/"},
    };
    for (const auto& c : cases) {
        // Each case sets its own XDG values, restored when the iteration ends.
        ScopedEnv xdgData("XDG_DATA_HOME", c.xdgData ? c.xdgData->c_str() : nullptr);
        ScopedEnv xdgConfig("XDG_CONFIG_HOME", c.xdgConfig ? c.xdgConfig->c_str() : nullptr);
        SCOPED_TRACE(c.program + " XDG_DATA_HOME=" + c.xdgData.value_or("(unset)"));
        EXPECT_EQ(IsInstalledProgram(c.program), c.installed);
        EXPECT_EQ(CSettings::DefaultPath(c.program), c.settings);
        EXPECT_EQ(ProgramFilesFolder(c.program), c.files);
        EXPECT_EQ(DefaultHistoryFolder(c.program), c.history);
    }

    // The first save makes the configuration folder; $TARVELLO_INI still wins.
    CSettings settings(CSettings::DefaultPath(dir / "usr/bin/"));
    settings.SetString("General", "Language", "en");
    ASSERT_TRUE(settings.Save());
    // Save wrote the one key under its section heading, followed by a blank line.
    EXPECT_EQ(ReadFileBytes(homeConfig + "tarvello.ini"), "[General]\nLanguage=en\n\n");
    ScopedEnv other("TARVELLO_INI", (dir / "other.ini").c_str());
    // The override names the settings file directly, even for an installed program.
    EXPECT_EQ(CSettings::DefaultPath(dir / "usr/bin/"), dir / "other.ini");
}

TEST(HistoryLocation, TheBuiltProgramKeepsItsHistoryOutOfTheBuildTree) {
    // The tests run from the build tree, as the trainer does under scripts/run.
    TempDir dir;
    // The data variable goes to a temporary folder, so the expected history folder lies inside it.
    ScopedEnv xdg("XDG_DATA_HOME", dir.Path().c_str());
    // The test binary runs from the build tree, so its own folder counts as one.
    EXPECT_TRUE(IsInBuildTree(GetProgramFolder()));
    EXPECT_EQ(DefaultHistoryFolder(GetProgramFolder()), dir.Path() + "/tarvello/history/");
}

}  // namespace
