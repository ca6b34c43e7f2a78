// The chart's type and the bars it draws: the replayed bars as they are,
// values of their own made from them, or bars built from the minutes behind
// them.
#include <algorithm>

#include "chart/Kbar.h"
#include "platform/Numeric.h"

void CKbar::SetChartType(int type) {
    const int chosen = FindChartType(type) ? type : kChartCandle;
    if (chosen == m_nChartType) return;
    m_nChartType = chosen;
    // Bars of another type are no bars of this one, not even until its
    // minutes come.
    m_arrShown.clear();
    m_bShownStale = true;
}

void CKbar::SetBoxPoints(int points) {
    if (points < CChartType::kMinBox || points > CChartType::kMaxBox || points == m_nBoxPoints)
        return;
    m_nBoxPoints = points;
    if (ChartTypeInfo().TakesBox()) m_arrShown.clear();
    m_bShownStale = true;
}

const std::vector<BarRecord>& CKbar::ShownBars() const {
    // Bars built from minutes wait for them (SetMinutes).
    if (m_bShownStale && !ChartTypeInfo().FromMinutes()) {
        const std::vector<BarRecord> none;
        m_arrShown = ChartTypeInfo().Build({m_arrBar, none, m_fPoint, m_nBoxPoints});
        m_bShownStale = false;
    }
    return m_arrShown;
}

void CKbar::SetMinutes(const std::vector<BarRecord>& minutes) {
    const CChartType& type = ChartTypeInfo();
    if (!type.FromMinutes()) return;
    m_arrShown = type.Build({m_arrBar, minutes, m_fPoint, m_nBoxPoints});
    // As many as there are slots for, the newest kept.
    const auto most = static_cast<std::size_t>(std::max(m_nVisibleCount, 0));
    if (m_arrShown.size() > most)
        m_arrShown.erase(m_arrShown.begin(), m_arrShown.end() - static_cast<std::ptrdiff_t>(most));
    m_bShownStale = false;
    RecalcLayout();
}

void CKbar::DrawBars(Canvas& dc) {
    CChartType::Style style;
    style.fSpacing = m_fBarSpacing;
    style.nBody = BodyWidth();
    style.clrBar = m_clrBar;
    style.clrUpFill = m_clrUpFill;
    style.clrDownFill = m_clrDownFill;
    style.priceToY = [this](double price) { return PriceToY(price); };
    ChartTypeInfo().Paint(dc, ShownBars(), style);
}
