/*
 * Feeds the pointer to every chart's trade markers so that the result of the trade under it can be
 * shown. As CReplayControl members, it also switches the ask line and the trade markers and
 * redraws the chart.
 */
#include "window/TradeHover.h"

#include "window/TarvelloWindow.h"

namespace trade_hover {

bool Move(CTrainingRun& run, int x, int y) {
    bool changed = false;
    for (int k = 0; k < run.ChartCount(); ++k) {
        CKbar& chart = run.View(k).Chart();
        // In chart pixels, over the price area only.
        const Point at{x - chart.m_ptOrigin.x, y - chart.m_ptOrigin.y};
        const bool over =
            at.x >= 0 && at.x < chart.m_nWidth && at.y >= 0 && at.y < chart.m_nPriceHeight;
        // Hover is called before the or, so every chart is updated even after an earlier one
        // changed.
        changed =
            chart.TradeMarkers().Hover(chart, over ? std::optional<Point>(at) : std::nullopt) ||
            changed;
    }
    return changed;
}

bool Leave(CTrainingRun& run) {
    bool changed = false;
    for (int k = 0; k < run.ChartCount(); ++k) {
        CKbar& chart = run.View(k).Chart();
        changed = chart.TradeMarkers().Hover(chart, std::nullopt) || changed;
    }
    return changed;
}

}  // namespace trade_hover

void CReplayControl::SetAskLine(bool on, bool remember) {
    m_run.SetAskLine(on);
    // Only a switch to be remembered goes into the settings, and a failed save is ignored.
    if (remember) {
        m_core.m_pSettings->SetBool(desk_settings::kSection, desk_settings::kAskLine, on);
        std::string error;
        m_core.m_pSettings->Save(&error);
    }
    m_port.StateChanged(CWindowPort::kDesk);
    m_core.RedrawChart();
}

void CReplayControl::SetTradeMarkers(bool on) {
    m_run.SetTradeMarkers(on);
    // The hover is cleared whenever the markers are switched, so no stale result stays on the
    // chart.
    trade_hover::Leave(m_run);
    m_port.StateChanged(CWindowPort::kDesk);
    m_core.RedrawChart();
}
