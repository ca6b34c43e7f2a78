/*
 * Builds Heikin-Ashi candles from the replayed bars and paints them with the candlestick painter
 * at a one-pixel pen.
 */
#include "chart/types/HeikinAshiChart.h"

#include <algorithm>

#include "chart/types/CandleChart.h"
#include "platform/Translate.h"

const char* CHeikinAshiChart::Tooltip() const {
    return TrNoop("CTarvelloWindow", "平均K线图");
}

std::vector<BarRecord> CHeikinAshiChart::Candles(const std::vector<BarRecord>& bars) {
    std::vector<BarRecord> candles;
    candles.reserve(bars.size());
    for (const BarRecord& bar : bars) {
        // Copying the bar keeps its time and other fields; only the prices are replaced.
        BarRecord c = bar;
        c.close = (bar.open + bar.high + bar.low + bar.close) / 4;
        // Example: a first bar of 10, 14, 8, 12 gives close 11, open 11, high 14, low 8; the next
        // open averages this candle's values, not the bar's.
        c.open = candles.empty() ? (bar.open + bar.close) / 2
                                 : (candles.back().open + candles.back().close) / 2;
        c.high = std::max({bar.high, c.open, c.close});
        c.low = std::min({bar.low, c.open, c.close});
        candles.push_back(c);
    }
    return candles;
}

void CHeikinAshiChart::Paint(Canvas& dc, const std::vector<BarRecord>& bars,
                             const Style& style) const {
    CCandleChart::PaintCandles(dc, bars, style, 1);
}
