/*
 * Serves the bar records of one period file to the indicator calculations. Get looks first at the
 * shown bar, then at the range the last Prefetch read in one call, and then at 256-bar blocks it
 * loads on first use and keeps for the object's life. Show lets a caller's bar stand for one index
 * and can raise Count past the file's records. Stream walks a range in 4096-bar chunks that it
 * discards, swapping in the shown bar the same way. Short reads leave zero bars, never partial
 * records.
 */
#include "indicators/IndicateBars.h"

#include <algorithm>

#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "platform/Files.h"

namespace {

// Decodes the complete records of `raw`; missing ones stay zero bars.
void DecodeInto(const std::vector<unsigned char>& raw, std::size_t got,
                std::vector<BarRecord>& bars) {
    // A record counts only when all its kSize bytes arrived: with 2.5 records' worth read, bars 0
    // and 1 decode and the rest keep the zero bars the caller put there.
    for (std::size_t i = 0; i < bars.size() && (i + 1) * BarRecord::kSize <= got; ++i)
        bars[i] = BarRecord::Decode(&raw[i * BarRecord::kSize]);
}

// Returned by reference for bars past Count, so it must outlive every Get result.
const BarRecord kNoBar{};

}  // namespace

CIndicateBars::CIndicateBars(const std::string& historyFolder, const std::string& symbol,
                             int period)
    : m_strPath(PeriodFilePath(historyFolder, symbol, period)),
      m_nFileCount(GetBarCount(historyFolder, symbol, period)),
      m_nCount(m_nFileCount) {}

void CIndicateBars::Show(const BarRecord* bar, std::uint32_t index) {
    // A null bar leaves any earlier shown bar and the count unchanged.
    if (!bar) return;
    m_pShown = bar;
    m_nShownIndex = index;
    // The bar may lie past the file's complete bars (a group still filling).
    if (index >= m_nCount) m_nCount = index + 1;
}

void CIndicateBars::Prefetch(std::uint32_t first, std::uint32_t last) {
    if (last < first) return;
    const std::size_t n = static_cast<std::size_t>(last - first) + 1;
    std::vector<unsigned char> raw(n * BarRecord::kSize);
    const std::uint64_t offset =
        HistoryHeader::kSize + BarRecord::kSize * static_cast<std::uint64_t>(first);
    const std::size_t got = files::ReadAt(m_strPath, offset, raw.data(), raw.size());
    m_nRangeFirst = first;
    // Replaces any earlier range: only the latest Prefetch is served.
    m_arrRange.assign(n, BarRecord{});
    DecodeInto(raw, got, m_arrRange);
}

void CIndicateBars::LoadBlock(std::uint32_t block) {
    std::vector<unsigned char> raw(kBlock * BarRecord::kSize);
    const std::uint64_t offset =
        HistoryHeader::kSize + BarRecord::kSize * static_cast<std::uint64_t>(block) * kBlock;
    const std::size_t got = files::ReadAt(m_strPath, offset, raw.data(), raw.size());
    std::vector<BarRecord> bars(kBlock);
    DecodeInto(raw, got, bars);
    m_blocks.emplace(block, std::move(bars));
}

const BarRecord& CIndicateBars::Get(std::uint32_t k) {
    // The shown bar wins over file records, even ones already prefetched or loaded.
    if (m_pShown && k == m_nShownIndex) return *m_pShown;
    if (k >= m_nRangeFirst && k - m_nRangeFirst < m_arrRange.size())
        return m_arrRange[k - m_nRangeFirst];
    // Past the last complete record nothing is read (Compute checks bar i first).
    if (k >= m_nCount) return kNoBar;
    const std::uint32_t block = k / kBlock;
    auto it = m_blocks.find(block);
    // Each block is read once and later Gets of its bars reuse it; a block past the file's end
    // decodes as zero bars.
    if (it == m_blocks.end()) {
        LoadBlock(block);
        it = m_blocks.find(block);
    }
    return it->second[k % kBlock];
}

void CIndicateBars::Stream(std::uint32_t first, std::uint32_t last,
                           const std::function<void(std::uint32_t, const BarRecord&)>& visit) {
    constexpr std::uint32_t kChunk = 4096;
    std::vector<unsigned char> raw;
    std::vector<BarRecord> bars;
    // A 64-bit counter, so a last of 0xFFFFFFFF ends the loop instead of wrapping to 0.
    for (std::uint64_t from = first; from <= last; from += kChunk) {
        const auto to =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(from + kChunk - 1, last));
        const std::size_t n = to - static_cast<std::uint32_t>(from) + 1;
        raw.assign(n * BarRecord::kSize, 0);
        const std::size_t got = files::ReadAt(
            m_strPath, HistoryHeader::kSize + BarRecord::kSize * from, raw.data(), raw.size());
        bars.assign(n, BarRecord{});
        DecodeInto(raw, got, bars);
        for (std::size_t j = 0; j < n; ++j) {
            const auto k = static_cast<std::uint32_t>(from + j);
            visit(k, m_pShown && k == m_nShownIndex ? *m_pShown : bars[j]);
        }
    }
}
