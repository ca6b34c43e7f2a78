/*
 * Hit tests and paints Fibonacci levels. It draws the dotted diagonal between the anchors, then
 * one line and one label for each level, with each y interpolated between the anchors' pixels.
 */
#include "chart/tools/FibonacciTool.h"

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"
#include "platform/Format.h"
#include "platform/Numeric.h"

int CFibonacciTool::HitTest(const CLine& line, const BarPoint& pos) const {
    return tool_geometry::OnLine(pos, line.m_arrAnchor[0], line.m_arrAnchor[1], false);
}

void CFibonacciTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    const LineSettings& pen = line.GetSettings();
    const Point a0 = g.toPoint(line.m_arrAnchor[0]);
    const Point a1 = g.toPoint(line.m_arrAnchor[1]);
    // The diagonal is a thin dotted guide in the levels' colour, gone with
    // them when they are drawn with no line.
    dc.SetPen(pen.nStyle == kPenNull ? kPenNull : kPenDot, 1, pen.clrLine);
    dc.MoveTo(a0.x, a0.y);
    dc.LineTo(a1.x, a1.y);
    dc.SetPen(pen.nStyle, pen.nWidth, pen.clrLine);
    for (double level : CLinePainter::kFibLevels) {
        // Level 0 falls at the first anchor's y and 1.0 at the second's; e.g. a0.y 100, a1.y 200
        // and level 0.618 give 161.8, truncated to 161.
        const int y = TruncToInt(a0.y + static_cast<double>(a1.y - a0.y) * level);
        dc.MoveTo(0, y);
        dc.LineTo(g.width - CLinePainter::kRayEndGap, y);
        tool_painting::Label(dc, g.width - CLinePainter::kRayEndGap, y - 13,
                             FormatString("%.3f", level));
    }
    // The handle squares are drawn with a solid red pen of width 1, not with the levels' pen.
    dc.SetPen(kPenSolid, 1, tool_painting::kRed);
    if (line.m_bSelected) tool_painting::HandleSquares(dc, line, g);
}
