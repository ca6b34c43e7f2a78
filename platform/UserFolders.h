#pragma once

#include <string>

// Where the program keeps what it writes. A build, or a copy of one, keeps its
// settings and files beside the executable. An installed program keeps them in
// the user's folders, even when it could write beside the executable (run as
// root): the settings in "$XDG_CONFIG_HOME/tarvello/", everything else in
// "$XDG_DATA_HOME/tarvello/".

// True when the executable in `programFolder` runs from an installation: the
// folder "<programFolder>/../share/tarvello" exists, as the installation puts
// the catalogues there (bin/tarvello beside share/tarvello/translations/).
// A build tree never has it.
bool IsInstalledProgram(const std::string& programFolder);

// "$XDG_DATA_HOME/tarvello/" and "$XDG_CONFIG_HOME/tarvello/" when the
// variable holds an absolute path (relative values are ignored, as the
// base-directory rules say), otherwise "$HOME/.local/share/tarvello/" and
// "$HOME/.config/tarvello/"; "/" ends the result.
std::string UserDataFolder();
std::string UserConfigFolder();

// The folder of the program's own files (the downloaded list, the background
// picture): `programFolder` itself, or the user's data folder for an installed
// program. Ends in "/".
std::string ProgramFilesFolder(const std::string& programFolder);
