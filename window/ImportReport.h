#pragma once

#include <string>

#include "data/ImportResult.h"

// What the trainee is told once an import has gone through: the pair, its
// one-minute bars and their first and last time; for a file added to a
// history also how many minutes it brought and how many were there already;
// then the import's notes (repeats left out, conflicts settled). "" when the
// pair's files cannot be read and there is no note.
std::string ImportReport(const std::string& historyFolder, const ImportResult& result);
