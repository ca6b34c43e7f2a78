#pragma once

#include <optional>
#include <string>

// The true-time files of a pair come in sets, one per day start and per
// M1 file they were built from:
//
//   "<symbol><period>.clockHHMM.<stamp>.hst"
//   "<symbol><period>.clockHHMM@<zone>.<stamp>.hst"
//
// the second for a day start in a zone other than UTC, each '/' of the
// zone's name written as '~' ("clock1700@America~New_York").
//
// The stamp (16 hex digits) sums up the identity of that M1 file: its inode,
// size and modification time. Every import installs a new M1 file, so the
// sets built before it carry another stamp and are never read again, even
// where a killed process left them behind. A reader finds the set by the
// stamp of the M1 file now on disk.
//
// A set is written beside the others and installed by renames; it never
// takes the place of another day start's set, so a window building the set
// of its day start leaves the one another window reads alone. The sets of
// other stamps (and those of earlier versions, "<symbol><period>.clockHHMM.hst",
// which carry none) are removed under the pair's folder lock: after an
// install, and by the recovery at start.

// The stamp of the M1 file at `m1Path`, or of the open file `fd`; "" when
// it cannot be looked at.
std::string ClockSetStamp(const std::string& m1Path);
std::string ClockSetStampOf(int fd);

// The file of true-time period `index` (M5..MN) of a day start in the set
// `stamp`. Without a stamp, the name without one: that of a file still being
// written, which no reader looks for.
std::string ClockBarPath(const std::string& historyFolder, const std::string& symbol, int index,
                         int dayStartId, const std::string& stamp);
// The same in the set of the pair's M1 file now on disk (a set no file has
// when there is none).
std::string CurrentClockBarPath(const std::string& historyFolder, const std::string& symbol,
                                int index, int dayStartId);

struct ClockBarName {
    int dayStart = 0;   // minutes after local midnight
    std::string zone;   // "" for UTC
    std::string stamp;  // "" in an earlier version's name
};
// The parts of a true-time file's name; nullopt for any other name.
std::optional<ClockBarName> ParseClockBarFileName(const std::string& name);

// Removes the true-time files of a pair's folder that were not built from
// its M1 file now on disk; nothing when that file cannot be looked at. The
// caller holds the folder's lock (files::CFolderLock).
void RemoveStaleClockBars(const std::string& symbolFolder);
