#pragma once

#include <stop_token>
#include <string>

#include "data/ImportResult.h"

// The true-time bars of a custom period (M2, M3, M10, H2, H3, H6, H8, H12):
// the UTC intervals of its length from 00:00, each bar made as those of the
// true-time set are (data/ClockBars.h: open of the first minute, extremes,
// close of the last, volume the count of one-minute records up to its last).
//
// No import writes them, so that an import costs what it did without them:
// a pair gets the file of a custom period when the period is first shown,
// beside its true-time set of the day start, named and stamped as the set's
// files are (data/ClockSet.h), so that an import that replaces the M1 file
// leaves it stale with the set. The bars are built from those of the longest
// of the nine periods that nests in the custom one (period::BaseOf): M2 and
// M3 from the minutes, M10 from the true-time M5, H2, H3 and H6 from H1, H8
// and H12 from H4. One pass over that file, so that the hour periods take a
// sixtieth of the minutes' reading.

// Builds (or rebuilds) the file of custom period `index` of `symbol` for a
// day start, the pair's true-time set first when it has none; through a
// temporary that is installed as the set's files are. `progress` gets the
// progress line every so many bars read.
ImportResult BuildCustomPeriodBars(const std::string& historyFolder, const std::string& symbol,
                                   int index, int dayStartId, const ImportProgressFn& progress,
                                   std::stop_token stop = {});
// Whether the pair has that file, built from its M1 file now on disk, at
// least a header long.
bool HasCustomPeriodBars(const std::string& historyFolder, const std::string& symbol, int index,
                         int dayStartId);
