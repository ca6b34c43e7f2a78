#include "chart/tools/TrendLineTool.h"

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"

int CTrendLineTool::HitTest(const CLine& line, const BarPoint& pos) const {
    return tool_geometry::OnLine(pos, line.m_arrAnchor[0], line.m_arrAnchor[1], true);
}

void CTrendLineTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    // A ray from anchor 0 through anchor 1 to 100 pixels before the right
    // edge, to the left edge, or straight up or down the price area.
    tool_painting::Ray(dc, g.toPoint(line.m_arrAnchor[0]), g.toPoint(line.m_arrAnchor[1]), g);
    if (!line.m_bSelected) return;
    tool_painting::SquarePen(dc, line.GetSettings());
    tool_painting::HandleSquares(dc, line, g);
}
