#pragma once

#include "chart/tools/DrawingTool.h"

// What the rectangle, the channel, the price range and the position share:
// drawn by a drag, their anchors are their handles; a drag on a handle moves
// that anchor alone, a drag elsewhere the whole object.
class CAnchorHandleTool : public CDrawingTool {
public:
    bool DrawnByDrag() const override { return true; }
    bool HandlesAreAnchors() const override { return true; }
    std::vector<BarPoint> Handles(const std::vector<BarPoint>& anchors) const override {
        return anchors;
    }
    bool Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
              const std::function<int()>& handleAt) const override;

protected:
    // After anchor `k` was dragged alone: the others kept in shape.
    virtual void KeepShape(std::vector<BarPoint>& /*anchors*/, int /*k*/) const {}
};
