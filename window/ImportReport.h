#pragma once

#include <optional>
#include <string>

#include "data/ImportResult.h"

class CWindowPort;

// What an import brought: the pair, its one-minute bars, the first and last
// time; "" when its files cannot be read.
std::string ImportSummary(const std::string& historyFolder, const std::string& symbol);

// An import as asked for: run again once the trainee has chosen a side in a
// conflict.
struct ImportRequest {
    std::string file, symbol, zone;
    ImportChoices choices;
};

// What the trainee is told once an import has gone through: the pair, its
// one-minute bars and their first and last time; for a file added to a
// history also how many minutes it brought and how many were there already;
// then the import's notes (repeats left out, conflicts settled). "" when the
// pair's files cannot be read and there is no note.
std::string ImportReport(const std::string& historyFolder, const ImportResult& result);

// Before a file is imported into a pair that has a history (the pair named
// by `symbol`, or by the file's header when that is ""): whether the file's
// minutes join the history or replace it. The plain choices for a pair
// without one; nullopt when the trainee cancels.
std::optional<ImportChoices> AskHowToAdd(const std::string& historyFolder, const std::string& file,
                                         const std::string& symbol, CWindowPort& port);

// After an import that found minutes the file and the history have at other
// prices: which side wins; nullopt when the trainee cancels.
std::optional<ImportChoices::OnConflict> AskConflictSide(const ImportResult& result,
                                                         CWindowPort& port);
