/*
 * Draws rectangles, text notes, channels, price ranges and positions, and builds the texts shown
 * on ranges and positions. Draw switches on the shape's line type, maps anchors to pixels with
 * Geometry::toPoint, and uses the local helpers Box, Span, Ray and Text. The text builders count
 * distances through Points and value them at 10 money per point per lot.
 */
#include "chart/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Numeric.h"
#include "platform/Translate.h"

namespace shape_painter {

namespace {

constexpr Color kRiskFill = RGB(90, 20, 20);
constexpr Color kRewardFill = RGB(20, 80, 30);
constexpr Color kTextColor = RGB(255, 255, 255);
// Money a point is worth at one lot.
constexpr double kMoneyPerPointLot = 10.0;

// The difference in points, to the nearest point.
int Points(double from, double to, double point) {
    // Without a positive point (this also catches NaN), the point of the starting price's level is
    // used.
    if (!(point > 0.0)) point = PointOfLevel(from);
    // Example: from 1.10000 to 1.10123 with a point of 0.00001 gives 123.
    return static_cast<int>(std::lround((to - from) / point));
}

void Text(Canvas& dc, int x, int y, Color color, const std::string& text) {
    dc.SetTextColor(color);
    dc.SetBkOpaque(false);
    dc.TextOut(x, y, text);
}

// The line through a and b drawn from a to the chart's edge on b's side.
void Ray(Canvas& dc, const Point& a, const Point& b, const CLinePainter::Geometry& g) {
    dc.MoveTo(a.x, a.y);
    // A vertical line has no slope, so it runs straight to the bottom of the price area or to the
    // top.
    if (b.x == a.x) {
        dc.LineTo(a.x, b.y > a.y ? g.priceHeight : 0);
        return;
    }
    const int xe = b.x > a.x ? g.width - CLinePainter::kRayEndGap : 0;
    // Example: a = (100, 200) and b = (50, 180) give xe = 0 and a slope of 0.4, so ye = 200 + 0.4
    // × (0 − 100) = 160.
    const double ye =
        a.y + static_cast<double>(b.y - a.y) / (b.x - a.x) * (static_cast<double>(xe) - a.x);
    dc.LineTo(xe, TruncToInt(ye));
}

void Box(Canvas& dc, const Point& a, const Point& b) {
    // The null brush leaves the inside unpainted, so the position's fills drawn before the outline
    // stay visible.
    dc.SetNullBrush();
    // The min/max calls accept corners in any order, and the far edge lies one past the larger
    // coordinate.
    dc.Rectangle(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                 std::max(a.y, b.y) + 1);
}

Rect Span(const Point& a, const Point& b) {
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1,
                std::max(a.y, b.y) + 1};
}

}  // namespace

std::string RangeText(const CLine& range, double point) {
    const BarPoint& a0 = range.m_arrAnchor[0];
    const BarPoint& a1 = range.m_arrAnchor[1];
    const int points = Points(a0.fValue, a1.fValue, point);
    // A zero start price would divide by zero, so its per cent is shown as 0.
    const double percent = a0.fValue != 0.0 ? (a1.fValue - a0.fValue) / a0.fValue * 100.0 : 0.0;
    // Widening to long long keeps the subtraction from overflowing, and llabs counts the bars
    // whichever way the range was drawn.
    const long long bars = std::llabs(static_cast<long long>(a1.nIndex) - a0.nIndex);
    return FormatString(Tr("ShapePainter", "%+d 点  %+.2f%%  %lld 根").c_str(), points, percent,
                        bars);
}

std::string RiskText(const CLine& position, double lots, double point) {
    // Risk runs from anchor 0 (entry) to anchor 1 (stop), taken as an absolute value for long and
    // short alike. For example, 30 points at 0.1 lot is 30 × 10 × 0.1 = 30.00.
    const int risk =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[1].fValue, point));
    return FormatString(Tr("ShapePainter", "止损 %d 点 %.2f").c_str(), risk,
                        risk * kMoneyPerPointLot * lots);
}

std::string RewardText(const CLine& position, double lots, double point) {
    const int risk =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[1].fValue, point));
    const int reward =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[2].fValue, point));
    const std::string ratio =
        risk > 0 ? FormatString("1:%.2f", static_cast<double>(reward) / risk) : std::string("-");
    return FormatString(Tr("ShapePainter", "目标 %d 点 %.2f  %s").c_str(), reward,
                        reward * kMoneyPerPointLot * lots, ratio.c_str());
}

void Draw(Canvas& dc, const CLine& shape, const CLinePainter::Geometry& g) {
    const LineSettings& pen = shape.GetSettings();
    const std::vector<BarPoint>& a = shape.m_arrAnchor;
    // Rectangles and ranges read anchors 0 and 1; channels and positions also read anchor 2.
    const Point p0 = g.toPoint(a[0]);
    switch (shape.m_nLineType) {
        case kLineRectangle:
            Box(dc, p0, g.toPoint(a[1]));
            break;
        case kLineText:
            // An empty note is drawn as an ellipsis so it stays visible. The text sits 13 pixels
            // above its anchor.
            Text(dc, p0.x, p0.y - 13, pen.clrLine, shape.m_strText.empty() ? "…" : shape.m_strText);
            break;
        case kLineChannel: {
            const Point p1 = g.toPoint(a[1]);
            // The second ray is the base line moved by anchor 2's distance from it at anchor 2's
            // bar.
            const double shift = a[2].fValue - shape.ValueOnLine(a[2].nIndex);
            Ray(dc, p0, p1, g);
            Ray(dc, g.toPoint({a[0].nIndex, a[0].fValue + shift}),
                g.toPoint({a[1].nIndex, a[1].fValue + shift}), g);
            break;
        }
        case kLineRange: {
            const Point p1 = g.toPoint(a[1]);
            Box(dc, p0, p1);
            dc.MoveTo(p0.x, p0.y);
            dc.LineTo(p1.x, p1.y);
            // The range's text sits 15 pixels above the box's upper edge.
            Text(dc, std::min(p0.x, p1.x) + 2, std::min(p0.y, p1.y) - 15, pen.clrLine,
                 RangeText(shape, g.point));
            break;
        }
        case kLinePosition: {
            const Point stop = g.toPoint(a[1]);
            // The target takes anchor 1's bar with anchor 2's price, so both zones span the same
            // bars.
            const Point target = g.toPoint({a[1].nIndex, a[2].fValue});
            // Both fills come before the pen's outline, so the outline is drawn over them.
            dc.FillSolidRect(Span(p0, stop), kRiskFill);
            dc.FillSolidRect(Span(p0, target), kRewardFill);
            dc.SetPen(pen.nStyle, pen.nWidth, pen.clrLine);
            Box(dc, {p0.x, stop.y}, target);
            dc.MoveTo(std::min(p0.x, stop.x), p0.y);
            dc.LineTo(std::max(p0.x, stop.x), p0.y);
            // Without a lotsOf callback the lots are 0, and so is the money shown.
            const double lots = g.lotsOf ? g.lotsOf(shape) : 0.0;
            const int left = std::min(p0.x, stop.x) + 2;
            const bool below = stop.y > p0.y;  // a long position: the stop below
            // Each text is placed inside its own zone: 14 pixels above an edge that lies lower on
            // screen, 1 pixel below one that lies higher.
            Text(dc, left, below ? stop.y - 14 : stop.y + 1, kTextColor,
                 RiskText(shape, lots, g.point));
            Text(dc, left, below ? target.y + 1 : target.y - 14, kTextColor,
                 RewardText(shape, lots, g.point));
            Text(dc, left, p0.y + (below ? -14 : 1), kTextColor,
                 shape.IsLong() ? FormatString(Tr("ShapePainter", "多 %.1f 手").c_str(), lots)
                                : FormatString(Tr("ShapePainter", "空 %.1f 手").c_str(), lots));
            break;
        }
        // Any other line type draws nothing here.
        default:
            break;
    }
}

}  // namespace shape_painter
