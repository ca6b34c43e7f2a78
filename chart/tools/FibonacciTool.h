#pragma once

#include "chart/tools/ThreeHandleTool.h"

// Fibonacci levels: the 0 level at the first anchor's price, 1.0 at the
// second's and the others from 0.236 to 4.236, across the chart with their
// labels, and a dotted diagonal between the anchors. Yellow.
class CFibonacciTool : public CThreeHandleTool {
public:
    int Type() const override { return kLineFibonacci; }
    const char* Name() const override { return "fibonacci"; }
    int Command() const override { return 32803; }
    LineSettings DefaultSettings() const override { return {RGB(255, 255, 0), kPenSolid, 1}; }
    // On the diagonal between the anchors only.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
