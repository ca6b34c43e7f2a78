#pragma once

#include <string>

#include "chart/tools/AnchorHandleTool.h"

// A price range: the box and the diagonal between two points, with the
// difference from the first to the second above it. Blue.
class CPriceRangeTool : public CAnchorHandleTool {
public:
    int Type() const override { return kLineRange; }
    const char* Name() const override { return "range"; }
    int Command() const override { return 32864; }
    int AnchorsNeeded() const override { return 2; }
    LineSettings DefaultSettings() const override { return {RGB(0, 160, 255), kPenSolid, 1}; }
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;

    // What a range shows: "+123 点  +1.12%  45 根" (the difference from
    // anchor 0 to anchor 1 in points of `point` and per cent, and the bars
    // between them). A point of 0 is that of anchor 0's price level.
    static std::string Text(const CLine& range, double point);
};
