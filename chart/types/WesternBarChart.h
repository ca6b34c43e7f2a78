#pragma once

#include "chart/types/ChartType.h"

// Western bars: a line from high to low, the open as a tick to the left and
// the close as a tick to the right, with a pen two pixels wide.
class CWesternBarChart : public CChartType {
public:
    static constexpr int kNumber = 17;
    int Number() const override { return kNumber; }
    int Command() const override { return 32799; }
    const char* Tooltip() const override;
    const char* Name() const override { return "bars"; }
    const char* Icon() const override { return "bars"; }
    void Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const override;
};
