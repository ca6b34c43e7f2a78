#include "indicators/Indicate.h"

#include <algorithm>

#include "data/HistoryFile.h"
#include "data/Period.h"
#include "indicators/IndicateKinds.h"
#include "indicators/IndicateMaths.h"
#include "indicators/IndicateStep.h"

namespace {

// The most bars a Recompute reads ahead in one go.
constexpr std::uint32_t kPrefetchBars = 1u << 16;

}  // namespace

void CIndicate::ClearLines() {
    m_nCalcIndex = 0xFFFFFFFFu;
    for (auto& line : m_arrLine) line.clear();
    m_state = m_statePrev = IndicateRunning{};
}

double CIndicate::GetPrice(std::uint32_t k, const std::string& historyFolder,
                           const std::string& symbol, int period, int applyTo) {
    BarRecord bar;
    ReadBar(bar, static_cast<int>(k), historyFolder, symbol, period);
    return AppliedPrice(bar, applyTo);
}

int CIndicate::LineSettingCount(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind ? static_cast<int>(kind->lines.size()) : 0;
}

int CIndicate::OwnPaneOf(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind && kind->OwnPane() ? 1 : 0;
}

bool CIndicate::IsRecursive(int type) {
    const IndicateKind* kind = FindIndicateKind(type);
    return kind && kind->advance;
}

// A period below 1 (the dialog takes "0" or "abc") computes nothing.
bool CIndicate::ParamsUsable() const {
    const IndicateKind* kind = FindIndicateKind(m_nType);
    if (!kind || !kind->step) return false;
    std::size_t ints = 0, reals = 0;
    for (const IndicateParam& p : kind->params) {
        double v = 0.0;
        if (p.bReal) {
            if (reals >= m_arrRealParam.size()) return false;
            v = m_arrRealParam[reals++];
        } else {
            if (ints >= m_arrParam.size()) return false;
            v = m_arrParam[ints++];
        }
        if (!(v >= p.fMin && v <= p.fMax)) return false;
    }
    return kind->choices.empty() || !m_arrOption.empty();
}

void CIndicate::Compute(const std::string& historyFolder, const std::string& symbol, int period,
                        std::uint32_t i, const BarRecord* shownBar) {
    BarCache cache(historyFolder, symbol, period);
    cache.Show(shownBar, i);
    ComputeWith(cache, i);
}

void CIndicate::RecomputeLast(const std::string& historyFolder, const std::string& symbol,
                              int period, std::uint32_t i, const BarRecord* shownBar) {
    // A line holds its points in bar order: those of bar i are at its end.
    for (auto& line : m_arrLine)
        while (!line.empty() && line.back().nIndex == static_cast<std::int32_t>(i)) line.pop_back();
    Compute(historyFolder, symbol, period, i, shownBar);
}

void CIndicate::Recompute(const std::string& historyFolder, const std::string& symbol, int period,
                          std::uint32_t cursor, const BarRecord* shownBar) {
    ClearLines();
    const std::uint32_t max = static_cast<std::uint32_t>(std::max(m_nMaxPoints, 0));
    const std::uint32_t end = cursor + 1;  // 0 for a cursor of none
    const std::uint32_t first = end < max ? 0 : end - max;
    if (end == first) return;
    BarCache cache(historyFolder, symbol, period);
    cache.Show(shownBar, cursor);
    // The range and the windows before it, in one read: the longest window
    // reaches back twice its period (the first Bollinger deviation).
    std::uint32_t back = 0;
    for (int p : m_arrParam) back = std::max<std::uint32_t>(back, p > 0 ? p : 0);
    back = std::min<std::uint32_t>(back, kPrefetchBars / 2) * 2 + 1;
    const std::uint32_t last = std::min(cursor, cache.Count() == 0 ? 0 : cache.Count() - 1);
    const std::uint32_t from = first > back ? first - back : 0;
    if (from <= last)
        cache.Prefetch(last - from < kPrefetchBars ? from : last - kPrefetchBars + 1, last);
    for (std::uint32_t k = first; k < end; ++k) ComputeWith(cache, k);
}

void CIndicate::ComputeWith(BarCache& c, std::uint32_t i) {
    if (!ParamsUsable()) return;
    // Never a point from an invented price: bar i must be in the file (the
    // bars before it then are too).
    if (i >= c.Count()) return;
    IndicateStep step{*this, c};
    FindIndicateKind(m_nType)->step(step, i);
}

void CIndicate::RescalePeriod(int newPeriod) {
    if (newPeriod < 0 || newPeriod >= period::kCount) return;
    if (m_nCalcPeriod >= 0 && m_nCalcPeriod < period::kCount && m_nCalcIndex != 0xFFFFFFFFu) {
        // Unsigned 32-bit arithmetic: the product first, then the division.
        std::uint32_t product =
            m_nCalcIndex * static_cast<std::uint32_t>(period::kMinutes[m_nCalcPeriod]);
        m_nCalcIndex = product / static_cast<std::uint32_t>(period::kMinutes[newPeriod]);
    }
    m_nCalcPeriod = newPeriod;
}

bool CIndicate::HitTest(int x, int y) const {
    return m_bOwnPane == 1 && x >= m_rcPane.left && x < m_rcPane.right && y >= m_rcPane.top &&
           y < m_rcPane.bottom;
}
