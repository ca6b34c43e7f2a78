#pragma once

#include <cstdint>
#include <string>

#include "chart/ChartAxis.h"
#include "chart/Kbar.h"

// The trainer's crosshair over the charts, told to each chart before it
// paints (the chart draws its crosshair, its time axis and its read-out as
// layers of its image): the chart under the pointer has the crosshair, the
// others a line at the time under it.
class CChartOverlay {
public:
    // The open time of the shown bar under client point (x, y); -1 when no
    // shown bar is there.
    static std::int64_t TimeAt(const CKbar& chart, int x, int y);

    struct Pointer {
        bool bOn = false;         // the crosshair is switched on
        int nUnder = -1;          // the chart under the pointer (-1: none)
        int x = 0, y = 0;         // client coordinates
        std::int64_t nTime = -1;  // the time under it
    };
    // Chart k's state: its times read with `time`, its title, and the
    // crosshair (on this chart, or the time of the one under the pointer).
    static ChartAxisState StateOf(const CKbar& chart, int k, const TimeAxisSetting& time,
                                  std::string title, const Pointer& pointer);
};
