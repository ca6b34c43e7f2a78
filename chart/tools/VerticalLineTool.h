#pragma once

#include "chart/tools/DrawingTool.h"

// A vertical line through the price area at one bar, drawn by one click.
class CVerticalLineTool : public CDrawingTool {
public:
    int Type() const override { return kLineVertical; }
    const char* Name() const override { return "vertical"; }
    int Command() const override { return 32801; }
    int AnchorsNeeded() const override { return 1; }
    // Within two bars.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
