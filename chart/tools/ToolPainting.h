#pragma once

#include <string>

#include "chart/Line.h"
#include "chart/LinePainter.h"
#include "platform/Canvas.h"

// What the drawing tools' painters share: the layer's red pen and white
// brush, handle squares, labels, rays and boxes, in chart pixels.
namespace tool_painting {

constexpr Color kRed = RGB(255, 0, 0);
constexpr Color kWhite = RGB(255, 255, 255);
// The layer's pen, which the handle squares keep whatever the object's.
constexpr LineSettings kLayerPen{kRed, kPenSolid, 1};

// The layer's pen again, when the object's is another.
void SquarePen(Canvas& dc, const LineSettings& pen);
// A 6 x 6 handle square around each handle point of `line`.
void HandleSquares(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g);
// The layer's red pen and the handle squares, for a selected object.
void SelectedSquares(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g);
// White text on the chart at (x, y).
void Label(Canvas& dc, int x, int y, const std::string& text);
void Text(Canvas& dc, int x, int y, Color color, const std::string& text);
// The line through a and b drawn from a to the chart's edge on b's side.
void Ray(Canvas& dc, const Point& a, const Point& b, const CLinePainter::Geometry& g);
// The outline of the box a and b span, inclusive.
void Box(Canvas& dc, const Point& a, const Point& b);
Rect Span(const Point& a, const Point& b);

}  // namespace tool_painting
