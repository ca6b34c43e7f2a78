#pragma once

#include "chart/tools/DrawingTool.h"

// What the trend ray and the Fibonacci levels share: two anchors drawn by a
// drag, three handles (first anchor, midpoint, second anchor), and a drag
// that pulls the second anchor when grabbed near it and moves the whole
// object otherwise.
class CThreeHandleTool : public CDrawingTool {
public:
    int AnchorsNeeded() const override { return 2; }
    bool DrawnByDrag() const override { return true; }
    std::vector<BarPoint> Handles(const std::vector<BarPoint>& anchors) const override {
        return CLine::HandlesOf(anchors);
    }
    bool Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
              const std::function<int()>& handleAt) const override;
};
