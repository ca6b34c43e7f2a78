#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "chart/Kbar.h"
#include "chart/types/ChartTypeTable.h"
#include "chart/types/HeikinAshiChart.h"
#include "chart/types/RenkoChart.h"
#include "platform/RecordingCanvas.h"
#include "window/Commands.h"

namespace {

BarRecord Bar(std::int32_t time, double open, double high, double low, double close) {
    BarRecord b;
    b.time = time;
    b.open = open;
    b.high = high;
    b.low = low;
    b.close = close;
    return b;
}

BarRecord Minute(std::int32_t time, double close) {
    return Bar(time, close, close, close, close);
}

// Every type of the table can be chosen, named, pictured and painted: its
// number and command are its own, the toolbar has its button, and what it
// builds from a rising and a falling bar it paints within their slots.
TEST(ChartTypes, EveryTypeHasANumberACommandANameAnIconAndAPainter) {
    const std::vector<BarRecord> bars = {Bar(0, 1.1000, 1.1050, 1.0990, 1.1040),
                                         Bar(60, 1.1040, 1.1045, 1.0950, 1.0960)};
    std::vector<BarRecord> minutes;
    for (int i = 0; i < 40; ++i) minutes.push_back(Minute(i * 60, 1.1000 + 0.0005 * (i % 20)));
    std::set<int> numbers, commands;
    std::vector<int> toolbar;
    for (const ToolbarButton& b : kToolbarButtons) toolbar.push_back(b.id);
    ASSERT_GE(ChartTypes().size(), 5u);
    for (const CChartType* type : ChartTypes()) {
        SCOPED_TRACE(type->Number());
        EXPECT_TRUE(numbers.insert(type->Number()).second);
        EXPECT_TRUE(commands.insert(type->Command()).second);
        EXPECT_EQ(FindChartType(type->Number()), type);
        EXPECT_EQ(ChartTypeOfCommand(type->Command()), type->Number());
        EXPECT_EQ(std::count(toolbar.begin(), toolbar.end(), type->Command()), 1);
        EXPECT_NE(std::string(type->Name()), "");
        EXPECT_NE(std::string(type->Icon()), "");

        const std::vector<BarRecord> shown = type->Build({bars, minutes, 0.0001, 5});
        ASSERT_FALSE(shown.empty());
        RecordingCanvas canvas;
        CChartType::Style style{
            10, 8, RGB(0, 255, 0), RGB(0, 0, 0), RGB(255, 255, 255), [](double price) {
                return static_cast<int>((1.2 - price) * 1e4);
            }};
        type->Paint(canvas, shown, style);
        ASSERT_FALSE(canvas.CallsStartingWith("SetPen").empty());
        EXPECT_FALSE(canvas.CallsStartingWith("LineTo").empty() &&
                     canvas.CallsStartingWith("Rectangle").empty());
        // Every stroke lies in the slots of the bars drawn.
        for (const std::string& call : canvas.Calls()) {
            int x = -1;
            if (std::sscanf(call.c_str(), "LineTo %d", &x) == 1 ||
                std::sscanf(call.c_str(), "Rectangle %d", &x) == 1) {
                EXPECT_GE(x, 0) << call;
                EXPECT_LE(x, static_cast<int>(shown.size()) * 10) << call;
            }
        }
    }
    // The classic three keep their numbers and their commands, the candles
    // without a tooltip; an unknown number is candlesticks.
    EXPECT_EQ(ChartTypeOfCommand(ID_CHART_CANDLE), 16);
    EXPECT_EQ(ChartTypeOfCommand(ID_CHART_WESTERN), 17);
    EXPECT_EQ(ChartTypeOfCommand(ID_CHART_LINE), 18);
    EXPECT_EQ(FindChartType(16)->Tooltip(), nullptr);
    EXPECT_EQ(ChartTypeOrCandles(5).Number(), 16);
    EXPECT_EQ(ChartTypeOfCommand(ID_ZOOM_IN), -1);
}

// No code outside the table's files picks a chart type by its number.
TEST(ChartTypes, NoTypeNumberOutsideTheTable) {
    namespace fs = std::filesystem;
    const fs::path root = TARVELLO_SOURCE_DIR;
    // A number of a type beside a word for chart types on one line.
    const std::regex bare(R"((ChartType|charttype|chart type)[^\n]*\b(1[6-9]|20)\b|)"
                          R"(\b(1[6-9]|20)\b[^\n]*(ChartType|charttype))");
    std::vector<std::string> found;
    for (const char* folder : {"chart", "desk", "run", "window", "app", "cli", "trainer"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            if (entry.path().parent_path().filename() == "types") continue;
            std::ifstream in(entry.path());
            int n = 0;
            for (std::string line; std::getline(in, line);) {
                ++n;
                // The run file's record of which types its older versions knew.
                if (line.find("kLastClassicChartType = ") != std::string::npos) continue;
                if (std::regex_search(line, bare))
                    found.push_back(entry.path().string() + ":" + std::to_string(n) + ": " + line);
            }
        }
    }
    EXPECT_TRUE(found.empty()) << found.front();
}

// Hand-worked Heikin-Ashi candles: the close the mean of the bar, the open
// the middle of the candle before (the first: of its bar's open and close),
// high and low widened by them where the bar's own do not reach.
TEST(ChartTypes, HeikinAshiCandles) {
    const std::vector<BarRecord> bars = {
        Bar(100, 10, 14, 8, 12),     Bar(200, 12, 13, 11, 13),
        Bar(300, 13, 13, 10, 10),    Bar(400, 10, 10.5, 9, 9),  // opens above its high
        Bar(500, 12, 14, 11.75, 14),                            // opens below its low
    };
    struct Want {
        double open, high, low, close;
    } want[] = {
        {11, 14, 8, 11},
        {11, 13, 11, 12.25},
        {11.625, 13, 10, 11.5},
        {11.5625, 11.5625, 9, 9.625},
        {10.59375, 14, 10.59375, 12.9375},
    };
    const std::vector<BarRecord> candles = CHeikinAshiChart::Candles(bars);
    ASSERT_EQ(candles.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(candles[i].time, bars[i].time);
        EXPECT_DOUBLE_EQ(candles[i].open, want[i].open);
        EXPECT_DOUBLE_EQ(candles[i].high, want[i].high);
        EXPECT_DOUBLE_EQ(candles[i].low, want[i].low);
        EXPECT_DOUBLE_EQ(candles[i].close, want[i].close);
    }
}

// Hand-worked Renko bricks of 10 pips: the first counts from the first close
// put down to a whole box (1.1000); one close may add several bricks; a
// pull-back of one box adds none, a turn needs two.
TEST(ChartTypes, RenkoBricks) {
    struct Case {
        const char* name;
        double point;
        int box;
        std::vector<double> closes;
        // time (the minute's number), open, close
        std::vector<std::tuple<int, double, double>> bricks;
    } cases[] = {
        {"up, turn down, turn up",
         0.0001,
         10,
         {1.10037, 1.10105, 1.10150, 1.10342, 1.10215, 1.10100, 1.10290, 1.10300},
         {{1, 1.1000, 1.1010},
          {3, 1.1010, 1.1020},
          {3, 1.1020, 1.1030},
          {5, 1.1020, 1.1010},
          {7, 1.1020, 1.1030}}},
        {"down first, then two boxes up",
         0.0001,
         10,
         {1.2000, 1.1989, 1.1995, 1.2009, 1.2010},
         {{1, 1.2000, 1.1990}, {4, 1.2000, 1.2010}}},
        {"a yen pair in its point",
         0.01,
         20,
         {150.013, 150.214, 149.795},
         {{1, 150.00, 150.20}, {2, 150.00, 149.80}}},
        {"no move of a box", 0.0001, 10, {1.1001, 1.1009, 1.0991}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BarRecord> minutes;
        for (std::size_t i = 0; i < c.closes.size(); ++i)
            minutes.push_back(Minute(static_cast<std::int32_t>(i * 60), c.closes[i]));
        const std::vector<BarRecord> bricks = CRenkoChart::Bricks(minutes, c.point, c.box);
        ASSERT_EQ(bricks.size(), c.bricks.size());
        for (std::size_t i = 0; i < bricks.size(); ++i) {
            const auto& [minute, open, close] = c.bricks[i];
            EXPECT_EQ(bricks[i].time, minute * 60) << i;
            EXPECT_DOUBLE_EQ(bricks[i].open, open) << i;
            EXPECT_DOUBLE_EQ(bricks[i].close, close) << i;
            EXPECT_DOUBLE_EQ(bricks[i].high, std::max(open, close)) << i;
            EXPECT_DOUBLE_EQ(bricks[i].low, std::min(open, close)) << i;
        }
    }
}

// A chart of bricks draws only the bricks its minutes make, the newest as
// many as it has slots for, and keeps the current price in its range.
TEST(ChartTypes, ABrickChartDrawsTheBricksOfItsMinutes) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 0, 0, 600, 400);
    chart.SetVisibleCount(3);
    chart.SetPricePoint(0.0001);
    chart.AddBar(Bar(0, 1.1000, 1.1060, 1.0990, 1.1045));
    chart.SetChartType(CRenkoChart::kNumber);
    chart.SetBoxPoints(10);
    EXPECT_TRUE(chart.ShownBars().empty());  // until its minutes come
    std::vector<BarRecord> minutes;
    for (double close : {1.1000, 1.1010, 1.1020, 1.1030, 1.1040, 1.1045})
        minutes.push_back(Minute(static_cast<std::int32_t>(minutes.size() * 60), close));
    chart.SetMinutes(minutes);
    ASSERT_EQ(chart.ShownBars().size(), 3u);  // four bricks, three slots
    EXPECT_DOUBLE_EQ(chart.ShownBars().front().open, 1.1010);
    EXPECT_DOUBLE_EQ(chart.ShownBars().back().close, 1.1040);
    EXPECT_DOUBLE_EQ(chart.m_fMinPrice, 1.1010);
    EXPECT_DOUBLE_EQ(chart.m_fMaxPrice, 1.1045);  // the close above the last brick
    RecordingCanvas canvas;
    chart.DrawBars(canvas);
    EXPECT_EQ(canvas.CallsStartingWith("Rectangle").size(), 3u);
    EXPECT_TRUE(canvas.CallsStartingWith("LineTo").empty());

    // Another box size or type drops the bricks of the one before.
    chart.SetBoxPoints(20);
    EXPECT_TRUE(chart.ShownBars().empty());
    chart.SetChartType(CHeikinAshiChart::kNumber);
    EXPECT_EQ(chart.ShownBars().size(), 1u);
}

}  // namespace
