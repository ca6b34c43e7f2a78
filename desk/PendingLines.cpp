#include "desk/PendingLines.h"

#include <cstdlib>
#include <string>

#include "desk/StopLines.h"

namespace pending_lines {

namespace {

// Clear of the open prices' labels at the left edge and of the stops' and
// targets' after them.
constexpr int kLabelLeft = 180;

bool InPriceArea(const CKbar& chart, int x, int y) {
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    return x >= ox && x < ox + chart.m_nWidth && y >= oy && y < oy + chart.m_nPriceHeight;
}

}  // namespace

void Paint(Canvas& dc, const CKbar& chart, const std::vector<PendingOrder>& pending) {
    if (chart.Bars().empty() || pending.empty()) return;
    dc.SetFont(FontDesc{});
    dc.SetBkOpaque(false);
    // Beside the stops' and targets' names when listed at the edges.
    int above = 0, below = 0;
    const stop_lines::LevelLabel where{kLabelLeft, chart.m_nWidth / 4, &above, &below};
    for (const PendingOrder& order : pending)
        if (chart.ShowsPair(order.strSymbol))
            stop_lines::PaintLevel(
                dc, chart, order.fPrice, kLineColor,
                std::string(PendingTypeText(order.type)) + " " + chart.PriceLabel(order.fPrice),
                where);
}

int HitTest(const CKbar& chart, const std::vector<PendingOrder>& pending, int x, int y) {
    if (chart.Bars().empty() || !InPriceArea(chart, x, y)) return -1;
    // The newest order first: it is drawn last, on top.
    for (int k = static_cast<int>(pending.size()) - 1; k >= 0; --k) {
        const PendingOrder& order = pending[static_cast<std::size_t>(k)];
        if (!chart.ShowsPair(order.strSymbol)) continue;
        if (std::abs(chart.m_ptOrigin.y + chart.PriceToY(order.fPrice) - y) <= 3) return k;
    }
    return -1;
}

}  // namespace pending_lines
