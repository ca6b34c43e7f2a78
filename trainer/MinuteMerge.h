#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/BarRecord.h"

// The one-minute records of several pairs, each from a range of its file,
// given one at a time in time order across the pairs (on a tie, the pair
// added first). Each pair's file is read a block of records at a time, so
// memory stays a block per pair however many minutes are passed, and every
// record is read once.
class CMinuteMerge {
public:
    // Records read at a time: a block per pair is all that is held.
    static constexpr int kBlock = 4096;

    // `historyFolder` ends in "/"; `block`: records read at a time (at
    // least 1).
    explicit CMinuteMerge(std::string historyFolder, int block = kBlock);
    ~CMinuteMerge();
    CMinuteMerge(const CMinuteMerge&) = delete;
    CMinuteMerge& operator=(const CMinuteMerge&) = delete;

    // The pair's records `first` to `last` (fewer when the file ends
    // sooner); when it has none of them, `fallback` alone. False when there
    // is no record at all: nothing is added. The sources are numbered in
    // the order they are added.
    bool Add(const std::string& symbol, int first, int last,
             const std::optional<BarRecord>& fallback);
    int Sources() const { return static_cast<int>(m_sources.size()); }

    // The earliest record not yet given, and in `source` the number of its
    // source; nullopt when every source is through or dropped.
    std::optional<BarRecord> Next(int* source);
    // Source `k` is given, and read, no further.
    void Drop(int k);

private:
    struct Source;
    // The source's next record read (from the block, or a new block when
    // the block is through); false at its end.
    bool Advance(Source& source);

    std::string m_strFolder;
    int m_nBlock;
    std::vector<std::unique_ptr<Source>> m_sources;
    // The source whose record was given last; it moves on at the next call,
    // so that a source dropped after its record reads nothing further.
    Source* m_given = nullptr;
};
