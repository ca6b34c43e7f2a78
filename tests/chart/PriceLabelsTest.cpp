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

// One bar from 100 to 500 on the price area above the time axis.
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
    // The grid lies at the multiples of 50 (about 48 pixels apart); the
    // line at 300 has the label "300.000"; labels are 12 pixels high on the
    // recording canvas.
    struct Case {
        double close;
        bool gridLabelShown;
    } cases[] = {{300, false}, {291, false}, {309, false}, {286, true}, {314, true}};
    for (const auto& c : cases) {
        CKbar chart = ChartClosingAt(c.close);
        RecordingCanvas canvas;
        chart.DrawImage(canvas);
        const int yCurrent = chart.PriceToY(c.close) - 13;
        int current = 0;
        bool shown = false;
        for (const Label& l : Texts(canvas)) {
            if (l.x != 750 - 2 - 60) continue;
            if (l.y == yCurrent && l.text == CKbar::PriceText(c.close) && current == 0) {
                ++current;
                continue;
            }
            shown |= l.y == chart.PriceToY(300) - 13 && l.text == "300.000";
            // No grid label that is drawn shares a row with the current one.
            EXPECT_GE(std::abs(l.y - yCurrent), 12) << c.close << ": " << l.y;
        }
        EXPECT_EQ(current, 1) << c.close;
        EXPECT_EQ(shown, c.gridLabelShown) << c.close;
    }
}

TEST(PriceLabels, GridAtRoundPricesWithLabelsApart) {
    struct Case {
        const char* name;
        double point;  // 0: none known
        double low, high, close;
        int decimals;
    } cases[] = {
        {"EURUSD", 0.0001, 1.14512, 1.15297, 1.14779, 5},
        {"USDJPY", 0.01, 155.213, 156.907, 156.004, 3},
        {"flat", 0.0001, 1.2345, 1.2345, 1.2345, 5},
        {"huge", 0.0001, 0.5, 150.0, 75.3, 5},
        {"no point", 0.0, 1.14512, 1.15297, 1.14779, 5},
    };
    for (const auto& c : cases) {
        CKbar chart;
        chart.SetChartArea(1000, 1000, 0, 0, 750, 400);
        chart.SetPricePoint(c.point);
        BarRecord bar;
        bar.open = bar.close = c.close;
        bar.low = c.low;
        bar.high = c.high;
        chart.AddBar(bar);
        RecordingCanvas canvas;
        chart.DrawImage(canvas);
        std::vector<double> values;
        std::vector<Rect> rects;
        const int yCurrent = chart.PriceToY(c.close) - 13;
        for (const Label& l : Texts(canvas)) {
            if (l.x != 750 - 2 - 60) continue;
            const Rect r{l.x, l.y, l.x + static_cast<int>(l.text.size()) * 6, l.y + 12};
            for (const Rect& other : rects)
                EXPECT_FALSE(CPriceLabels::Overlap(r, other)) << c.name << " " << l.text;
            rects.push_back(r);
            if (l.y == yCurrent && l.text == chart.PriceLabel(c.close)) continue;
            // The label's decimals are the pair's.
            const auto dot = l.text.find('.');
            ASSERT_NE(dot, std::string::npos) << c.name;
            EXPECT_EQ(static_cast<int>(l.text.size() - dot - 1), c.decimals) << c.name;
            values.push_back(std::atof(l.text.c_str()));
        }
        ASSERT_GE(values.size(), 2u) << c.name;
        std::sort(values.begin(), values.end());
        double step = values[1] - values[0];
        for (std::size_t i = 2; i < values.size(); ++i)
            step = std::min(step, values[i] - values[i - 1]);
        // 1, 2, 2.5 or 5 times a power of ten, and every value a multiple of it.
        const double mantissa = step / std::pow(10.0, std::floor(std::log10(step) + 1e-9));
        EXPECT_TRUE(std::fabs(mantissa - 1) < 1e-6 || std::fabs(mantissa - 2) < 1e-6 ||
                    std::fabs(mantissa - 2.5) < 1e-6 || std::fabs(mantissa - 5) < 1e-6)
            << c.name << " step " << step;
        for (double v : values) {
            const double n = v / step;
            EXPECT_NEAR(n, std::round(n), 1e-6) << c.name << " " << v;
        }
        // Lines about 40 to 80 pixels apart.
        const double pixels = step * chart.m_fScaleY;
        EXPECT_GE(pixels, 39.0) << c.name;
        EXPECT_LE(pixels, 81.0) << c.name;
    }
}

TEST(PriceLabels, GridLabelsGiveWayToOrderLabels) {
    // A chart so narrow that the orders' labels at the left reach the
    // grid's column: a grid label there is left out, the order's stays.
    CKbar chart;
    chart.SetChartArea(1000, 1000, 0, 0, 120, 400);
    BarRecord bar;
    bar.open = 300;
    bar.low = 100;
    bar.high = 500;
    bar.close = 120;
    chart.AddBar(bar);
    COrder book;
    OrderRecord order;
    order.nDirection = 1;
    order.fOrderSize = 1;
    order.fOpenPrice = 300;
    book.AddOpenOrder(order);
    chart.SetBook(&book);
    RecordingCanvas canvas;
    chart.DrawImage(canvas);
    std::vector<Rect> rects;
    bool orderShown = false;
    for (const Label& l : Texts(canvas)) {
        if (l.y < 0 || l.y > chart.m_nPriceHeight) continue;
        const Rect r{l.x, l.y, l.x + static_cast<int>(l.text.size()) * 6, l.y + 12};
        for (const Rect& other : rects) EXPECT_FALSE(CPriceLabels::Overlap(r, other)) << l.text;
        rects.push_back(r);
        orderShown |= l.x == 10 && l.text == "300.000";
    }
    EXPECT_TRUE(orderShown);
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
    EXPECT_EQ(labels[2].y, chart.PriceToY(305) - 13);
    EXPECT_EQ(labels[0].y, labels[2].y + 12);
    EXPECT_EQ(labels[1].y, labels[0].y + 12);
    EXPECT_EQ(labels[3].y, chart.PriceToY(200) - 13);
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
    EXPECT_EQ(at("470.000")->y, top.PriceToY(470) - 13);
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
