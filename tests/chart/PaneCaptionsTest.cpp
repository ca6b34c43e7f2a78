#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chart/IndicatePainter.h"
#include "chart/Kbar.h"
#include "chart/PaneCaptions.h"
#include "platform/RecordingCanvas.h"

namespace {

// An indicator with its lines ending at the given newest values; line k
// holds 40 points that swing between its value and `swing` below it.
CIndicate Make(int type, std::vector<int> params, std::vector<double> newest, double swing,
               int option = -1) {
    CIndicate ind;
    ind.m_nType = type;
    ind.m_bOwnPane = CIndicate::OwnPaneOf(type);
    ind.m_arrParam = std::move(params);
    if (option >= 0) ind.m_arrOption = {option};
    for (int k = 0; k < CIndicate::LineSettingCount(type); ++k)
        ind.m_arrColor.push_back(RGB(50 * k + 100, 200, 30 * k));
    for (std::size_t k = 0; k < newest.size(); ++k)
        for (int j = 0; j < 40; ++j)
            ind.m_arrLine[k].push_back(
                BarPoint{j, newest[k] - swing * (j == 39 ? 0 : 0.5 + 0.5 * std::sin(j * 0.5))});
    return ind;
}

struct Text {
    int x = 0, y = 0;
    Color color = 0;
    std::string text;
};

// The texts drawn in colour (a caption's black rim left out), in order.
std::vector<Text> InkTexts(const RecordingCanvas& canvas) {
    std::vector<Text> out;
    Color color = 0;
    for (const auto& call : canvas.Calls()) {
        unsigned c = 0;
        if (std::sscanf(call.c_str(), "SetTextColor 0x%x", &c) == 1) color = c;
        Text t;
        int n = 0;
        if (std::sscanf(call.c_str(), "TextOut %d %d %n", &t.x, &t.y, &n) < 2 || color == 0)
            continue;
        t.color = color;
        t.text = call.substr(n);
        out.push_back(t);
    }
    return out;
}

// The parts of the row at (x, y) joined by spaces, left to right.
std::string RowAt(const std::vector<Text>& texts, int x, int y) {
    std::vector<const Text*> row;
    for (const Text& t : texts)
        if (t.y == y && t.x >= x && t.x < x + 400 && t.color != CPaneCaptions::kScaleColor)
            row.push_back(&t);
    std::sort(row.begin(), row.end(), [](const Text* a, const Text* b) { return a->x < b->x; });
    std::string out;
    for (const Text* t : row) out += (out.empty() ? "" : " ") + t->text;
    return out;
}

class PaneCaptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // 600 x 500 at (10, 100): three panes of 100 rows under a price area of 200.
        m_chart.SetChartArea(1000, 1000, 10, 100, 600, 500);
        BarRecord bar;
        bar.open = bar.low = 1.2;
        bar.high = 1.3;
        bar.close = 1.25;
        m_chart.AddBar(bar);
    }
    std::vector<Text> Draw() {
        m_canvas.Clear();
        m_chart.DrawImage(m_canvas);
        return InkTexts(m_canvas);
    }
    Rect PaneOf(int k) { return CIndicatePainter::ScaleOf(m_chart.GetIndicate(k), {10, 100}).pane; }

    CKbar m_chart;
    RecordingCanvas m_canvas{800, 600};
};

TEST_F(PaneCaptionsTest, EachIndicatorSaysKindParametersAndNewestValues) {
    m_chart.AddIndicate(Make(kIndicateMA, {5}, {1.2345678}, 0.01, 1));
    CIndicate boll = Make(kIndicateBOLLIN, {20}, {1.25, 1.3, 1.2}, 0.01);
    boll.m_arrRealParam = {1.5};
    m_chart.AddIndicate(boll);
    m_chart.AddIndicate(Make(kIndicateRSI, {12, 50, 30, 70}, {45.234}, 30));
    m_chart.AddIndicate(Make(kIndicateKDJ, {9, 3, 3}, {45.234, 40.1, 55.49}, 30));
    m_chart.AddIndicate(Make(kIndicateMACD, {12, 26, 9}, {0.00012, -0.0001, 0.00044}, 0.0005, 1));
    m_chart.AddIndicate(Make(kIndicateMAX, {12}, {}, 0));  // nothing computed yet
    const auto texts = Draw();

    // The over-price kinds one row each from y 20, 13 rows apart, right of
    // the order labels' column (x 10, seven characters).
    const int left = 10 + 7 * 6 + 2 * CPaneCaptions::kGap;
    EXPECT_EQ(RowAt(texts, left, 20), "MA(5,EMA) 1.23456");
    EXPECT_EQ(RowAt(texts, left, 33), "BOLLIN(20,1.5) UPPER 1.30000 MID 1.25000 LOWER 1.20000");
    EXPECT_EQ(RowAt(texts, left, 46), "MAX(12)");
    // The own panes at their top left; the first listed lies lowest.
    const struct {
        int k;
        const char* row;
    } panes[] = {{2, "RSI(12) 45.23"},
                 {3, "KDJ(9,3,3) K 45.23 D 40.10 J 55.49"},
                 {4, "MACD(12,26,9) DIF 0.00012 DEA -0.00010 MACD 0.00044"}};
    for (const auto& p : panes) EXPECT_EQ(RowAt(texts, 4, PaneOf(p.k).top + 2), p.row) << p.k;
    // A value in its line's colour.
    const CIndicate& kdj = m_chart.GetIndicate(3);
    for (const Text& t : texts) {
        if (t.text == "D 40.10") {
            EXPECT_EQ(t.color, kdj.m_arrColor[1]);
        }
    }

    // MACD shows the values of the lines its display draws.
    CIndicate macd = m_chart.GetIndicate(4);
    macd.m_arrOption = {0};
    m_chart.SetIndicate(4, macd);
    EXPECT_EQ(RowAt(Draw(), 4, PaneOf(4).top + 2), "MACD(12,26,9) DIF 0.00012 DEA -0.00010");
}

TEST_F(PaneCaptionsTest, PanesHaveARoundScaleAtTheRightEdge) {
    // Panes from the bottom: KDJ, MACD, RSI. The RSI runs from 38 to 58, so
    // its level 30 stands in the MACD pane, on the row of MACD's zero.
    m_chart.AddIndicate(Make(kIndicateKDJ, {9, 3, 3}, {60, 55, 70}, 50));  // D 5 .. 55
    m_chart.AddIndicate(Make(kIndicateMACD, {12, 26, 9}, {4e-4, 2e-4, 1e-4}, 9e-4, 1));
    m_chart.AddIndicate(Make(kIndicateRSI, {12, 50, 30, 70}, {58}, 20));
    const auto texts = Draw();
    for (int k = 0; k < 3; ++k) {
        const CIndicate& ind = m_chart.GetIndicate(k);
        const auto ps = CIndicatePainter::ScaleOf(ind, {10, 100});
        const Rect r = ps.pane;
        // What the scale must keep clear of: the caption and the RSI levels,
        // wherever they stand.
        std::vector<Rect> clear;
        for (const Text& t : texts) {
            const bool caption = t.y == r.top + 2 && t.color != CPaneCaptions::kScaleColor;
            const bool level = t.x == r.Width() - 40;
            if (caption || level)
                clear.push_back({t.x, t.y, t.x + 6 * static_cast<int>(t.text.size()), t.y + 12});
        }
        ASSERT_FALSE(clear.empty());
        std::vector<double> values;
        for (const Text& t : texts) {
            if (t.color != CPaneCaptions::kScaleColor || t.y < r.top || t.y >= r.bottom) continue;
            const int w = 6 * static_cast<int>(t.text.size());
            EXPECT_EQ(t.x + w, r.right - 7) << t.text;  // right-aligned at the edge
            EXPECT_GT(t.y, r.top);
            EXPECT_LT(t.y + 12, r.bottom);
            const double v = std::atof(t.text.c_str());
            if (v == 0.0) {
                EXPECT_EQ(t.text.find('-'), std::string::npos) << t.text;
            }
            // The label's middle on the value's row.
            EXPECT_NEAR(t.y + 6, ps.Y(v), 1) << k << ": " << t.text;
            for (const Rect& c : clear)
                EXPECT_FALSE(t.x < c.right && c.left < t.x + w && t.y < c.bottom &&
                             c.top < t.y + 12)
                    << k << ": " << t.text;
            values.push_back(v);
        }
        ASSERT_GE(values.size(), ind.m_nType == kIndicateMACD ? 1u : 2u) << k;
        if (values.size() < 2) continue;
        // Round values, whole steps apart (a step may be left out where a
        // level stands).
        std::sort(values.begin(), values.end());
        double step = values[1] - values[0];
        for (std::size_t i = 2; i < values.size(); ++i)
            step = std::min(step, values[i] - values[i - 1]);
        const double mag = std::pow(10.0, std::floor(std::log10(step)));
        const double lead = step / mag;
        EXPECT_TRUE(std::fabs(lead - 1) < 1e-6 || std::fabs(lead - 2) < 1e-6 ||
                    std::fabs(lead - 5) < 1e-6)
            << k << ": " << step;
        for (double v : values) EXPECT_NEAR(v / step, std::round(v / step), 1e-6) << k;
        // An RSI level is not labelled twice.
        if (ind.m_nType == kIndicateRSI) {
            for (double v : values) EXPECT_TRUE(v != 30 && v != 50 && v != 70) << v;
        }
    }
}

TEST_F(PaneCaptionsTest, EqualValuesGetTheirOneValueOnTheScale) {
    // Flat prices: KDJ at 50, MACD a rounding error below 0. The range made
    // up around them has no round values worth showing.
    m_chart.AddIndicate(Make(kIndicateKDJ, {9, 3, 3}, {50, 50, 50}, 0));
    m_chart.AddIndicate(Make(kIndicateMACD, {12, 26, 9}, {-1e-17, -1e-17, -1e-17}, 0, 1));
    const auto texts = Draw();
    const struct {
        int k;
        const char* label;
        const char* caption;
    } cases[] = {{0, "50.00", "KDJ(9,3,3) K 50.00 D 50.00 J 50.00"},
                 {1, "0.00000", "MACD(12,26,9) DIF 0.00000 DEA 0.00000 MACD 0.00000"}};
    for (const auto& c : cases) {
        const auto ps = CIndicatePainter::ScaleOf(m_chart.GetIndicate(c.k), {10, 100});
        std::vector<std::string> scale;
        for (const Text& t : texts)
            if (t.color == CPaneCaptions::kScaleColor && t.y >= ps.pane.top &&
                t.y < ps.pane.bottom) {
                scale.push_back(t.text);
                EXPECT_NEAR(t.y + 6, ps.Y(c.k == 0 ? 50.0 : 0.0), 1);
            }
        EXPECT_EQ(scale, std::vector<std::string>{c.label}) << c.k;
        EXPECT_EQ(RowAt(texts, 4, ps.pane.top + 2), c.caption);
    }
}

TEST(PaneCaptions, ScaleTicksForDegenerateRanges) {
    struct Case {
        double lo, hi;
        int max;
        std::vector<double> want;
    } cases[] = {
        {17, 82, 4, {20, 40, 60, 80}},
        {-0.0031, 0.0015, 5, {-0.003, -0.002, -0.001, 0.0, 0.001}},
        {-1e-7, 1e-7, 2, {-1e-7, 0.0, 1e-7}},
        {5, 5, 3, {}},                // no range
        {0, std::nan(""), 3, {}},     // no number
        {-1e308, 1e308, 3, {}},       // a range past double
        {0, 1e300, 0, {0.0, 1e300}},  // at least one step
    };
    for (const auto& c : cases) {
        const auto got = CPaneCaptions::ScaleTicks(c.lo, c.hi, c.max);
        ASSERT_EQ(got.size(), c.want.size()) << c.lo << " " << c.hi;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i], c.want[i], std::fabs(c.want[i]) * 1e-9 + 1e-15);
            EXPECT_FALSE(std::signbit(got[i]) && got[i] == 0.0);  // never "-0"
        }
    }
}

}  // namespace
