#pragma once

#include "chart/tools/ThreeHandleTool.h"

// A trend ray from its first anchor through its second to the chart's edge.
class CTrendLineTool : public CThreeHandleTool {
public:
    int Type() const override { return kLineTrend; }
    const char* Name() const override { return "trend"; }
    int Command() const override { return 32791; }
    // On the segment between the anchors or on the ray beyond the second.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
