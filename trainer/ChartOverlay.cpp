/*
 * Finds the bar time under a client point, and builds each chart's axis state from one pointer
 * shared by all charts.
 */
#include "trainer/ChartOverlay.h"

std::int64_t CChartOverlay::TimeAt(const CKbar& chart, int x, int y) {
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    if (x < ox || x >= ox + chart.m_nWidth || y < oy || y >= oy + chart.m_nHeight) return -1;
    // BarAtX counts bars across the whole series, so subtracting the first visible index gives the
    // position in ShownBars.
    const long long held = chart.BarAtX(x - ox) - chart.FirstVisibleIndex();
    const auto& bars = chart.ShownBars();
    if (held < 0 || held >= static_cast<long long>(bars.size())) return -1;
    return bars[static_cast<std::size_t>(held)].time;
}

ChartAxisState CChartOverlay::StateOf(const CKbar& chart, int k, const TimeAxisSetting& time,
                                      std::string title, const Pointer& pointer) {
    ChartAxisState state;
    state.time = time;
    state.title = std::move(title);
    // With the crosshair off, the state carries only the time setting and the title.
    if (!pointer.bOn) return state;
    if (k == pointer.nUnder) {
        state.bCrosshair = true;
        // The pointer is made relative to this chart's origin.
        state.pointer = Point{pointer.x - chart.m_ptOrigin.x, pointer.y - chart.m_ptOrigin.y};
    } else {
        state.linkedTime = pointer.nTime;
    }
    return state;
}
