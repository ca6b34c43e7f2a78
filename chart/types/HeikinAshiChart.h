#pragma once

#include "chart/types/ChartType.h"

// Heikin-Ashi candles: each bar's close is the mean of its open, high, low
// and close; its open the mean of the previous candle's open and close (the
// first one's: the mean of its bar's open and close); its high and low the
// extremes of the bar's and those two. Drawn as candlesticks.
class CHeikinAshiChart : public CChartType {
public:
    static constexpr int kNumber = 19;
    int Number() const override { return kNumber; }
    int Command() const override { return 32881; }
    const char* Tooltip() const override;
    const char* Name() const override { return "Heikin-Ashi"; }
    const char* Icon() const override { return "heikin-ashi"; }
    std::vector<BarRecord> Build(const Source& source) const override {
        return Candles(source.bars);
    }
    void Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const override;

    // The candles of `bars`, each with its bar's time and volume.
    static std::vector<BarRecord> Candles(const std::vector<BarRecord>& bars);
};
