/*
 * Drawing helpers shared by the tool painters, all in chart pixels on the given Canvas: pens and
 * handle squares for selected objects, transparent text, rays run to the chart's edges, and
 * inclusive boxes.
 */
#include "chart/tools/ToolPainting.h"

#include <algorithm>

#include "platform/Numeric.h"

namespace tool_painting {

void SquarePen(Canvas& dc, const LineSettings& pen) {
    // Sets the layer pen only when the object's pen differs from it; otherwise the pen already
    // selected is kept.
    if (!(pen == kLayerPen)) dc.SetPen(kLayerPen.nStyle, kLayerPen.nWidth, kRed);
}

void HandleSquares(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) {
    for (const BarPoint& handle : line.m_arrHandle) {
        const Point p = g.toPoint(handle);
        // Drawn with whatever pen and brush are selected at the time.
        dc.Rectangle(p.x - 3, p.y - 3, p.x + 3, p.y + 3);
    }
}

void SelectedSquares(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) {
    if (!line.m_bSelected) return;
    dc.SetPen(kPenSolid, 1, kRed);
    HandleSquares(dc, line, g);
}

void Label(Canvas& dc, int x, int y, const std::string& text) {
    Text(dc, x, y, kWhite, text);
}

void Text(Canvas& dc, int x, int y, Color color, const std::string& text) {
    dc.SetTextColor(color);
    dc.SetBkOpaque(false);
    dc.TextOut(x, y, text);
}

void Ray(Canvas& dc, const Point& a, const Point& b, const CLinePainter::Geometry& g) {
    dc.MoveTo(a.x, a.y);
    if (b.x == a.x) {
        dc.LineTo(a.x, b.y > a.y ? g.priceHeight : 0);
        return;
    }
    // Example: a (100, 200) and b (200, 150) run right to xe = width - kRayEndGap, with y falling
    // half a pixel for each pixel from 200.
    const int xe = b.x > a.x ? g.width - CLinePainter::kRayEndGap : 0;
    const double ye =
        a.y + static_cast<double>(b.y - a.y) / (b.x - a.x) * (static_cast<double>(xe) - a.x);
    dc.LineTo(xe, TruncToInt(ye));
}

void Box(Canvas& dc, const Point& a, const Point& b) {
    dc.SetNullBrush();
    dc.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                 std::max(a.y, b.y) + 1);
}

Rect Span(const Point& a, const Point& b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
}

}  // namespace tool_painting
