#pragma once

#include <cstdint>

#include "chart/Kbar.h"
#include "platform/Canvas.h"

// The trainer's layer over the finished chart, painted in client coordinates
// inside the chart's area: a time axis along the bottom of the price area and
// a crosshair at the pointer with the time and prices of the bar under it and
// the price at the pointer.
class CChartOverlay {
public:
    static constexpr Color kAxisText = RGB(192, 192, 192);
    static constexpr Color kCrossPen = RGB(160, 160, 160);
    static constexpr Color kLabelBack = RGB(0, 0, 96);
    static constexpr Color kLabelText = RGB(255, 255, 255);
    static constexpr int kAxisHeight = 16;

    // With hideDate (blind training) no date is shown: the axis labels only
    // the time of day of shorter periods, the crosshair masks the date.
    // `dayStart` (a day start's number, -1 for bars that count records):
    // days and longer are labelled with the trading day they are named for.
    static void PaintTimeAxis(Canvas& dc, CKbar& chart, int period, bool hideDate = false,
                              int dayStart = -1);
    // Nothing when (x, y) lies outside the chart.
    static void PaintCrosshair(Canvas& dc, CKbar& chart, int period, int x, int y,
                               bool hideDate = false);
    // The open time of the held bar under (x, y); -1 when no held bar is
    // there.
    static std::int64_t TimeAt(CKbar& chart, int x, int y);
    // The crosshair linked from another chart: a vertical line through the
    // held bar that holds `time` (the newest one opening at or before it)
    // and that bar's read-out; nothing when no held bar opens by then.
    static void PaintTimeLine(Canvas& dc, CKbar& chart, int period, std::int64_t time,
                              bool hideDate = false);
    // The time label of a bar on the axis, in the display zone: the date for
    // days and longer (that of the trading day with a day start), month, day
    // and time for shorter periods; empty for days and longer and only the
    // time of day for shorter periods when dates are hidden.
    static std::string AxisLabel(int period, std::int32_t time, bool hideDate = false,
                                 int dayStart = -1);
};
