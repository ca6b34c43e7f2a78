#include "trainer/MinuteMerge.h"

#include <algorithm>

#include "data/HistoryFile.h"
#include "data/HistoryHeader.h"
#include "data/Period.h"
#include "platform/Files.h"

struct CMinuteMerge::Source {
    std::string strPath;
    int nNext = 0;  // the file's next record to read
    int nLast = -1;
    std::vector<unsigned char> block;
    std::size_t nCount = 0;  // records in the block
    std::size_t nAt = 0;     // the one `head` is
    BarRecord head;
    bool bLive = false;
};

CMinuteMerge::CMinuteMerge(std::string historyFolder, int block)
    : m_strFolder(std::move(historyFolder)), m_nBlock(std::max(block, 1)) {}

CMinuteMerge::~CMinuteMerge() = default;

bool CMinuteMerge::Add(const std::string& symbol, int first, int last,
                       const std::optional<BarRecord>& fallback) {
    auto source = std::make_unique<Source>();
    source->strPath = PeriodFilePath(m_strFolder, symbol, period::M1);
    source->nNext = first;
    source->nLast = last;
    if (!Advance(*source)) {
        if (!fallback) return false;
        source->head = *fallback;
        source->nNext = 0;
        source->nLast = -1;  // nothing to read after it
    }
    source->bLive = true;
    m_sources.push_back(std::move(source));
    return true;
}

bool CMinuteMerge::Advance(Source& source) {
    if (source.nAt + 1 < source.nCount) {
        ++source.nAt;
    } else {
        if (source.nNext < 0 || source.nNext > source.nLast) return false;
        const int count = static_cast<int>(
            std::min<long long>(m_nBlock, static_cast<long long>(source.nLast) - source.nNext + 1));
        source.block.resize(static_cast<std::size_t>(count) * BarRecord::kSize);
        const std::uint64_t offset =
            HistoryHeader::kSize + BarRecord::kSize * static_cast<std::uint64_t>(source.nNext);
        source.nCount =
            files::ReadAt(source.strPath, offset, source.block.data(), source.block.size()) /
            BarRecord::kSize;
        if (source.nCount == 0) return false;
        source.nNext += static_cast<int>(source.nCount);
        source.nAt = 0;
    }
    source.head = BarRecord::Decode(&source.block[source.nAt * BarRecord::kSize]);
    return true;
}

std::optional<BarRecord> CMinuteMerge::Next(int* source) {
    if (m_given) {
        if (!Advance(*m_given)) m_given->bLive = false;
        m_given = nullptr;
    }
    int at = -1;
    for (int k = 0; k < Sources(); ++k) {
        const Source& s = *m_sources[static_cast<std::size_t>(k)];
        if (s.bLive && (at < 0 || s.head.time < m_sources[static_cast<std::size_t>(at)]->head.time))
            at = k;
    }
    if (at < 0) return std::nullopt;
    m_given = m_sources[static_cast<std::size_t>(at)].get();
    if (source) *source = at;
    return m_given->head;
}

void CMinuteMerge::Drop(int k) {
    Source& source = *m_sources[static_cast<std::size_t>(k)];
    source.bLive = false;
    source.block = {};
    if (m_given == &source) m_given = nullptr;
}
