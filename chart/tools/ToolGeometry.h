#pragma once

#include <cstdint>

#include "indicators/BarPoint.h"

// The arithmetic the drawing tools share on chart positions: distances and
// hits (bars and price points count as the same unit) and moves.
namespace tool_geometry {

double Distance(std::int32_t barA, double pointsA, std::int32_t barB, double pointsB);
// Whether `pos` lies on the segment from a0 to a1, or with `ray` also on
// the ray beyond a1.
bool OnLine(const BarPoint& pos, const BarPoint& a0, const BarPoint& a1, bool ray);
// Whether `pos` lies in the box the two corners span, or within `margin`
// bars or points of it.
bool InBox(const BarPoint& pos, const BarPoint& c0, const BarPoint& c1, double margin);
// Wraps like the bar indices' unsigned arithmetic instead of overflowing.
std::int32_t AddBars(std::int32_t bar, std::int32_t delta);
void Shift(BarPoint& point, std::int32_t dBar, double dPrice);

}  // namespace tool_geometry
