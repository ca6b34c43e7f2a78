/*
 * Picks the history folder by testing the program folder in order: installation first, then
 * writability together with the walk up for a CMakeCache.txt.
 */
#include "data/HistoryLocation.h"

#include "platform/Files.h"
#include "platform/UserFolders.h"

bool IsInBuildTree(const std::string& folder) {
    std::string dir = folder;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // Example: "/a/b/" is trimmed to "/a/b" and then looks for "/a/b/CMakeCache.txt",
    // "/a/CMakeCache.txt" and "/CMakeCache.txt", stopping once the name is empty.
    for (;;) {
        if (files::Exists((dir.empty() ? std::string() : dir) + "/CMakeCache.txt")) return true;
        auto slash = dir.find_last_of('/');
        if (slash == std::string::npos || dir.empty()) return false;
        dir.resize(slash);
    }
}

std::string DefaultHistoryFolder(const std::string& programFolder) {
    std::string program = programFolder;
    if (program.empty() || program.back() != '/') program += '/';
    if (IsInstalledProgram(program)) return UserDataFolder() + "history/";
    if (files::IsWritableFolder(program.substr(0, program.size() - 1)) && !IsInBuildTree(program))
        return program + "history/";
    return UserDataFolder() + "history/";
}
