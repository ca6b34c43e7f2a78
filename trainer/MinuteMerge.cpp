/*
 * Reads each added pair's one-minute records from its period file a block at a time, keeping one
 * decoded record per source as `head` for `Next` to compare. `Add` reads a source's first block,
 * or takes the fallback record alone when the range yields none. `ReadBlock` refills a source once
 * its block is used up. `Drop` ends a source and frees its block.
 */
#include "trainer/MinuteMerge.h"

#include <algorithm>

#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/Period.h"
#include "platform/Files.h"

CMinuteMerge::CMinuteMerge(std::string historyFolder, int block)
    : m_strFolder(std::move(historyFolder)), m_nBlock(std::max(block, 1)) {}

bool CMinuteMerge::Add(const std::string& symbol, int first, int last,
                       const std::optional<BarRecord>& fallback) {
    Source source;
    source.strPath = PeriodFilePath(m_strFolder, symbol, period::M1);
    source.nNext = first;
    source.nLast = last;
    // The range yields nothing when `first` is negative or past `last`, or the file ends before
    // `first`. nNext 0 with nLast -1 makes the next ReadBlock fail, so the fallback is given once
    // and the source then ends.
    if (!ReadBlock(source)) {
        if (!fallback) return false;
        source.head = *fallback;
        source.nNext = 0;
        source.nLast = -1;  // nothing to read after it
    }
    source.bLive = true;
    m_sources.push_back(std::move(source));
    return true;
}

bool CMinuteMerge::ReadBlock(Source& source) const {
    if (source.nNext < 0 || source.nNext > source.nLast) return false;
    // Fewer than a block near the end: nNext 4090, nLast 5000 and a block of 4096 read 911
    // records; the long long keeps last - next + 1 from overflowing.
    const int count = static_cast<int>(
        std::min<long long>(m_nBlock, static_cast<long long>(source.nLast) - source.nNext + 1));
    source.block.resize(static_cast<std::size_t>(count) * BarRecord::kSize);
    const std::uint64_t offset =
        HistoryHeader::kSize + BarRecord::kSize * static_cast<std::uint64_t>(source.nNext);
    // A short read at the file's end counts only whole records; a partial trailing record is
    // dropped by the division.
    source.nCount =
        files::ReadAt(source.strPath, offset, source.block.data(), source.block.size()) /
        BarRecord::kSize;
    if (source.nCount == 0) return false;
    source.nNext += static_cast<int>(source.nCount);
    source.nAt = 0;
    source.head = BarRecord::Decode(source.block.data());
    return true;
}

void CMinuteMerge::Drop(int k) {
    Source& source = m_sources[static_cast<std::size_t>(k)];
    source.bLive = false;
    source.block = {};
    // Without this, the next Next would advance the dropped source.
    if (m_nGiven == k) m_nGiven = -1;
}
