#pragma once

#include <string>

#include "data/ImportResult.h"

// What an import tells besides its summary: the minutes it left out as
// repeats, how conflicts with the pair's history were settled; and the
// message for conflicts that wait for the user's choice.

// The notes on an import that went through ("" when there are none);
// `lines`: the source is a text, whose repeats are counted in lines.
std::string ImportNotes(const ImportResult& result, const ImportChoices& choices, bool lines);

// The minutes where the file at `path` and the history of `symbol` differ:
// how many, the first one's time and both its bars; nothing was written.
std::string ConflictMessage(const std::string& symbol, const std::string& path,
                            const ImportResult::Join& join);
