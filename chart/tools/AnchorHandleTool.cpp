/*
 * Drags an object whose handles are its anchors, by the pointer's movement: either the one grabbed
 * anchor, then KeepShape, or every anchor when no handle is in reach.
 */
#include "chart/tools/AnchorHandleTool.h"

#include "chart/tools/ToolGeometry.h"

bool CAnchorHandleTool::Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
                             const std::function<int()>& handleAt) const {
    const std::int32_t dBar = tool_geometry::AddBars(pt.nIndex, -from.nIndex);
    const double dPrice = pt.fValue - from.fValue;
    std::vector<BarPoint> a;
    line.GetAnchors(a);
    const int k = handleAt();
    // With fewer than two anchors the whole object moves, whatever handle is reported.
    if (k < 0 || a.size() < 2) {
        for (BarPoint& anchor : a) tool_geometry::Shift(anchor, dBar, dPrice);
    } else {
        tool_geometry::Shift(a[static_cast<std::size_t>(k)], dBar, dPrice);
        KeepShape(a, k);
    }
    line.SetAnchors(a);
    line.SetHandles(Handles(a));
    return true;
}
