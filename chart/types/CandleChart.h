#pragma once

#include "chart/types/ChartType.h"

// Japanese candlesticks: a wick from high to low and a body from open to
// close, hollow (the up fill) when the close is above the open, filled (the
// down fill) below it; one pixel high when they are equal.
class CCandleChart : public CChartType {
public:
    static constexpr int kNumber = 16;
    int Number() const override { return kNumber; }
    int Command() const override { return 32800; }
    const char* Tooltip() const override { return nullptr; }
    const char* Name() const override { return "candlesticks"; }
    const char* Icon() const override { return "candles"; }
    void Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const override;

    // Candles of `bars` with a pen of `penWidth`: also what other types
    // that draw candles paint with.
    static void PaintCandles(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style,
                             int penWidth);
    // The body's brush: the up fill for a rising bar, the down fill for a
    // falling one; a flat bar keeps the brush before it.
    static void SelectBodyBrush(Canvas& dc, const BarRecord& bar, const Style& style);
};
