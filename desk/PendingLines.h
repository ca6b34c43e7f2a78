#pragma once

#include <vector>

#include "chart/Kbar.h"
#include "platform/Canvas.h"
#include "trade/PendingOrder.h"

// The entry orders waiting for their price, drawn over the price area of a
// chart of their pair: a dashed line at each price, named by its type and
// price ("Buy Limit 1.20000").
namespace pending_lines {

constexpr Color kLineColor = RGB(64, 160, 255);

// Paints onto `dc` in the client coordinates where `chart` is drawn; a price
// outside the price area is named at its top or bottom edge instead, with an
// arrow towards it.
void Paint(Canvas& dc, const CKbar& chart, const std::vector<PendingOrder>& pending);

// The entry order whose line lies within three pixels of client point
// (x, y) over the price area; -1 for none.
int HitTest(const CKbar& chart, const std::vector<PendingOrder>& pending, int x, int y);

// An entry order's line being dragged with the pointer: the order and the
// price it had before.
struct Drag {
    int nOrder = -1;
    double fBefore = 0.0;
    bool IsDragging() const { return nOrder >= 0; }
};

}  // namespace pending_lines
