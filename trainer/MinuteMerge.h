#pragma once

#include <cstddef>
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

    // The pair's records `first` to `last` (fewer when the file ends
    // sooner); when it has none of them, `fallback` alone. False when there
    // is no record at all: nothing is added. The sources are numbered in
    // the order they are added.
    bool Add(const std::string& symbol, int first, int last,
             const std::optional<BarRecord>& fallback);
    int Sources() const { return static_cast<int>(m_sources.size()); }

    // The earliest record not yet given, and in `source` the number of its
    // source; nullptr when every source is through or dropped. The record
    // stays until the next call.
    const BarRecord* Next(int* source) {
        if (m_nGiven >= 0) {
            Source& given = m_sources[static_cast<std::size_t>(m_nGiven)];
            if (++given.nAt < given.nCount)
                given.head = BarRecord::Decode(&given.block[given.nAt * BarRecord::kSize]);
            else if (!ReadBlock(given))
                given.bLive = false;
            m_nGiven = -1;
        }
        const Source* at = nullptr;
        for (const Source& s : m_sources)
            if (s.bLive && (!at || s.head.time < at->head.time)) at = &s;
        if (!at) return nullptr;
        m_nGiven = static_cast<int>(at - m_sources.data());
        *source = m_nGiven;
        return &at->head;
    }
    // Source `k` is given, and read, no further.
    void Drop(int k);

private:
    struct Source {
        std::string strPath;
        int nNext = 0;  // the file's next record to read
        int nLast = -1;
        std::vector<unsigned char> block;
        std::size_t nCount = 0;  // records in the block
        std::size_t nAt = 0;     // the one `head` is
        BarRecord head;
        bool bLive = false;
    };
    // The source's next block read and its first record taken; false at
    // its end.
    bool ReadBlock(Source& source) const;

    std::string m_strFolder;
    int m_nBlock;
    std::vector<Source> m_sources;
    // The source whose record was given last; it moves on at the next call,
    // so that a source dropped after its record reads nothing further.
    int m_nGiven = -1;
};
