#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "chart/ChartMouse.h"
#include "chart/Kbar.h"
#include "chart/LinePainter.h"
#include "chart/tools/DrawingToolTable.h"
#include "data/Period.h"
#include "platform/RecordingCanvas.h"
#include "window/Commands.h"

namespace {

// The table holds each type once, by the tool mode that draws it, each with
// a name and a command of its own.
TEST(DrawingTools, TheTableHoldsEveryTypeOnce) {
    ASSERT_EQ(DrawingTools().size(), static_cast<std::size_t>(kLineTypeCount));
    std::set<std::string> names;
    std::set<int> commands;
    for (int type = 0; type < kLineTypeCount; ++type) {
        const CDrawingTool* tool = DrawingTools()[static_cast<std::size_t>(type)];
        EXPECT_EQ(tool->Type(), type);
        EXPECT_EQ(FindDrawingTool(type), tool);
        EXPECT_TRUE(names.insert(tool->Name()).second) << tool->Name();
        EXPECT_TRUE(commands.insert(tool->Command()).second) << tool->Command();
        EXPECT_EQ(FindDrawingToolNamed(tool->Name()), tool);
        EXPECT_EQ(ToolOfCommand(tool->Command()), type);
    }
    EXPECT_EQ(ToolOfCommand(ID_TOOL_POINTER), kLineToolPointer);
    EXPECT_EQ(FindDrawingTool(kLineTypeCount), nullptr);
}

// Every tool draws its own object with the mouse: a press, a drag and a
// release (and a click for a channel's parallel) make one finished object
// of its type, the tool back to the pointer; it is hit at its first anchor
// and paints itself across the chart's width (rays and levels may leave
// it above or below).
TEST(DrawingTools, EachToolDrawsHitsAndPaintsItsObject) {
    CKbar chart;
    chart.SetVisibleCount(100);
    chart.SetChartArea(2000, 2000, 10, 100, 1200, 400);
    BarRecord low, high;
    low.open = low.close = low.low = 1.1;
    low.high = 1.2;
    high.open = high.close = high.high = 1.3;
    high.low = 1.2;
    chart.AddBar(low);
    chart.AddBar(high);
    chart.SetLastIndex(199);
    int mode = kLineToolPointer, down = 0, curLine = -1, curIndicator = -1;
    BarPoint drag;
    CChartMouse mouse(chart, {mode, down, drag, curLine, curIndicator});
    for (const CDrawingTool* tool : DrawingTools()) {
        SCOPED_TRACE(tool->Name());
        mode = tool->Type();
        mouse.LButtonDown(300, 300, period::H1);
        mouse.MouseMove(420, 220);
        mouse.LButtonUp(420, 220);
        if (mode != kLineToolPointer) mouse.LButtonDown(360, 340, period::H1);
        EXPECT_EQ(mode, kLineToolPointer);
        ASSERT_FALSE(chart.m_arrDrawing.empty());
        const CLine& line = chart.m_arrDrawing.back();
        EXPECT_EQ(line.GetLineType(), tool->Type());
        ASSERT_EQ(static_cast<int>(line.m_arrAnchor.size()), tool->AnchorsNeeded());
        // An object drawn by a drag gets its handles when it is finished.
        if (tool->DrawnByDrag()) {
            EXPECT_EQ(line.m_arrHandle, tool->Handles(line.m_arrAnchor));
        }
        EXPECT_EQ(line.HitTest(line.m_arrAnchor[0]), 1);

        RecordingCanvas canvas;
        CLinePainter::Geometry g{chart.m_nWidth,
                                 chart.m_nPriceHeight,
                                 chart.m_nRightMargin,
                                 [&chart](const BarPoint& pt) { return chart.BarPointToPoint(pt); },
                                 nullptr,
                                 0.0001};
        CLinePainter::Draw(canvas, {line}, g);
        int strokes = 0;
        for (const std::string& call : canvas.Calls()) {
            int x = 0, y = 0;
            if (std::sscanf(call.c_str(), "LineTo %d %d", &x, &y) == 2 ||
                std::sscanf(call.c_str(), "Rectangle %d %d", &x, &y) == 2 ||
                std::sscanf(call.c_str(), "TextOut %d %d", &x, &y) == 2) {
                ++strokes;
                EXPECT_TRUE(x >= 0 && x <= chart.m_nWidth) << call;
            }
        }
        EXPECT_GT(strokes, 0);
    }
    EXPECT_EQ(chart.m_arrDrawing.size(), DrawingTools().size());
}

}  // namespace
