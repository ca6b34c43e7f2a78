#pragma once

#include <string>

#include "platform/UserFolders.h"  // UserDataFolder

// Where the imported pairs live. Beside the program ("<program folder>history/")
// when the program folder is writable, not part of a CMake build tree and not
// an installation (IsInstalledProgram); otherwise in the user's data folder,
// "$XDG_DATA_HOME/tarvello/history/" (by default "~/.local/share/tarvello/history/"),
// so that a clean rebuild or an installation never holds the history.

// `programFolder` ends in "/"; so does the result.
std::string DefaultHistoryFolder(const std::string& programFolder);

// True when `folder` or a folder above it holds a CMakeCache.txt.
bool IsInBuildTree(const std::string& folder);
