/*
 * Draws a parallel channel in two stages: the drag lays the ray's two anchors, Release leaves the
 * object unfinished, and the next press adds the third anchor. Hit testing and painting offset the
 * parallel by that anchor's price minus the ray's price at its bar.
 */
#include "chart/tools/ChannelTool.h"

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"

CDrawingTool::Pressed CChannelTool::Press(std::vector<CLine>& lines, const BarPoint& pt,
                                          int period) const {
    // Any press that does not follow a two-anchor channel starts a new object, as the base tool
    // does.
    if (lines.empty() || lines.back().GetLineType() != kLineChannel ||
        lines.back().m_arrAnchor.size() != 2)
        return CDrawingTool::Press(lines, pt, period);
    CLine line = lines.back();
    line.m_arrAnchor.push_back(pt);
    line.SetHandles(Handles(line.m_arrAnchor));
    lines.back() = line;
    Pressed out;
    out.bDone = true;
    // The third click ends the drawing, so no moves follow it.
    out.bHeld = false;
    return out;
}

bool CChannelTool::Release(CLine& line) const {
    line.SetHandles(CLine::HandlesOf(line.m_arrAnchor));
    return false;
}

int CChannelTool::HitTest(const CLine& line, const BarPoint& pos) const {
    const std::vector<BarPoint>& a = line.m_arrAnchor;
    // E.g. the ray at 1.1000 at the third anchor's bar and the anchor at 1.1050 give a shift of
    // 0.0050.
    const double shift = a[2].fValue - line.ValueOnLine(a[2].nIndex);
    return tool_geometry::OnLine(pos, a[0], a[1], true) ||
           tool_geometry::OnLine(pos, {a[0].nIndex, a[0].fValue + shift},
                                 {a[1].nIndex, a[1].fValue + shift}, true);
}

void CChannelTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    const std::vector<BarPoint>& a = line.m_arrAnchor;
    const double shift = a[2].fValue - line.ValueOnLine(a[2].nIndex);
    tool_painting::Ray(dc, g.toPoint(a[0]), g.toPoint(a[1]), g);
    tool_painting::Ray(dc, g.toPoint({a[0].nIndex, a[0].fValue + shift}),
                       g.toPoint({a[1].nIndex, a[1].fValue + shift}), g);
    tool_painting::SelectedSquares(dc, line, g);
}
