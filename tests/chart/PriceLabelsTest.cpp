#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "chart/Kbar.h"
#include "chart/PriceLabels.h"
#include "platform/RecordingCanvas.h"

namespace {

// One bar from 100 to 500 on a price area of 400 pixels: one pixel a price
// unit, so price c lies at y = 500 - c. The grid's lines lie 40 apart.
CKbar ChartClosingAt(double close) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 0, 0, 750, 400);
    BarRecord bar;
    bar.open = 300;
    bar.low = 100;
    bar.high = 500;
    bar.close = close;
    chart.AddBar(bar);
    return chart;
}

struct Label {
    int x = 0, y = 0;
    std::string text;
};

std::vector<Label> Texts(const RecordingCanvas& canvas) {
    std::vector<Label> out;
    for (const auto& call : canvas.CallsStartingWith("TextOut")) {
        Label l;
        int n = 0;
        if (std::sscanf(call.c_str(), "TextOut %d %d %n", &l.x, &l.y, &n) < 2) continue;
        l.text = call.substr(n);
        out.push_back(l);
    }
    return out;
}

TEST(PriceLabels, GridLabelUnderTheCurrentPriceIsLeftOut) {
    // Grid line 5 lies at y 200 with the label "300.000" at 187; labels are
    // 12 pixels high on the recording canvas.
    struct Case {
        double close;
        bool gridLabelShown;
    } cases[] = {{300, false}, {289, false}, {311, false}, {288, true}, {312, true}};
    for (const auto& c : cases) {
        CKbar chart = ChartClosingAt(c.close);
        RecordingCanvas canvas;
        chart.DrawImage(canvas);
        const int yCurrent = chart.PriceToY(c.close) - 13;
        int current = 0, grid = 0;
        bool fifth = false;
        for (const Label& l : Texts(canvas)) {
            if (l.x != 750 - 2 - 60) continue;
            if (l.y == yCurrent && l.text == CKbar::PriceText(c.close) && current == 0) {
                ++current;
                continue;
            }
            ++grid;
            fifth |= l.y == 187 && l.text == "300.000";
            // No grid label that is drawn shares a row with the current one.
            EXPECT_GE(std::abs(l.y - yCurrent), 12) << c.close << ": " << l.y;
        }
        EXPECT_EQ(current, 1) << c.close;
        EXPECT_EQ(fifth, c.gridLabelShown) << c.close;
        EXPECT_EQ(grid, c.gridLabelShown ? 11 : 10) << c.close;
    }
}

TEST(PriceLabels, OrderLabelsAtOneHeightStack) {
    CKbar chart = ChartClosingAt(250);
    COrder book;
    chart.SetBook(&book);
    // Two at 300 (y 200), one 5 pixels higher, one far below.
    for (double price : {300.0, 300.0, 305.0, 200.0}) {
        OrderRecord order;
        order.nDirection = 1;
        order.fOrderSize = 1;
        order.fOpenPrice = price;
        book.AddOpenOrder(order);
    }
    RecordingCanvas canvas;
    chart.DrawImage(canvas);
    std::vector<Label> labels;
    for (const Label& l : Texts(canvas))
        if (l.x == 10) labels.push_back(l);
    ASSERT_EQ(labels.size(), 4u);
    // The highest keeps its place above its line, the others go below it in
    // turn; the one alone keeps its place.
    EXPECT_EQ(labels[0].y, 194);
    EXPECT_EQ(labels[1].y, 206);
    EXPECT_EQ(labels[2].y, 182);
    EXPECT_EQ(labels[3].y, 287);
    EXPECT_EQ(labels[0].text, "300.000");
    EXPECT_EQ(labels[2].text, "305.000");

    // An indicator's caption at the top left leaves an order's label by its
    // line, and stands clear of it.
    CKbar top = ChartClosingAt(250);
    CIndicate ma;
    ma.m_nType = kIndicateMA;
    ma.m_arrParam = {12};
    ma.m_arrColor = {RGB(255, 255, 0)};
    ma.m_arrLine[0].push_back(BarPoint{0, 300.0});
    top.AddIndicate(ma);
    OrderRecord order;
    order.nDirection = -1;
    order.fOrderSize = 1;
    order.fOpenPrice = 470;  // y 30, its label at 17 on the caption's row 20 to 32
    COrder topBook;
    topBook.AddOpenOrder(order);
    top.SetBook(&topBook);
    RecordingCanvas withCaption;
    top.DrawImage(withCaption);
    const auto texts = Texts(withCaption);
    const auto at = [&](const std::string& text) {
        return std::find_if(texts.begin(), texts.end(), [&](const Label& l) {
            return l.text == text && l.y != 19 && l.y != 21;
        });
    };
    ASSERT_NE(at("470.000"), texts.end());
    ASSERT_NE(at("MA(12)"), texts.end());
    EXPECT_EQ(at("470.000")->x, 10);
    EXPECT_EQ(at("470.000")->y, 17);
    EXPECT_EQ(at("MA(12)")->y, 20);
    EXPECT_GE(at("MA(12)")->x, 10 + 7 * 6);
}

TEST(PriceLabels, StackPutsLabelsAtOneHeightBelowEachOther) {
    // Labels 12 rows high.
    struct Case {
        std::vector<int> tops;
        std::vector<int> want;
    } cases[] = {
        {{}, {}},
        {{50, 10}, {50, 10}},               // apart: both where they ask
        {{10, 22}, {10, 22}},               // touching rows do not cover each other
        {{35, 35, 35}, {35, 47, 59}},       // one below the other, in drawing order
        {{40, 30, 45}, {42, 30, 54}},       // the higher one first, the others below it
        {{-20, 100, -15}, {-20, 100, -8}},  // above the image too
    };
    for (const auto& c : cases) EXPECT_EQ(CPriceLabels::Stack(c.tops, 12), c.want);
}

}  // namespace
