/*
 * Shapes, hit tests and labels a position of three anchors: the entry, the stop, and the target,
 * which is kept on the stop's bar. FollowPointer takes the stop from the pointer and puts the
 * target on the far side of the entry, twice as far away. KeepShape keeps the stop and the target
 * on one bar while either is dragged. Paint fills both zones and writes the text made by RiskText
 * and RewardText.
 */
#include "chart/tools/PositionTool.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/tools/ToolGeometry.h"
#include "chart/tools/ToolPainting.h"
#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

constexpr Color kRiskFill = RGB(90, 20, 20);
constexpr Color kRewardFill = RGB(20, 80, 30);
constexpr Color kTextColor = RGB(255, 255, 255);
// Money a point is worth at one lot.
constexpr double kMoneyPerPointLot = 10.0;

// The difference in points, to the nearest point.
int Points(double from, double to, double point) {
    // A point that is not positive, or is NaN, falls back to PointOfLevel of the starting price.
    if (!(point > 0.0)) point = PointOfLevel(from);
    // E.g. from 1.10000 to 1.09800 with a point of 0.0001 gives -20; lround rounds halves away
    // from zero.
    return static_cast<int>(std::lround((to - from) / point));
}

}  // namespace

void CPositionTool::FollowPointer(CLine& line, const BarPoint& pt, double point) const {
    std::vector<BarPoint> a;
    line.GetAnchors(a);
    if (a.empty()) a.push_back(pt);
    a.resize(3);
    if (!(point > 0.0)) point = PointOfLevel(a[0].fValue);
    // A click without a drag gives it 20 points and 20 bars.
    BarPoint stop = pt;
    if (PointsOf(stop.fValue, point) == PointsOf(a[0].fValue, point))
        stop = {a[0].nIndex + 20, AddPoints(a[0].fValue, -20, point)};
    // Drawn straight up or down: its zones still get 20 bars of width.
    if (stop.nIndex == a[0].nIndex) stop.nIndex = a[0].nIndex + 20;
    a[1] = stop;
    // The target mirrors the stop at twice the distance: entry 1.1000 and stop 1.0980 give 1.1000
    // + 2 × 0.0020 = 1.1040, so the ratio starts at 1:2.
    a[2] = {stop.nIndex, a[0].fValue + 2 * (a[0].fValue - stop.fValue)};
    line.SetAnchors(a);
}

void CPositionTool::KeepShape(std::vector<BarPoint>& a, int k) const {
    // Dragging the stop (1) moves the target's bar to it, and dragging the target (2) moves the
    // stop's bar; the entry (0) moves alone.
    if (k > 0 && a.size() == 3) a[k == 1 ? 2 : 1].nIndex = a[static_cast<std::size_t>(k)].nIndex;
}

int CPositionTool::HitTest(const CLine& line, const BarPoint& pos) const {
    const std::vector<BarPoint>& a = line.m_arrAnchor;
    const BarPoint low{a[0].nIndex, std::min(a[1].fValue, a[2].fValue)};
    // The box runs from the entry's bar to the stop's bar, and from the lower to the higher of the
    // stop and target prices.
    const BarPoint high{a[1].nIndex, std::max(a[1].fValue, a[2].fValue)};
    return tool_geometry::InBox(pos, low, high, 1.0);
}

std::string CPositionTool::RiskText(const CLine& position, double lots, double point) {
    const int risk =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[1].fValue, point));
    return FormatString(Tr("ShapePainter", "止损 %d 点 %.2f").c_str(), risk,
                        risk * kMoneyPerPointLot * lots);
}

std::string CPositionTool::RewardText(const CLine& position, double lots, double point) {
    const int risk =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[1].fValue, point));
    const int reward =
        std::abs(Points(position.m_arrAnchor[0].fValue, position.m_arrAnchor[2].fValue, point));
    const std::string ratio =
        risk > 0 ? FormatString("1:%.2f", static_cast<double>(reward) / risk) : std::string("-");
    return FormatString(Tr("ShapePainter", "目标 %d 点 %.2f  %s").c_str(), reward,
                        reward * kMoneyPerPointLot * lots, ratio.c_str());
}

void CPositionTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    using tool_painting::Text;
    const LineSettings& pen = line.GetSettings();
    const std::vector<BarPoint>& a = line.m_arrAnchor;
    const Point p0 = g.toPoint(a[0]);
    const Point stop = g.toPoint(a[1]);
    const Point target = g.toPoint({a[1].nIndex, a[2].fValue});
    dc.FillSolidRect(tool_painting::Span(p0, stop), kRiskFill);
    dc.FillSolidRect(tool_painting::Span(p0, target), kRewardFill);
    dc.SetPen(pen.nStyle, pen.nWidth, pen.clrLine);
    tool_painting::Box(dc, {p0.x, stop.y}, target);
    dc.MoveTo(std::min(p0.x, stop.x), p0.y);
    dc.LineTo(std::max(p0.x, stop.x), p0.y);
    // Without a lotsOf callback the lots show as 0 and every amount as 0.00.
    const double lots = g.lotsOf ? g.lotsOf(line) : 0.0;
    const int left = std::min(p0.x, stop.x) + 2;
    const bool below = stop.y > p0.y;  // a long position: the stop below
    Text(dc, left, below ? stop.y - 14 : stop.y + 1, kTextColor, RiskText(line, lots, g.point));
    Text(dc, left, below ? target.y + 1 : target.y - 14, kTextColor,
         RewardText(line, lots, g.point));
    Text(dc, left, p0.y + (below ? -14 : 1), kTextColor,
         line.IsLong() ? FormatString(Tr("ShapePainter", "多 %.1f 手").c_str(), lots)
                       : FormatString(Tr("ShapePainter", "空 %.1f 手").c_str(), lots));
    tool_painting::SelectedSquares(dc, line, g);
}
