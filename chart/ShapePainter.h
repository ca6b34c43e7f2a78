#pragma once

#include <string>

#include "chart/LinePainter.h"

// The drawing objects after the four lines: rectangles, text notes,
// parallel channels, price ranges and positions (chart/LinePainter draws
// the lines and calls this for the rest).
namespace shape_painter {

void Draw(Canvas& dc, const CLine& shape, const CLinePainter::Geometry& g);

// What a price range shows: "+123 点  +1.12%  45 根" (the difference from
// anchor 0 to anchor 1 in points of `point` and per cent, and the bars
// between them). A point of 0 is that of anchor 0's price level.
std::string RangeText(const CLine& range, double point);

// What a position shows of its risk and its reward at `lots`: points and
// money, and the reward over the risk ("止损 30 点 30.00", "目标 60 点
// 60.00  1:2.00"); the ratio is "-" without a risk.
std::string RiskText(const CLine& position, double lots, double point);
std::string RewardText(const CLine& position, double lots, double point);

}  // namespace shape_painter
