// What a chart shows of its bars, apart from the replay: how many (its
// zoom) and how far back from the newest (its scroll).
#include <algorithm>

#include "chart/ChartZoom.h"
#include "run/ChartView.h"
#include "run/TrainingRun.h"

// --- one chart ---

void CChartView::SetZoom(int level) {
    m_nVisibleBars = chart_zoom::BarsOfLevel(level);
}

int CChartView::ZoomLevel() const {
    return chart_zoom::LevelOfBars(m_nVisibleBars);
}

void CChartView::SetVisibleBars(int bars) {
    m_nVisibleBars = std::clamp(bars, kMinBars, kMaxBars);
}

int CChartView::ZoomStepIn(int bars) {
    for (int k = chart_zoom::kStepCount - 1; k >= 0; --k)
        if (chart_zoom::kSteps[k] < bars) return chart_zoom::kSteps[k];
    return bars;
}

int CChartView::ZoomStepOut(int bars) {
    for (int step : chart_zoom::kSteps)
        if (step > bars) return step;
    return bars;
}

int CChartView::MaxScroll() const {
    const int cursor = m_cursor.GetIndex();
    if (cursor <= 0) return 0;
    // The newest shown bar no earlier than the one that puts bar 0 first.
    return cursor - std::min(cursor, m_nVisibleBars - 1);
}

void CChartView::ScrollTo(int scroll, const ChartClock& clock) {
    const int to = std::clamp(scroll, 0, MaxScroll());
    if (to == m_nScroll && !m_chart.Bars().empty()) return;
    m_nScroll = to;
    Load(clock, nullptr);
}

// --- the run's active chart ---

void CTrainingRun::SetZoomLevel(int level) {
    Active().SetZoom(level);
    Active().Rebuild(Clocked(), Marking());
}

void CTrainingRun::SetVisibleBars(int bars) {
    Active().SetVisibleBars(bars);
    Active().Rebuild(Clocked(), Marking());
}

void CTrainingRun::ScrollBy(int bars) {
    const long long to = static_cast<long long>(Active().Scroll()) - bars;
    Active().ScrollTo(static_cast<int>(std::clamp<long long>(to, 0, Active().MaxScroll())),
                      Clocked());
}

void CTrainingRun::ScrollToEnd() {
    Active().ScrollTo(0, Clocked());
}

void CTrainingRun::ScrollHome() {
    Active().ScrollTo(Active().MaxScroll(), Clocked());
}

void CTrainingRun::BackToNewest() {
    if (Active().Scroll() > 0) Active().Reload(Clocked(), Marking());
}
