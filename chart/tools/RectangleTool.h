#pragma once

#include "chart/tools/AnchorHandleTool.h"

// A rectangle's outline between two corners. Blue.
class CRectangleTool : public CAnchorHandleTool {
public:
    int Type() const override { return kLineRectangle; }
    const char* Name() const override { return "rectangle"; }
    int Command() const override { return 32861; }
    int AnchorsNeeded() const override { return 2; }
    LineSettings DefaultSettings() const override { return {RGB(0, 160, 255), kPenSolid, 1}; }
    // In the box or within a bar or a point of it.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
