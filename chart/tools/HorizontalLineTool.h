#pragma once

#include "chart/tools/DrawingTool.h"

// A horizontal line across the chart at one price, labelled with it at the
// price axis; drawn by one click.
class CHorizontalLineTool : public CDrawingTool {
public:
    int Type() const override { return kLineHorizontal; }
    const char* Name() const override { return "horizontal"; }
    int Command() const override { return 32802; }
    int AnchorsNeeded() const override { return 1; }
    // Within two units of the price's fifth digit.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
