#pragma once

#include <cstdint>
#include <string>

#include "chart/TimeAxis.h"
#include "platform/Canvas.h"

class CKbar;

// What a chart is told before it paints: how its times read, its title and
// where the crosshair stands.
struct ChartAxisState {
    TimeAxisSetting time;
    // Shown before the read-out (the pair, where several charts are shown).
    std::string title;
    // The crosshair on this chart, at `pointer` (chart coordinates).
    bool bCrosshair = false;
    Point pointer;
    // The crosshair of another chart: the time under it (-1: none).
    std::int64_t linkedTime = -1;
};

// The chart's time axis along its bottom, the week and month lines through
// it, the read-out of a bar at its top left and the crosshair: layers of
// the chart image, in chart coordinates.
class CChartAxis {
public:
    static constexpr int kHeight = 18;
    static constexpr Color kAxisLine = RGB(128, 128, 0);
    static constexpr Color kText = RGB(192, 192, 192);
    static constexpr Color kTick = RGB(128, 128, 128);
    static constexpr Color kStrongTick = RGB(224, 224, 224);
    static constexpr Color kWeekLine = RGB(40, 40, 40);
    static constexpr Color kMonthLine = RGB(72, 72, 72);
    static constexpr Color kCrossPen = RGB(160, 160, 160);
    static constexpr Color kLabelBack = RGB(0, 0, 96);
    static constexpr Color kLabelText = RGB(255, 255, 255);
    static constexpr Color kReadoutText = RGB(220, 220, 220);
    static constexpr int kReadoutLeft = 4;
    static constexpr int kReadoutTop = 3;

    // The axis's labels and marks for the chart as it stands.
    static CTimeAxis::Layout Compute(Canvas& dc, const CKbar& chart);
    // Faint vertical lines at the week and month starts, under the bars.
    static void PaintMarks(Canvas& dc, const CKbar& chart, const CTimeAxis::Layout& layout);
    // The strip along the bottom with its ticks and labels.
    static void PaintStrip(Canvas& dc, const CKbar& chart, const CTimeAxis::Layout& layout);
    // The crosshair's lines and its boxes on both axes, then the read-out.
    static void PaintPointer(Canvas& dc, const CKbar& chart);

    // The crosshair's price box on the price axis (empty without one).
    static Rect PriceBox(Canvas& dc, const CKbar& chart);
    // The shown bar the read-out is of: under the crosshair, at the linked
    // time, else the newest; -1 without one.
    static int ReadoutBar(const CKbar& chart);
    // The read-out's text and the box it takes ("" and an empty box without a bar).
    static std::string ReadoutText(const CKbar& chart);
    static Rect ReadoutRect(Canvas& dc, const CKbar& chart);
};
