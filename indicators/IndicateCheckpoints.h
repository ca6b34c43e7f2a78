#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "indicators/IndicateKind.h"

class CIndicate;

// A recursive kind's running values (IndicateRunning) kept after every
// kRunningCheckpointSpacing-th bar of a period file, so that a recompute far
// into a history resumes from the nearest one before its bars instead of
// walking from bar 0. A checkpoint is the state a walk from bar 0 reaches, so
// the values resumed from it are those of that walk to the bit.
//
// They are kept in memory for the whole process (every chart shares them),
// for a bounded number of keys (the least recently used go first), and may be
// read and kept from any thread. A key names the file as it is on disk (its
// path, device, inode, size and times: a re-import, a joined month or rebuilt
// true-time files make another key) and everything the kind's step reads of
// the indicator (kind, parameters, choices, applied price). A checkpoint
// also holds the two bars it ends with, which the next bar's step reads and
// which the resuming walk reads again and compares: a file rewritten in
// place that its identity does not tell from the old drops them.
//
// The walk keeps only bars of the file that the chart does not stand in for
// (IndicateStep.cpp): never the shown bar (the replay's bar still forming),
// nor bars after it, nor bars past the file's end.

constexpr std::uint32_t kRunningCheckpointSpacing = 4096;

struct IndicateCheckpoint {
    IndicateRunning state;  // after bar state.nBar, one before a multiple of the spacing
    BarRecord older, prev;  // bars state.nBar - 1 and state.nBar
};

// The key of the indicator's checkpoints on the period file at `path`;
// nullopt when the file cannot be looked at (nothing is kept then).
std::optional<std::string> IndicateCheckpointKey(const CIndicate& ind, const std::string& path);

// The kept checkpoint of `key` latest before bar i (its state.nBar < i);
// nullopt when there is none.
std::optional<IndicateCheckpoint> IndicateCheckpointBefore(const std::string& key, std::uint32_t i);
// Keeps `checkpoints` (in bar order, each after a multiple of the spacing)
// as far as they continue those kept for `key` without a gap.
void KeepIndicateCheckpoints(const std::string& key,
                             const std::vector<IndicateCheckpoint>& checkpoints);
// Forgets the checkpoints of `key`, or of every key.
void DropIndicateCheckpoints(const std::string& key);
void ClearIndicateCheckpoints();

// Whether walks resume from and keep checkpoints (on by default); off, every
// walk starts from bar 0, as a reference for tests and benchmarks.
void SetIndicateCheckpointsUsed(bool used);
bool IndicateCheckpointsUsed();

// How many keys and checkpoints are kept now.
struct IndicateCheckpointCounts {
    std::size_t keys = 0, checkpoints = 0;
};
IndicateCheckpointCounts CountIndicateCheckpoints();
