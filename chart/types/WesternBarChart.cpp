/*
 * Paints western bars in one pass, each bar drawn in its own slot with the bar colour's two-pixel
 * pen, which is set once before the loop; the tooltip text is kept for translation.
 */
#include "chart/types/WesternBarChart.h"

#include "chart/types/CandleChart.h"
#include "platform/Translate.h"

const char* CWesternBarChart::Tooltip() const {
    return TrNoop("CTarvelloWindow", "西方柱图");
}

void CWesternBarChart::Paint(Canvas& dc, const std::vector<BarRecord>& bars,
                             const Style& style) const {
    dc.SetPen(kPenSolid, 2, style.clrBar);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarRecord& bar = bars[i];
        const int yO = style.priceToY(bar.open), yH = style.priceToY(bar.high),
                  yL = style.priceToY(bar.low), yC = style.priceToY(bar.close);
        const int left = style.SlotLeft(i);
        const int right = left + style.nBody;
        // Integer halving places the line: a body of 7 pixels puts it 3 pixels from the left edge,
        // so the open tick is 3 pixels long and the close tick 4.
        const int centre = left + style.nBody / 2;
        // The brushes follow the bars as the candles' do, so that whatever
        // paints after the bars finds the same one.
        CCandleChart::SelectBodyBrush(dc, bar, style);
        dc.MoveTo(centre, yH);
        dc.LineTo(centre, yL);
        dc.MoveTo(centre, yO);
        dc.LineTo(left, yO);
        dc.MoveTo(centre, yC);
        dc.LineTo(right, yC);
    }
}
