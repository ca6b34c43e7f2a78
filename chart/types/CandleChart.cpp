/*
 * Paints candlesticks: PaintCandles sets one pen, then for each bar draws the wick at its slot's
 * centre and the body over it, with SelectBodyBrush choosing the fill; Heikin-Ashi reuses
 * PaintCandles and the close line SelectBodyBrush.
 */
#include "chart/types/CandleChart.h"

#include <algorithm>

void CCandleChart::SelectBodyBrush(Canvas& dc, const BarRecord& bar, const Style& style) {
    if (bar.close > bar.open)
        dc.SetBrush(style.clrUpFill);
    else if (bar.close < bar.open)
        dc.SetBrush(style.clrDownFill);
}

void CCandleChart::PaintCandles(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style,
                                int penWidth) {
    dc.SetPen(kPenSolid, penWidth, style.clrBar);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarRecord& bar = bars[i];
        const int yO = style.priceToY(bar.open), yH = style.priceToY(bar.high),
                  yL = style.priceToY(bar.low), yC = style.priceToY(bar.close);
        const int left = style.SlotLeft(i);
        const int right = left + style.nBody;
        // Example: left 20 and nBody 5 give a body from x = 20 to 25 and a wick at x = 22.
        const int centre = left + style.nBody / 2;
        SelectBodyBrush(dc, bar, style);
        dc.MoveTo(centre, yH);
        dc.LineTo(centre, yL);
        // The body hides the wick inside it.
        const int bottom = yO == yC ? yC + 1 : yC;
        dc.Rectangle(left, std::min(yO, bottom), right, std::max(yO, bottom));
    }
}

void CCandleChart::Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const {
    PaintCandles(dc, bars, style, 1);
}
