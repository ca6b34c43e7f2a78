/*
 * Paints the close-line chart: one two-pixel polyline through each bar's close at the centre of
 * its slot.
 */
#include "chart/types/CloseLineChart.h"

#include "chart/types/CandleChart.h"
#include "platform/Translate.h"

const char* CCloseLineChart::Tooltip() const {
    return TrNoop("CTarvelloWindow", "线图");
}

void CCloseLineChart::Paint(Canvas& dc, const std::vector<BarRecord>& bars,
                            const Style& style) const {
    dc.SetPen(kPenSolid, 2, style.clrBar);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarRecord& bar = bars[i];
        const int yC = style.priceToY(bar.close);
        // Example: bar 3 with a spacing of 8 and nBody 5 puts its point at x = 24 + 2 = 26.
        const int centre = style.SlotLeft(i) + style.nBody / 2;
        CCandleChart::SelectBodyBrush(dc, bar, style);
        // One polyline: the first close is where it starts.
        if (i == 0) dc.MoveTo(centre, yC);
        dc.LineTo(centre, yC);
    }
}
