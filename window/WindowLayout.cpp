#include "window/WindowLayout.h"

#include <algorithm>

WindowLayout WindowLayout::Compute(int clientWidth, int clientHeight, bool adList) {
    WindowLayout l;
    const int w = clientWidth;
    const int h = clientHeight - 100 - kMargin;
    // The chart and the order list end a margin from the right edge, or
    // where the advertisement list's column begins.
    const int right = w - kMargin - (adList ? kAdListColumn : 0);
    l.ptChartOrigin = Point{kMargin, 100};
    l.nChartWidth = right - kMargin;
    l.nChartHeight = h;
    l.rcChart = Rect{kMargin, 100, right, 100 + h * 3 / 4};
    // The status line takes the client's last kStatusHeight pixels; the
    // lists keep their places but end above it, as the chart's area does:
    // no part of them lies outside.
    const int status = std::max(clientHeight - kStatusHeight, 0);
    const int listTop = 100 + h * 3 / 4 + 5;
    const int bottom = std::max(status - 4, 0);
    l.rcOrderList = Rect{kMargin, listTop, right, std::max(listTop, bottom)};
    l.bAdList = adList;
    if (adList) {
        const int left = w - kAdListWidth - 5;
        l.rcAdList = Rect{left, 120, left + kAdListWidth, std::max(120, bottom)};
    }
    l.rcStatus =
        Rect{kMargin, status, std::max(kMargin, w - kMargin), std::max(status, clientHeight - 2)};
    l.nClientWidth = clientWidth;
    l.nClientHeight = clientHeight;
    return l;
}
