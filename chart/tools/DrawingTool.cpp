#include "chart/tools/DrawingTool.h"

#include "chart/tools/ToolGeometry.h"

CDrawingTool::Pressed CDrawingTool::Press(std::vector<CLine>& lines, const BarPoint& pt,
                                          int period) const {
    CLine line;
    line.SetLine(Type(), {pt}, period, 0);
    lines.push_back(line);
    Pressed out;
    // One click draws an object that needs no drag.
    out.bDone = !DrawnByDrag();
    return out;
}

void CDrawingTool::FollowPointer(CLine& line, const BarPoint& pt, double) const {
    std::vector<BarPoint> anchors;
    line.GetAnchors(anchors);
    if (anchors.empty()) anchors.push_back(pt);
    if (anchors.size() < 2) anchors.resize(2);
    anchors[1] = pt;
    line.SetAnchors(anchors);
}

bool CDrawingTool::Release(CLine& line) const {
    line.SetHandles(Handles(line.m_arrAnchor));
    return true;
}

std::vector<BarPoint> CDrawingTool::Handles(const std::vector<BarPoint>&) const {
    return {};
}

bool CDrawingTool::Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
                        const std::function<int()>&) const {
    // The whole object moves by the pointer's movement, not to the pointer,
    // so the point that was grabbed stays under it.
    const std::int32_t dBar = tool_geometry::AddBars(pt.nIndex, -from.nIndex);
    const double dPrice = pt.fValue - from.fValue;
    std::vector<BarPoint> anchors;
    line.GetAnchors(anchors);
    for (BarPoint& anchor : anchors) tool_geometry::Shift(anchor, dBar, dPrice);
    line.SetAnchors(anchors);
    return true;
}
