/*
 * Draws and hit-tests the stop-loss and take-profit lines of the open orders in the chart's book.
 * Paint walks the open orders that the chart shows and passes each positive level to PaintLevel.
 * PaintLevel either draws a dashed line in the price area or, for a level outside the view, stacks
 * its text at the top or bottom edge, using counters that Paint shares across calls. HitTest walks
 * the same orders newest first and reports the first level within three pixels of the point.
 */
#include "desk/StopLines.h"

#include <cstdlib>

#include "platform/Format.h"

namespace stop_lines {

void PaintLevel(Canvas& dc, const CKbar& chart, double price, Color color, const std::string& text,
                const LevelLabel& where) {
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int w = chart.m_nWidth, h = chart.m_nPriceHeight;
    // PriceToY is relative to the chart's origin, so oy is added before comparing with the price
    // area [oy, oy + h).
    const int y = oy + chart.PriceToY(price);
    dc.SetTextColor(color);
    if (y < oy) {
        // Each label above the view sits 14 pixels below the previous one, and the post-increment
        // counts this one. For example, the third label is drawn at oy + 30.
        dc.TextOut(ox + where.edgeLeft, oy + 2 + 14 * (*where.above)++, text + " ↑");
        return;
    }
    if (y >= oy + h) {
        // Labels below the view stack upward, starting 16 pixels above the bottom edge.
        dc.TextOut(ox + where.edgeLeft, oy + h - 16 - 14 * (*where.below)++, text + " ↓");
        return;
    }
    dc.SetPen(kPenDash, 1, color);
    dc.MoveTo(ox, y);
    dc.LineTo(ox + w, y);
    dc.TextOut(ox + where.labelLeft, y - 13, text);
}

void Paint(Canvas& dc, const CKbar& chart) {
    // With no bars, no book or no open orders there is nothing to draw.
    if (chart.Bars().empty() || !chart.Book() || chart.Book()->GetOpenOrderCount() == 0) return;
    const COrder& book = *chart.Book();
    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(false);
    // Levels beyond the view are listed at its top or bottom edge, with an
    // arrow pointing where they are; on the chart, clear of the open price's
    // label at the left edge.
    int above = 0, below = 0;
    // Labels on the chart start 90 pixels from the left edge, and labels at the top or bottom edge
    // start at mid-width.
    const LevelLabel where{90, chart.m_nWidth / 2, &above, &below};
    auto level = [&](double price, Color color, const char* name) {
        // A level of 0.0 or below is treated as no level and draws nothing.
        if (price > 0.0)
            PaintLevel(dc, chart, price, color, std::string(name) + " " + chart.PriceLabel(price),
                       where);
    };
    for (int i = 0; i < book.GetOpenOrderCount(); ++i) {
        const OrderRecord order = book.GetOpenOrder(i);
        if (!chart.Shows(order)) continue;
        level(order.StopLoss(), kStopColor, "SL");
        level(order.TakeProfit(), kTargetColor, "TP");
    }
}

int HitTest(const CKbar& chart, int x, int y, bool* stop) {
    if (chart.Bars().empty() || !chart.Book()) return -1;
    const COrder& book = *chart.Book();
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    // A point outside the price area never hits, even when a line lies close to it.
    if (x < ox || x >= ox + chart.m_nWidth || y < oy || y >= oy + chart.m_nPriceHeight) return -1;
    // The newest order first: it is drawn last, on top.
    for (int i = book.GetOpenOrderCount() - 1; i >= 0; --i) {
        const OrderRecord order = book.GetOpenOrder(i);
        if (!chart.Shows(order)) continue;
        for (bool isStop : {true, false}) {
            const double level = isStop ? order.StopLoss() : order.TakeProfit();
            // The stop is tested before the target, so when both lines lie within three pixels the
            // stop wins. *stop is written only on a hit.
            if (level > 0.0 && std::abs(oy + chart.PriceToY(level) - y) <= 3) {
                *stop = isStop;
                return i;
            }
        }
    }
    return -1;
}

}  // namespace stop_lines
