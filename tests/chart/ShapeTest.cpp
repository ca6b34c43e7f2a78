#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/Line.h"
#include "chart/tools/PositionTool.h"
#include "chart/tools/PriceRangeTool.h"
#include "data/Period.h"

namespace {

CLine Shape(int type, std::vector<BarPoint> anchors) {
    CLine line;
    line.SetLine(type, anchors, period::H1, 0);
    line.SetHandles(CLine::HandlesOf(type, anchors));
    return line;
}

}  // namespace

// Where each of the further objects is hit: inside or on a box, on a
// channel's ray or its parallel, beside a note's anchor.
TEST(ShapeTest, HitTests) {
    const CLine rect = Shape(kLineRectangle, {{10, 1.2000}, {20, 1.2050}});
    const CLine range = Shape(kLineRange, {{20, 1.2050}, {10, 1.2000}});
    const CLine note = Shape(kLineText, {{30, 1.2000}});
    // A ray rising a point a bar, its parallel 60 points below.
    const CLine channel = Shape(kLineChannel, {{0, 1.2000}, {10, 1.2010}, {5, 1.1945}});
    // A long position: entry 1.2000, stop 1.1980, target 1.2040 at bar 40.
    const CLine position = Shape(kLinePosition, {{30, 1.2000}, {40, 1.1980}, {40, 1.2040}});
    struct Case {
        const CLine* shape;
        BarPoint at;
        bool hit;
    } cases[] = {
        {&rect, {15, 1.2025}, true},      {&rect, {25, 1.2025}, false},
        {&rect, {15, 1.2060}, false},     {&range, {11, 1.2001}, true},
        {&note, {32, 1.2001}, true},      {&note, {40, 1.2000}, false},
        {&channel, {20, 1.2020}, true},  // the ray goes on
        {&channel, {3, 1.1943}, true},   // on the parallel
        {&channel, {5, 1.1975}, false},  // between them
        {&position, {35, 1.1990}, true},  {&position, {35, 1.2030}, true},
        {&position, {45, 1.2000}, false}, {&position, {35, 1.2050}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.shape->HitTest(c.at) == 1, c.hit)
            << c.shape->GetLineType() << " at " << c.at.nIndex << " " << c.at.fValue;
}

// A period switch moves every anchor into the new period's bars; the
// handles of the further objects are their anchors there.
TEST(ShapeTest, RescaledWithThePeriod) {
    std::vector<CLine> lines = {Shape(kLinePosition, {{40, 1.2}, {48, 1.19}, {48, 1.22}}),
                                Shape(kLineChannel, {{4, 1.2}, {8, 1.21}, {6, 1.19}})};
    RescaleLines(lines, period::H4);
    EXPECT_EQ(lines[0].m_arrAnchor[0].nIndex, 10);
    EXPECT_EQ(lines[0].m_arrAnchor[2].nIndex, 12);
    EXPECT_EQ(lines[1].m_arrAnchor[2].nIndex, 1);
    for (const CLine& line : lines) EXPECT_EQ(line.m_arrHandle, line.m_arrAnchor);
}

// What a range and a position show.
TEST(ShapeTest, RangeAndPositionTexts) {
    EXPECT_EQ(CPriceRangeTool::Text(Shape(kLineRange, {{10, 1.2000}, {55, 1.2120}}), 0.0001),
              "+120 点  +1.00%  45 根");
    // In the pair's point also across 100 (USDJPY).
    EXPECT_EQ(CPriceRangeTool::Text(Shape(kLineRange, {{10, 99.90}, {12, 100.10}}), 0.01),
              "+20 点  +0.20%  2 根");
    const CLine position = Shape(kLinePosition, {{30, 1.2000}, {40, 1.1970}, {40, 1.2060}});
    EXPECT_TRUE(position.IsLong());
    EXPECT_EQ(CPositionTool::RiskText(position, 0.5, 0.0001), "止损 30 点 150.00");
    EXPECT_EQ(CPositionTool::RewardText(position, 0.5, 0.0001), "目标 60 点 300.00  1:2.00");
}
