#pragma once

#include <vector>

#include "platform/Canvas.h"
#include "window/WindowCore.h"

// Finding one's way about the charts without moving the replay: dragging
// empty chart space and the wheel scroll the bars back and on, Ctrl with the
// wheel zooms, the price scale is dragged to stretch the prices and fitted
// again with a double click, and a button at the end of a scrolled chart's
// time axis brings it back to its newest bar. Positions are in client
// coordinates.
class CChartNavigation : private CWindowPart {
public:
    CChartNavigation(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}

    // A press that the navigation takes (the back button, the price scale);
    // true when it took it.
    bool Press(int x, int y);
    // After the press went to the drawing objects: a drag from empty chart
    // space with the pointer tool scrolls the chart.
    void MaybeStartPan(int x, int y);
    // While a drag of the navigation is held; true when it took the move.
    bool Move(int x, int y);
    // The button let go; true when it ended a drag of the navigation.
    bool Release();
    // A double click on the price scale fits the prices again; true when it
    // was there.
    bool DoubleClick(int x, int y);
    // The wheel: scrolls, or with Ctrl zooms around the newest shown bar.
    void Wheel(int delta, bool ctrl);
    // The keys: a tenth of the shown bars back or on, the history's first
    // bar, the newest bar.
    // `bars` on (negative: back); `bars` shown (10..2000).
    void ScrollBy(int bars);
    void ZoomTo(int bars);
    void ScrollBack();
    void ScrollOn();
    void ScrollHome();
    void ScrollEnd();
    bool IsDragging() const { return m_drag != Drag::kNone; }

    // The back button of each scrolled chart, at the end of its time axis.
    void Paint(Canvas& client);

private:
    enum class Drag { kNone, kPan, kPriceScale };
    // The chart under a point in its price scale's column, -1 for none.
    bool OnPriceScale(int x, int y) const;
    void Shown();

    Drag m_drag = Drag::kNone;
    int m_nPressX = 0;
    int m_nPressY = 0;
    int m_nScrollAtPress = 0;
    double m_fStretchAtPress = 1.0;
    // Where each chart's back button was painted (empty: none).
    std::vector<Rect> m_backButtons;
};
