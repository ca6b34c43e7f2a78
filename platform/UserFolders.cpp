/*
 * Works out the per-user data and configuration folders under the XDG variables or the home
 * folder, and whether the program runs from an installation.
 */
#include "platform/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/Files.h"

namespace {

std::string AsFolder(std::string folder) {
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

std::string UserFolder(const char* xdgVariable, const char* belowHome) {
    const char* xdg = std::getenv(xdgVariable);
    // Only an absolute XDG value is used; a relative one falls through to the home folder.
    if (xdg && xdg[0] == '/') return AsFolder(xdg) + "tarvello/";
    std::string home;
    // HOME is used first, then the password database, then "/tmp" as a last resort.
    if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
        home = h;
    } else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        home = pw->pw_dir;
    } else {
        home = "/tmp";
    }
    return AsFolder(home) + belowHome + "/tarvello/";
}

}  // namespace

std::string UserDataFolder() {
    return UserFolder("XDG_DATA_HOME", ".local/share");
}

std::string UserConfigFolder() {
    return UserFolder("XDG_CONFIG_HOME", ".config");
}

bool IsInstalledProgram(const std::string& programFolder) {
    return !programFolder.empty() && files::IsFolder(AsFolder(programFolder) + "../share/tarvello");
}

std::string ProgramFilesFolder(const std::string& programFolder) {
    if (IsInstalledProgram(programFolder)) return UserDataFolder();
    return AsFolder(programFolder);
}
