#pragma once

#include <string>

#include "data/ImportResult.h"
#include "platform/Zone.h"

class CSettings;

// The zone the window's import reads a file's times in: "auto" or a zone's
// name, chosen in the import's file dialog and remembered in the settings
// ([Import] Zone=) for the next import; UTC until one is chosen.
std::string RememberedImportZone(const CSettings& settings);
void RememberImportZone(CSettings& settings, const std::string& zone);

// The message when `zone` is neither "auto" nor a zone; "" when it is one.
std::string ImportZoneProblem(const std::string& zone);

// The zone to import `path` in for the choice `zone` (detected from the
// file's weekends for "auto"); `note` gets what the trainee is told about it
// ("" for a plain UTC import).
CZone ImportZoneFor(const std::string& zone, const std::string& path, std::string* note);

// `note` added to what the import says, unless it says nothing at all (a
// file that cannot be opened, a cancel).
void AddZoneNote(ImportResult& result, const std::string& note);
