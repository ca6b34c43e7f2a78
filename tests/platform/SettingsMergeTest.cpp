#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Settings.h"
#include "support/TestSupport.h"

namespace {

// Two programs with one settings file: each save writes only what its own
// program changed, over the file as it is at that moment.
TEST(SettingsMergeTest, TwoInstancesKeepEachOthersKeys) {
    TempDir dir;
    const std::string path = dir / "tarvello.ini";
    WriteFileBytes(path, "[Trainer]\nCharts=1\nSpeed=3\n");
    CSettings first(path), second(path);

    second.SetInt("Trainer", "Charts", 2);
    ASSERT_TRUE(second.Save());
    // `first` still holds Charts=1 from its start, but did not change it.
    first.SetString("General", "Language", "en");
    ASSERT_TRUE(first.Save());
    CSettings file(path);
    EXPECT_EQ(file.GetInt("Trainer", "Charts", 0), 2);
    EXPECT_EQ(file.GetString("General", "Language"), "en");
    EXPECT_EQ(file.GetInt("Trainer", "Speed", 0), 3);
    // A save also brings the other program's keys into this one.
    EXPECT_EQ(first.GetInt("Trainer", "Charts", 0), 2);

    // Saved keys are not written again: a later save of `second` keeps the
    // Language `first` saved although `second` never saw it.
    second.SetInt("Trainer", "Speed", 5);
    ASSERT_TRUE(second.Save());
    // The same key changed by both: the later save wins.
    first.SetInt("Trainer", "Speed", 7);
    ASSERT_TRUE(first.Save());
    CSettings after(path);
    EXPECT_EQ(after.GetString("General", "Language"), "en");
    EXPECT_EQ(after.GetInt("Trainer", "Charts", 0), 2);
    EXPECT_EQ(after.GetInt("Trainer", "Speed", 0), 7);

    // No temporary is left beside the file; the lock file stays for the next.
    std::vector<std::string> names;
    for (const auto& e : files::ListFolder(dir.Path())) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"tarvello.ini", "tarvello.ini.lock"}));
}

TEST(SettingsMergeTest, AFailedSaveKeepsItsChangesForTheNextTry) {
    TempDir dir;
    const std::string path = dir / "later/tarvello.ini";
    CSettings s(path);
    s.SetInt("Trainer", "Charts", 2);
    std::string error;
    EXPECT_FALSE(s.Save(&error));  // the folder is not there yet
    EXPECT_FALSE(error.empty());
    ASSERT_TRUE(files::CreateFolder(dir / "later"));
    ASSERT_TRUE(s.Save());
    EXPECT_EQ(CSettings(path).GetInt("Trainer", "Charts", 0), 2);
}

// Many processes save at once, each its own keys, several times: with the
// reads and writes of a save under one lock, none of the keys is lost.
TEST(SettingsMergeTest, ConcurrentProcessesLoseNoKey) {
    TempDir dir;
    const std::string path = dir / "tarvello.ini";
    constexpr int kProcesses = 12, kRounds = 8;
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            char c;
            // All start together once the parent closes its end.
            while (::read(go[0], &c, 1) > 0) {
            }
            bool ok = true;
            for (int r = 0; r < kRounds; ++r) {
                CSettings s(path);  // each round a fresh start, as a new program
                s.SetInt("Race", "P" + std::to_string(p) + "R" + std::to_string(r), p * 100 + r);
                ok = s.Save() && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    CSettings file(path);
    for (int p = 0; p < kProcesses; ++p)
        for (int r = 0; r < kRounds; ++r)
            EXPECT_EQ(file.GetInt("Race", "P" + std::to_string(p) + "R" + std::to_string(r), -1),
                      p * 100 + r)
                << "process " << p << " round " << r;
}

}  // namespace
