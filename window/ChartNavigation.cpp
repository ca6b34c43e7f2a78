/*
 * Lets the charts be viewed without moving the replay. Press takes a back button or starts a
 * price-scale drag, MaybeStartPan starts a pan, Move applies the held drag and Release ends it.
 * The pointer position, scroll and stretch at the press are kept, so each move is measured from
 * the press rather than from the last move. Paint records the back buttons' rectangles that Press
 * hit-tests, so a press is matched against the latest paint.
 */
#include "window/ChartNavigation.h"

#include <algorithm>
#include <cmath>

#include "platform/Translate.h"
#include "window/TarvelloWindow.h"

namespace {

// The width of the price labels' column at a chart's right edge.
constexpr int kPriceScaleWidth = 62;
// Pixels of a vertical drag on the price scale that stretch it e-fold.
constexpr double kStretchPixels = 150.0;
// The wheel's notch.
constexpr int kNotch = 120;

// A tenth of the shown bars, at least one: 35 bars give 3, and 5 bars give 1.
int Tenth(int bars) {
    return std::max(1, bars / 10);
}

}  // namespace

// The rightmost 62 pixels of the active chart, within its price pane's height.
bool CChartNavigation::OnPriceScale(int x, int y) const {
    const CKbar& chart = m_run.Chart();
    const int right = chart.m_ptOrigin.x + chart.m_nWidth;
    return x >= right - kPriceScaleWidth && x < right && y >= chart.m_ptOrigin.y &&
           y < chart.m_ptOrigin.y + chart.m_nPriceHeight;
}

void CChartNavigation::Shown() {
    m_core.RedrawChart();
    m_port.StateChanged(CWindowPort::kToolbar);
}

bool CChartNavigation::Press(int x, int y) {
    for (std::size_t k = 0; k < m_backButtons.size(); ++k) {
        const Rect& r = m_backButtons[k];
        // An empty rectangle is a chart without a button (not scrolled) and is skipped.
        if (r.Width() <= 0 || x < r.left || x >= r.right || y < r.top || y >= r.bottom) continue;
        // A back button on another chart activates that chart first, so ScrollEnd acts on it.
        if (static_cast<int>(k) != m_run.ActiveChart())
            m_window.Charts().ActivateChart(static_cast<int>(k));
        ScrollEnd();
        return true;
    }
    if (m_run.Chart().Bars().empty() || !OnPriceScale(x, y)) return false;
    m_drag = Drag::kPriceScale;
    m_nPressY = y;
    m_fStretchAtPress = m_run.Chart().PriceStretch();
    return true;
}

void CChartNavigation::MaybeStartPan(int x, int y) {
    const CKbar& chart = m_run.Chart();
    if (m_core.m_mouse.nLineTool != kLineToolPointer || chart.Bars().empty()) return;
    if (x < chart.m_ptOrigin.x || x >= chart.m_ptOrigin.x + chart.m_nWidth ||
        y < chart.m_ptOrigin.y || y >= chart.m_ptOrigin.y + chart.m_nPriceHeight)
        return;
    // A selected object under the press is dragged, not the chart.
    const BarPoint at = m_run.Chart().PointToBarPoint(x, y);
    // HitTest 1 on a selected object leaves the press to the object's drag.
    for (const CLine& line : chart.m_arrDrawing)
        if (line.IsSelected() && line.HitTest(at) == 1) return;
    m_drag = Drag::kPan;
    m_nPressX = x;
    m_nScrollAtPress = m_run.Scroll();
}

bool CChartNavigation::Move(int x, int y) {
    switch (m_drag) {
        case Drag::kNone:
            return false;
        case Drag::kPan: {
            // The bars follow the pointer: a drag to the right shows older ones.
            const double spacing = m_run.Chart().BarSpacing();
            // A zero or NaN spacing takes the move and does nothing.
            if (!(spacing > 0.0)) return true;
            // With a spacing of 8 and the pointer 20 pixels right of the press, lround(2.5) gives
            // 3. The target is the scroll at the press plus 3, and ScrollBy gets current minus
            // target, which is negative and so goes back. A redraw happens only when the target
            // differs.
            const int bars = static_cast<int>(std::lround((x - m_nPressX) / spacing));
            const int to = m_nScrollAtPress + bars;
            if (to != m_run.Scroll()) {
                m_run.ScrollBy(m_run.Scroll() - to);
                Shown();
            }
            return true;
        }
        case Drag::kPriceScale:
            // Up spreads the prices, down squeezes them.
            m_run.Chart().SetPriceStretch(m_fStretchAtPress *
                                          std::exp((m_nPressY - y) / kStretchPixels));
            m_core.RedrawChart();
            return true;
    }
    return false;
}

bool CChartNavigation::Release() {
    const bool held = m_drag != Drag::kNone;
    m_drag = Drag::kNone;
    return held;
}

bool CChartNavigation::DoubleClick(int x, int y) {
    if (!OnPriceScale(x, y)) return false;
    m_run.Chart().SetPriceStretch(1.0);
    m_core.RedrawChart();
    return true;
}

void CChartNavigation::Wheel(int delta, bool ctrl) {
    if (delta == 0) return;
    // Wheel deltas come in notches of 120, so a delta of 240 is two notches.
    const double notches = static_cast<double>(delta) / kNotch;
    if (ctrl) {
        // Forward zooms in: a quarter fewer bars a notch.
        const int bars = m_run.VisibleBars();
        // 100 bars and one notch forward give 80; one notch back gives 125. When rounding leaves
        // the count unchanged, it steps by one so that every notch has an effect.
        const int to = static_cast<int>(std::lround(bars * std::pow(1.25, -notches)));
        m_run.SetVisibleBars(to == bars ? bars + (delta > 0 ? -1 : 1) : to);
    } else {
        // Forward goes back in the history.
        const int bars = static_cast<int>(std::lround(Tenth(m_run.VisibleBars()) * notches));
        m_run.ScrollBy(bars != 0 ? -bars : (delta > 0 ? -1 : 1));
    }
    Shown();
}

void CChartNavigation::ScrollBy(int bars) {
    m_run.ScrollBy(bars);
    Shown();
}

void CChartNavigation::ZoomTo(int bars) {
    m_run.SetVisibleBars(bars);
    Shown();
}

void CChartNavigation::ScrollBack() {
    m_run.ScrollBy(-Tenth(m_run.VisibleBars()));
    Shown();
}

void CChartNavigation::ScrollOn() {
    m_run.ScrollBy(Tenth(m_run.VisibleBars()));
    Shown();
}

void CChartNavigation::ScrollHome() {
    m_run.ScrollHome();
    Shown();
}

void CChartNavigation::ScrollEnd() {
    m_run.ScrollToEnd();
    Shown();
}

void CChartNavigation::Paint(Canvas& client) {
    const int charts = m_run.ChartCount();
    // Reset on every paint, so charts no longer scrolled lose their button and Press ignores them.
    m_backButtons.assign(static_cast<std::size_t>(charts), Rect{});
    const std::string text = Tr("CChartNavigation", "回到最新 »");
    client.SetFont(FontDesc{});
    const Size extent = client.GetTextExtent(text);
    for (int k = 0; k < charts; ++k) {
        const CChartView& view = m_run.View(k);
        if (view.Scroll() == 0) continue;
        const CKbar& chart = view.Chart();
        // At the right end of the time axis, left of the price labels.
        const int right = chart.m_ptOrigin.x + chart.m_nWidth - kPriceScaleWidth - 4;
        const int bottom = chart.m_ptOrigin.y + chart.m_nHeight - 2;
        const Rect r{right - extent.cx - 10, bottom - extent.cy - 4, right, bottom};
        client.FillSolidRect(r, RGB(32, 64, 128));
        client.Draw3dRect(r, RGB(160, 190, 255), RGB(16, 32, 64));
        client.SetBkOpaque(false);
        client.SetTextColor(RGB(255, 255, 255));
        client.TextOut(r.left + 5, r.top + 2, text);
        m_backButtons[static_cast<std::size_t>(k)] = r;
    }
}
