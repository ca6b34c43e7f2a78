/*
 * Hit tests and paints a one-anchor horizontal line. It runs across the whole width at the
 * anchor's pixel y, with its price labelled left of the right margin and two handle squares when
 * selected.
 */
#include "chart/tools/HorizontalLineTool.h"

#include <cstdlib>

#include "chart/Kbar.h"
#include "chart/tools/ToolPainting.h"
#include "trade/Order.h"

int CHorizontalLineTool::HitTest(const CLine& line, const BarPoint& pos) const {
    // Both prices go through PriceToPoints: a difference of 2 is a hit, 3 is not.
    return std::abs(PriceToPoints(pos.fValue) - PriceToPoints(line.m_arrAnchor[0].fValue)) < 3 ? 1
                                                                                               : 0;
}

void CHorizontalLineTool::Paint(Canvas& dc, const CLine& line,
                                const CLinePainter::Geometry& g) const {
    const int w = g.width;
    const Point a0 = g.toPoint(line.m_arrAnchor[0]);
    dc.MoveTo(0, a0.y);
    dc.LineTo(w, a0.y);
    tool_painting::Label(dc, w - g.rightMargin - 60, a0.y - 13,
                         CKbar::PriceText(line.m_arrAnchor[0].fValue, g.point));
    if (!line.m_bSelected) return;
    // A square near each end.
    tool_painting::SquarePen(dc, line.GetSettings());
    dc.Rectangle(10, a0.y - 3, 16, a0.y + 3);
    dc.Rectangle(w - 106, a0.y - 3, w - 100, a0.y + 3);
}
