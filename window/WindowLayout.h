#pragma once

#include "chart/Line.h"
#include "desk/PendingLines.h"
#include "desk/StopLines.h"
#include "indicators/BarPoint.h"
#include "platform/Canvas.h"

// Where the main window's parts are, in client coordinates.
struct WindowLayout {
    static constexpr int kStatusHeight = 20;
    // The advertisement list's width, and what its column (the list and
    // the gaps on either side) takes from the chart's width.
    static constexpr int kAdListWidth = 180;
    static constexpr int kAdListColumn = 180;
    static constexpr int kMargin = 10;

    // The parts in a client area of the given size; `adList`: the
    // advertisement list holds items and takes its column, else it is folded
    // away (rcAdList empty) and the chart and the order list take the
    // column's width.
    static WindowLayout Compute(int clientWidth, int clientHeight, bool adList);

    Point ptChartOrigin{10, 100};
    int nChartWidth = 0;
    int nChartHeight = 0;  // H: shared by the chart and the order list
    Rect rcChart;          // the chart area
    Rect rcOrderList;
    Rect rcAdList;  // empty while the list is folded away
    bool bAdList = false;
    // The status line along the bottom: the market's last events.
    Rect rcStatus;
    int nClientWidth = 0;
    int nClientHeight = 0;
};

// The mouse on the chart: the drawing tool, the drag, the object and
// indicator chosen last, a stop, target or entry order's line being dragged.
struct WindowMouseState {
    int nLineTool = kLineToolPointer;
    int bLButtonDown = 0;
    BarPoint ptDragAnchor;
    int nCurLine = -1;
    int nCurIndicator = -1;
    stop_lines::Drag stopDrag;
    pending_lines::Drag pendingDrag;
    // The text note of the active chart waiting for its text; -1 for none.
    int nTextNote = -1;
};

// Chart k's part of the chart area `area` holding `charts` charts: the whole
// area for one, two side by side, four in a 2 x 2 grid, a few pixels apart.
Rect ChartRectIn(const Rect& area, int charts, int k);
