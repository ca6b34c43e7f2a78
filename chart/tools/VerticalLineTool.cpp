/*
 * Draws a vertical line at one anchor's bar across the whole price area and finds it by its bar
 * alone.
 */
#include "chart/tools/VerticalLineTool.h"

#include <cstdlib>

#include "chart/tools/ToolPainting.h"

int CVerticalLineTool::HitTest(const CLine& line, const BarPoint& pos) const {
    // Widened before subtracting so the difference cannot overflow; the price is not looked at.
    return std::llabs(static_cast<long long>(pos.nIndex) - line.m_arrAnchor[0].nIndex) < 3 ? 1 : 0;
}

void CVerticalLineTool::Paint(Canvas& dc, const CLine& line,
                              const CLinePainter::Geometry& g) const {
    const Point a0 = g.toPoint(line.m_arrAnchor[0]);
    dc.MoveTo(a0.x, 0);
    dc.LineTo(a0.x, g.priceHeight);
    if (!line.m_bSelected) return;
    // A square near the top and one near the bottom.
    tool_painting::SquarePen(dc, line.GetSettings());
    // Each square is 6 by 6 pixels, kept 10 pixels inside the price area's top and bottom.
    dc.Rectangle(a0.x - 3, 10, a0.x + 3, 16);
    dc.Rectangle(a0.x - 3, g.priceHeight - 16, a0.x + 3, g.priceHeight - 10);
}
