/*
 * Places the price labels of a chart's open orders so they do not cover each other, and paints a
 * centred hint on an empty chart. OrderLabels makes one label per open order the chart shows, lets
 * Stack push clashing tops down, then turns each top into a box with TextRect. All sizes come from
 * the Canvas passed in, and nothing is kept between calls.
 */
#include "chart/PriceLabels.h"

#include <algorithm>
#include <limits>
#include <numeric>

#include "chart/Kbar.h"

Rect CPriceLabels::TextRect(Canvas& dc, int x, int y, const std::string& text) {
    const Size extent = dc.GetTextExtent(text);
    return Rect{x, y, x + extent.cx, y + extent.cy};
}

bool CPriceLabels::Overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Example: tops {100, 95, 100} with height 14. The stable sort visits index 1, then 0, then 2,
// placing them at 95, max(100, 109) = 109 and max(100, 123) = 123. The result keeps the input's
// index order.
std::vector<int> CPriceLabels::Stack(const std::vector<int>& tops, int height) {
    // Top to bottom: a label pushed down can only meet those still below it.
    std::vector<std::size_t> order(tops.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return tops[a] < tops[b]; });
    std::vector<int> placed(tops.size());
    // Starting at the lowest int lets the first label keep the top it asks for.
    int below = std::numeric_limits<int>::min();  // the first free row
    for (std::size_t i : order) {
        placed[i] = std::max(tops[i], below);
        below = placed[i] + height;
    }
    return placed;
}

std::vector<CPriceLabels::OrderLabel> CPriceLabels::OrderLabels(Canvas& dc, const CKbar& chart) {
    std::vector<OrderLabel> labels;
    const COrder* book = chart.Book();
    // No bars or no order book gives an empty list.
    if (chart.Bars().empty() || !book) return labels;
    std::vector<int> tops;
    int height = 0;
    for (int i = 0; i < book->GetOpenOrderCount(); ++i) {
        const OrderRecord order = book->GetOpenOrder(i);
        if (!chart.Shows(order)) continue;
        OrderLabel label;
        label.price = order.fOpenPrice;
        label.text = chart.PriceLabel(order.fOpenPrice);
        // The label's top sits 13 pixels above the y of its price.
        tops.push_back(chart.PriceToY(order.fOpenPrice) - 13);
        // The tallest label's height is the spacing used for all of them.
        height = std::max(height, dc.GetTextExtent(label.text).cy);
        labels.push_back(std::move(label));
    }
    // Labels at one height stack downwards.
    tops = Stack(tops, height);
    // Stack returns tops in the order of labels, so index i still pairs with label i.
    for (std::size_t i = 0; i < labels.size(); ++i)
        labels[i].rect = TextRect(dc, kOrderLabelLeft, tops[i], labels[i].text);
    return labels;
}

void CPriceLabels::PaintStartHint(Canvas& dc, int width, int height, const std::string& note) {
    const std::string text = note.empty() ? Tr("CPriceLabels", kStartHint) : note;
    const Size extent = dc.GetTextExtent(text);
    // On black, so that no grid line runs through the glyphs.
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetBkOpaque(true);
    dc.SetTextColor(kStartHintColor);
    // The left edge is clamped at 4, so text wider than the area starts near the left edge instead
    // of off-screen.
    dc.TextOut(std::max(4, (width - extent.cx) / 2), (height - extent.cy) / 2, text);
    // Opaque background is switched back off so later text on this canvas is drawn transparent
    // again.
    dc.SetBkOpaque(false);
}
