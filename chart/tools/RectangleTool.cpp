/*
 * Draws a rectangle's outline with its two anchors as corners, with handle squares when selected;
 * a hit is anywhere inside it or within one unit of its edge.
 */
#include "chart/tools/RectangleTool.h"

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"

int CRectangleTool::HitTest(const CLine& line, const BarPoint& pos) const {
    return tool_geometry::InBox(pos, line.m_arrAnchor[0], line.m_arrAnchor[1], 1.0);
}

void CRectangleTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    tool_painting::Box(dc, g.toPoint(line.m_arrAnchor[0]), g.toPoint(line.m_arrAnchor[1]));
    tool_painting::SelectedSquares(dc, line, g);
}
