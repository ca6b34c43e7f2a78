#pragma once

#include <string>

#include "platform/Translate.h"

// The program's language on the Qt side. For English it loads the program's
// catalogue and routes the core's texts, tr() and Qt's own dialogs through it;
// for Chinese it leaves the program's texts as written and gives Qt's dialogs
// their Chinese catalogue. Works with or without an application object (the
// command-line tool has none). Returns false when a catalogue is missing
// (Qt's own Chinese one included) or when the program's catalogue is not the
// file the build recorded beside it (<name>.qm.sum: size and SHA-256), with
// a line saying so in *problem. A refused catalogue is never loaded.
bool InstallLanguage(Language language, const std::string& programFolder,
                     std::string* problem = nullptr);

// Back to the texts as written (for tests that switch languages).
void RemoveLanguage();

// The language for this start: `--lang` (taken out of argv), the settings'
// [General] Language, the locale. A bad `--lang` is reported in *error.
Language StartLanguage(std::vector<std::string>& args, const std::string& programFolder,
                       std::string* error);
