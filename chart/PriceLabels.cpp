#include "chart/PriceLabels.h"

#include <algorithm>

void CPriceLabels::PaintStartHint(Canvas& dc, int width, int height) {
    const Size extent = dc.GetTextExtent(kStartHint);
    // On black, so that no grid line runs through the glyphs.
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkOpaque(true);
    dc.SetTextColor(kStartHintColor);
    dc.TextOut(std::max(4, (width - extent.cx) / 2), (height - extent.cy) / 2, kStartHint);
    dc.SetBkOpaque(false);
}
