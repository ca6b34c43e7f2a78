/*
 * Measures a price range between two anchors: HitTest takes the box they span with a margin of
 * one, Text turns the anchors into points, per cent and bars, and Paint draws the box, its
 * diagonal and that text above it.
 */
#include "chart/tools/PriceRangeTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"
#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Translate.h"

int CPriceRangeTool::HitTest(const CLine& line, const BarPoint& pos) const {
    return tool_geometry::InBox(pos, line.m_arrAnchor[0], line.m_arrAnchor[1], 1.0);
}

std::string CPriceRangeTool::Text(const CLine& range, double point) {
    const BarPoint& a0 = range.m_arrAnchor[0];
    const BarPoint& a1 = range.m_arrAnchor[1];
    // A zero, negative or NaN point falls back to the point of anchor 0's price level.
    if (!(point > 0.0)) point = PointOfLevel(a0.fValue);
    // To the nearest point.
    const int points = static_cast<int>(std::lround((a1.fValue - a0.fValue) / point));
    // Example: 1.1000 to 1.1123 at a point of 0.0001 gives 123 points and +1.12%; a first price of
    // 0 shows 0%.
    const double percent = a0.fValue != 0.0 ? (a1.fValue - a0.fValue) / a0.fValue * 100.0 : 0.0;
    const long long bars = std::llabs(static_cast<long long>(a1.nIndex) - a0.nIndex);
    return FormatString(Tr("ShapePainter", "%+d 点  %+.2f%%  %lld 根").c_str(), points, percent,
                        bars);
}

void CPriceRangeTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    const Point p0 = g.toPoint(line.m_arrAnchor[0]);
    const Point p1 = g.toPoint(line.m_arrAnchor[1]);
    tool_painting::Box(dc, p0, p1);
    dc.MoveTo(p0.x, p0.y);
    dc.LineTo(p1.x, p1.y);
    tool_painting::Text(dc, std::min(p0.x, p1.x) + 2, std::min(p0.y, p1.y) - 15,
                        line.GetSettings().clrLine, Text(line, g.point));
    tool_painting::SelectedSquares(dc, line, g);
}
