#pragma once

#include "chart/types/ChartType.h"

// A line through the closes, with a pen two pixels wide.
class CCloseLineChart : public CChartType {
public:
    static constexpr int kNumber = 18;
    int Number() const override { return kNumber; }
    int Command() const override { return 32798; }
    const char* Tooltip() const override;
    const char* Name() const override { return "close line"; }
    const char* Icon() const override { return "line"; }
    void Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const override;
};
