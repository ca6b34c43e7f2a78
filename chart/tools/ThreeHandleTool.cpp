#include "chart/tools/ThreeHandleTool.h"

#include <cmath>

#include "chart/tools/ToolGeometry.h"

bool CThreeHandleTool::Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
                            const std::function<int()>&) const {
    std::vector<BarPoint> a, h;
    line.GetAnchors(a);
    line.GetHandles(h);
    // An object whose handles were never set has nothing to grab.
    if (a.size() < 2 || h.size() < 3) return false;
    const double db = static_cast<double>(static_cast<std::int64_t>(pt.nIndex) - h[2].nIndex);
    const double dp = pt.fValue - h[2].fValue;
    if (std::sqrt(db * db + dp * dp) < 10.0) {
        // Near the second anchor: only that anchor follows the mouse.
        a[1] = pt;
        h[2] = a[1];
        h[1] = CLine::MidPoint(a[0], a[1]);
    } else {
        // Elsewhere the whole object moves by the pointer's movement.
        const std::int32_t dBar = tool_geometry::AddBars(pt.nIndex, -from.nIndex);
        const double dPrice = pt.fValue - from.fValue;
        for (int i = 0; i < 2; ++i) tool_geometry::Shift(a[i], dBar, dPrice);
        h = CLine::HandlesOf(a);
    }
    line.SetAnchors(a);
    line.SetHandles(h);
    return true;
}
