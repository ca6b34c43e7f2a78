#pragma once

#include <stop_token>
#include <string>

#include "data/ImportResult.h"
#include "platform/Zone.h"

// The import of a native history of 44-byte one-minute records: the M1 file
// is a byte-for-byte copy of the source, made in the kernel, and the eight
// longer periods count the source records in groups of 5, 15, 30, 60, 240,
// 1440, 10080 and 43200; the eight true-time periods are built in the same
// pass (data/ClockBars.h).
//
// The source is checked in the same pass (data/SourceCheck.h); a source that
// fails writes nothing. The nine files are written under temporary names in
// the symbol folder and installed as one generation (data/ImportGeneration.h),
// so a failed or interrupted import leaves the pair with either its previous
// nine files or the new nine.

// `historyFolder` ends in "/". `progress` is called from the calling thread
// every 1024 source records with the progress line's text. The true-time
// files are built beside them for the day start `dayStartMinutes`.
//
// A source whose times are written in another `zone` than UTC cannot be
// copied: its records are read, their times put in UTC, and written to the
// M1 file before the check and the conversion see them (a trailing partial
// record, which holds no bar, is left out).
//
// A pair that has a history takes the file's minutes into it, joined by
// time (data/HistoryJoin.h), unless `choices` say otherwise.
ImportResult BuildPeriodFiles(const std::string& sourcePath, const std::string& historyFolder,
                              const ImportProgressFn& progress, std::stop_token stop = {},
                              int dayStartMinutes = 0, const CZone& zone = CZone(),
                              const ImportChoices& choices = {});
