#pragma once

#include <string>

#include "chart/Kbar.h"
#include "platform/Canvas.h"

// The stop-loss and take-profit lines of the open orders of the book the
// chart is shown, over its price area: stops in orange-red, targets in
// green, each with its price.
namespace stop_lines {

constexpr Color kStopColor = RGB(255, 96, 0);
constexpr Color kTargetColor = RGB(0, 200, 0);

// Paints onto `dc` in the client coordinates where `chart` is drawn; a level
// outside the price area is named at its top or bottom edge instead, with an
// arrow towards it.
void Paint(Canvas& dc, const CKbar& chart);

// One level drawn as `Paint` draws them: a dashed line across the price
// area in `color` with `text` at `labelLeft` from its left edge, or, when it
// lies beyond the shown prices, `text` with an arrow at `edgeLeft`, below
// the `*above` names already at the top edge or above the `*below` ones at
// the bottom (which count it).
struct LevelLabel {
    int labelLeft = 90;
    int edgeLeft = 0;
    int* above = nullptr;
    int* below = nullptr;
};
void PaintLevel(Canvas& dc, const CKbar& chart, double price, Color color, const std::string& text,
                const LevelLabel& where);

// The open order whose stop (*stop true) or target line lies within three
// pixels of client point (x, y) over the price area; -1 for none.
int HitTest(const CKbar& chart, int x, int y, bool* stop);

// An order's stop or target line being dragged with the pointer: the open
// order's row, which level, and the level it had before.
struct Drag {
    int nRow = -1;
    bool bStop = true;
    double fBefore = 0.0;
    bool IsDragging() const { return nRow >= 0; }
};

}  // namespace stop_lines
