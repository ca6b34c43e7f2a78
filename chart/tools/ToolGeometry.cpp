/*
 * Chart-position arithmetic for the drawing tools, with prices turned into points by PriceToPoints
 * so that one bar and one point weigh the same: Distance is the straight-line measure OnLine
 * builds on, InBox tests boxes, and AddBars and Shift move positions with wrapping bar arithmetic.
 */
#include "chart/tools/ToolGeometry.h"

#include <algorithm>
#include <cmath>

#include "trade/Order.h"

namespace tool_geometry {

double Distance(std::int32_t barA, double pointsA, std::int32_t barB, double pointsB) {
    // Subtracting in 64 bits keeps the bar difference from overflowing.
    const double db = static_cast<double>(static_cast<std::int64_t>(barA) - barB);
    const double dp = pointsA - pointsB;
    return std::sqrt(db * db + dp * dp);
}

bool OnLine(const BarPoint& pos, const BarPoint& a0, const BarPoint& a1, bool ray) {
    const double p0 = PriceToPoints(a0.fValue), p1 = PriceToPoints(a1.fValue),
                 pm = PriceToPoints(pos.fValue);
    const double d01 = Distance(a0.nIndex, p0, a1.nIndex, p1);
    const double d0 = Distance(a0.nIndex, p0, pos.nIndex, pm);
    const double d1 = Distance(a1.nIndex, p1, pos.nIndex, pm);
    // Bar indices compare as unsigned 32-bit numbers.
    const auto b0 = static_cast<std::uint32_t>(a0.nIndex);
    const auto b1 = static_cast<std::uint32_t>(a1.nIndex);
    const auto bm = static_cast<std::uint32_t>(pos.nIndex);
    // Between the anchors' bars a hit is where the path through pos is less than one unit longer
    // than the segment; e.g. a0 (0, 0), a1 (10, 10) and pos (5, 5) give d0 + d1 = d01.
    if (std::min(b0, b1) <= bm && bm <= std::max(b0, b1)) return d01 + 1.0 > d0 + d1;
    // Beyond anchor 1, where the ray continues.
    if (ray && ((b1 >= b0 && bm > b1) || (b0 >= b1 && bm < b1))) return d0 + 3.0 > d01 + d1;
    return false;
}

bool InBox(const BarPoint& pos, const BarPoint& c0, const BarPoint& c1, double margin) {
    const double b = pos.nIndex, p = PriceToPoints(pos.fValue);
    const double bLow = std::min(c0.nIndex, c1.nIndex), bHigh = std::max(c0.nIndex, c1.nIndex);
    const double pLow = std::min(PriceToPoints(c0.fValue), PriceToPoints(c1.fValue));
    const double pHigh = std::max(PriceToPoints(c0.fValue), PriceToPoints(c1.fValue));
    return b >= bLow - margin && b <= bHigh + margin && p >= pLow - margin && p <= pHigh + margin;
}

std::int32_t AddBars(std::int32_t bar, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bar) +
                                     static_cast<std::uint32_t>(delta));
}

void Shift(BarPoint& point, std::int32_t dBar, double dPrice) {
    point.nIndex = AddBars(point.nIndex, dBar);
    point.fValue += dPrice;
}

}  // namespace tool_geometry
