/*
 * Tests for CKbar's layout arithmetic (bar spacing, the visible index range, the mapping between
 * bars, prices and pixels, and the stacking of indicator panes), its price-range bookkeeping, and
 * its drawing, checked through the call strings a RecordingCanvas records. Each test builds its
 * own chart. Area, visible count and bars are set before positions are checked, because each of
 * them changes the layout. Pen strings read "SetPen style width colour", and the colour is printed
 * as a COLORREF with blue in the high byte, so RGB(128, 128, 0) shows as 0x008080.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "chart/Kbar.h"
#include "chart/PriceLabels.h"
#include "platform/RecordingCanvas.h"

namespace {

// Arguments come in the order open, low, high, close, unlike the bar helper of the chart-type
// tests. The time field is not set.
BarRecord Bar(double open, double low, double high, double close) {
    BarRecord b;
    b.open = open;
    b.low = low;
    b.high = high;
    b.close = close;
    return b;
}

// An RSI indicator with m_bOwnPane set, so the layout gives it a pane of its own below the price
// area.
CIndicate OwnPane() {
    CIndicate ind;
    ind.m_nType = kIndicateRSI;
    ind.m_bOwnPane = 1;
    return ind;
}

// A default chart spaces bars 6 pixels apart. With 120 bars visible and the last index at 50, the
// first index is clamped to 0. At 500 it is 500 - 120 + 1 = 381.
TEST(Kbar, SpacingFirstBarAndMapping) {
    CKbar chart;
    chart.RecalcLayout();
    EXPECT_EQ(chart.m_nBarSpacing, 6);  // 750 / (100 x 1.2)

    chart.SetVisibleCount(120);
    chart.SetLastIndex(50);
    EXPECT_EQ(chart.FirstVisibleIndex(), 0);
    chart.SetLastIndex(500);
    EXPECT_EQ(chart.FirstVisibleIndex(), 381);

    // Width 600 at 100 bars: spacing 5, body 4.
    chart.SetChartArea(1000, 1000, 10, 100, 600, 400);
    chart.SetVisibleCount(100);
    chart.AddBar(Bar(1.1, 1.0, 1.2, 1.15));
    chart.AddBar(Bar(1.15, 1.1, 1.2, 1.12));
    chart.SetLastIndex(1);
    EXPECT_EQ(chart.m_nBarSpacing, 5);
    // Bar 0 sits at x 2, the middle of its 5-pixel slot, and bar 1 at x 7. The top of the range
    // (1.2) maps to y 0 and the bottom (1.0) to the price height.
    EXPECT_EQ(chart.BarPointToPoint(BarPoint{0, 1.2}), (Point{2, 0}));
    // The price area ends above the time axis.
    EXPECT_EQ(chart.m_nPriceHeight, 400 - CChartAxis::kHeight);
    EXPECT_EQ(chart.BarPointToPoint(BarPoint{1, 1.0}), (Point{7, chart.m_nPriceHeight}));
    // PointToBarPoint takes coordinates that include the chart's origin (10, 100). It subtracts
    // the origin, so x 22 becomes 12, and 12 / 5 gives bar 2. Half the price height gives 1.1,
    // halfway between 1.0 and 1.2.
    BarPoint pt = chart.PointToBarPoint(10 + 12, 100 + chart.m_nPriceHeight / 2);
    EXPECT_EQ(pt.nIndex, 2);
    EXPECT_NEAR(pt.fValue, 1.1, 1e-12);
}

// Zoomed out past a pixel a bar: slots share pixels. Every bar's x maps back
// to it, or where bars share a pixel to one of the bars sharing it, and no
// bar lies past the chart's width.
TEST(Kbar, FractionalSlotsMapBackToTheirBars) {
    // The spacings here are 0.375, 1.25, 0.8 and 40 pixels, so both whole and fractional slots are
    // covered.
    for (const auto& [width, bars] : {std::pair{750, 2000}, {750, 600}, {1600, 2000}, {400, 10}}) {
        CKbar chart;
        chart.SetChartArea(2000, 1000, 10, 100, width, 400);
        chart.SetVisibleCount(bars);
        chart.SetLastIndex(5000);
        chart.RecalcLayout();
        const double spacing = chart.BarSpacing();
        EXPECT_GT(spacing, 0.0);
        EXPECT_LE(spacing * bars, width);
        const long long first = chart.FirstVisibleIndex();
        EXPECT_EQ(first, 5000 - bars + 1);
        EXPECT_EQ(chart.BarAtX(0), first);
        for (long long i = first; i <= 5000; ++i) {
            const int x = chart.BarX(i);
            const long long back = chart.BarAtX(x);
            // Below one pixel a bar, x can map back to an earlier bar sharing that pixel. At 0.375
            // the bar found is fewer than 1 / 0.375 + 1, about 3.7, bars back.
            if (spacing >= 1.0)
                EXPECT_EQ(back, i) << width << " " << bars << " bar " << i;
            else
                EXPECT_TRUE(back <= i && i - back < 1.0 / spacing + 1) << back << " " << i;
            EXPECT_LT(x, width);
            EXPECT_EQ(chart.PointToBarPoint(10 + x, 150).nIndex, back);
        }
    }
}

// One own pane is 76 pixels high and spans y 406 to 482, ending at 100 + 382. It leaves the price
// area 305 pixels. A second own pane stacks above it, from 330 to 406, and takes another 76 pixels
// (305 - 76 = 229). The over-price MA gets no pane. Each pane spans x 10 to 760, the left edge
// plus the width.
TEST(Kbar, OwnPanesStackUpFromTheBottom) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 10, 100, 750, 400);
    // The time axis takes 18 of the 400 pixels at the bottom; the price area
    // and the panes share the 382 above it.
    chart.AddIndicate(OwnPane());
    EXPECT_EQ(chart.AxisTop(), 382);
    EXPECT_EQ(chart.m_nPriceHeight, 305);
    EXPECT_EQ(chart.GetIndicate(0).m_rcPane, (Rect{10, 406, 760, 482}));
    CIndicate over;
    over.m_nType = kIndicateMA;
    chart.AddIndicate(over);
    chart.AddIndicate(OwnPane());
    EXPECT_EQ(chart.m_nPriceHeight, 229);
    EXPECT_EQ(chart.GetIndicate(0).m_rcPane, (Rect{10, 406, 760, 482}));
    EXPECT_EQ(chart.GetIndicate(2).m_rcPane, (Rect{10, 330, 760, 406}));

    // The over-price indicator without points stops the search.
    CKbar second;
    second.SetChartArea(1000, 1000, 10, 100, 750, 400);
    second.AddIndicate(over);
    second.AddIndicate(OwnPane());
    // The MA at index 0 has no points, so the search ends before the pane at index 1 and returns
    // -1. In the first chart, y 470 lies inside pane 0 (406 to 482).
    EXPECT_EQ(second.HitTestIndicate(100, 470), -1);
    EXPECT_EQ(chart.HitTestIndicate(100, 470), 0);
    // Indicator 2's pane lies behind the point-less MA at index 1.
    EXPECT_EQ(chart.HitTestIndicate(100, 400), -1);
}

// With three bars visible, only the last three of the five are kept (opens 3, 4, 5). Their lows
// and highs give the range 2.5 to 5.5. The last index still counts every bar added, so it is 4.
TEST(Kbar, WindowRangeAndReset) {
    CKbar chart;
    chart.SetVisibleCount(3);
    for (int i = 0; i < 5; ++i) chart.AddBar(Bar(1 + i, 1 + i - 0.5, 1 + i + 0.5, 1 + i));
    ASSERT_EQ(chart.Bars().size(), 3u);
    EXPECT_EQ(chart.Bars().front().open, 3.0);
    EXPECT_EQ(chart.m_fMinPrice, 2.5);
    EXPECT_EQ(chart.m_fMaxPrice, 5.5);
    EXPECT_EQ(chart.GetLastIndex(), 4);

    // A reset empties the bars and puts the range back to its 9999/0 start and the last index to
    // -1. GetLastBar still returns the last bar added.
    chart.ResetChart();
    EXPECT_TRUE(chart.Bars().empty());
    EXPECT_EQ(chart.m_fMinPrice, 9999.0);
    EXPECT_EQ(chart.m_fMaxPrice, 0.0);
    EXPECT_EQ(chart.GetLastIndex(), -1);
    EXPECT_EQ(chart.GetLastBar().open, 5.0);

    // Type 5 is not in the table, so the chart falls back to candlesticks (16).
    chart.SetChartType(5);
    EXPECT_EQ(chart.GetChartType(), 16);
    chart.SetChartType(18);
    EXPECT_EQ(chart.GetChartType(), 18);

    // Above 9999 the range is the true one.
    chart.AddBar(Bar(35000, 34990, 35010, 35005));
    EXPECT_EQ(chart.m_fMinPrice, 34990.0);
    EXPECT_EQ(chart.m_fMaxPrice, 35010.0);
}

// A bar with high equal to low gives a zero price span. The scale must still stay finite, the
// price must land in the middle of the area, and no drawn call may print "nan".
TEST(Kbar, FlatRangeStaysFiniteInTheMiddle) {
    CKbar chart;
    chart.AddBar(Bar(1.5, 1.5, 1.5, 1.5));
    EXPECT_TRUE(std::isfinite(chart.m_fScaleY));
    EXPECT_EQ(chart.PriceToY(1.5), chart.m_nPriceHeight / 2);
    BarPoint pt = chart.PointToBarPoint(0, chart.m_nPriceHeight / 2);
    EXPECT_TRUE(std::isfinite(pt.fValue));
    EXPECT_NEAR(pt.fValue, 1.5, 1e-3);
    RecordingCanvas canvas;
    chart.DrawImage(canvas);
    for (const auto& call : canvas.Calls()) EXPECT_EQ(call.find("nan"), std::string::npos) << call;
}

TEST(KbarDraw, EmptyChartSaysHowToStartInsteadOfAScale) {
    // Without bars the range (9999 to 0) is no price: no label, one line of
    // text in the middle of the price area, with or without panes below it.
    for (int panes : {0, 2}) {
        CKbar chart;
        chart.SetChartArea(1000, 1000, 10, 100, 750, 400);
        for (int k = 0; k < panes; ++k) chart.AddIndicate(OwnPane());
        RecordingCanvas canvas;
        chart.DrawImage(canvas);
        auto texts = canvas.CallsStartingWith("TextOut");
        // Each pane's caption is its name alone: it has no values yet.
        ASSERT_EQ(texts.size(), 1u + panes);
        // The hint is checked for three fragments rather than compared whole.
        const std::string hint = CPriceLabels::kStartHint;
        EXPECT_NE(hint.find("空格"), std::string::npos);
        EXPECT_NE(hint.find("下根K线"), std::string::npos);
        EXPECT_NE(hint.find("G"), std::string::npos);
        int x = 0, y = 0;
        ASSERT_EQ(std::sscanf(texts[0].c_str(), "TextOut %d %d", &x, &y), 2);
        EXPECT_EQ(texts[0], "TextOut " + std::to_string(x) + " " + std::to_string(y) + " " + hint);
        // The text's size is estimated at 6 pixels per char of the string and 12 high. Its centre
        // must fall within a pixel of the middle of the area left of the axis line at x 748.
        const int width = static_cast<int>(hint.size()) * 6, height = 12;
        EXPECT_NEAR(x + width / 2, (750 - 2) / 2, 1);
        EXPECT_NEAR(y + height / 2, chart.m_nPriceHeight / 2, 1);
        // No text may show the 9999 start of the range.
        for (const auto& text : texts) EXPECT_EQ(text.find("999"), std::string::npos) << text;

        // Fixed drawing order: fill the whole 750 by 400 background, set the axis pen, then draw
        // the price axis down x 748 to the bottom of the price area.
        auto calls = canvas.Calls();
        EXPECT_EQ(calls[0], "FillSolidRect 0 0 750 400 0x000000");
        EXPECT_EQ(calls[1], "SetPen 0 2 0x008080");  // RGB(128, 128, 0)
        EXPECT_EQ(calls[2], "MoveTo 748 0");
        EXPECT_EQ(calls[3], "LineTo 748 " + std::to_string(chart.m_nPriceHeight));
        EXPECT_TRUE(canvas.CallsStartingWith("Rectangle").empty());
        if (panes == 0) {
            // The price axis and the time axis's top: no grid without prices.
            EXPECT_EQ(canvas.CallsStartingWith("LineTo").size(), 2u);
        }
    }
    // Each result is seven characters long. 1.2345678 is cut, not rounded, to 1.23456.
    EXPECT_EQ(CKbar::PriceText(1.2345678), "1.23456");
    EXPECT_EQ(CKbar::PriceText(0.5), "0.50000");
    EXPECT_EQ(CKbar::PriceText(123.456), "123.456");
}

// The three bars are rising, falling and flat, drawn with 5-pixel spacing on a 600-wide area.
TEST(KbarDraw, BarsPerChartType) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 0, 0, 600, 400);
    chart.AddBar(Bar(1.0, 0.9, 1.3, 1.2));  // rising
    chart.AddBar(Bar(1.2, 1.1, 1.2, 1.1));  // flat candle next
    chart.AddBar(Bar(1.1, 1.0, 1.2, 1.1));
    struct Case {
        int type;
        const char* pen;
    } cases[] = {
        {16, "SetPen 0 1 0x00ff00"}, {17, "SetPen 0 2 0x00ff00"}, {18, "SetPen 0 2 0x00ff00"}};
    for (const auto& c : cases) {
        chart.SetChartType(c.type);
        RecordingCanvas canvas;
        chart.DrawBars(canvas);
        EXPECT_EQ(canvas.Calls()[0], c.pen) << c.type;
        auto rects = canvas.CallsStartingWith("Rectangle");
        if (c.type == 16) {
            ASSERT_EQ(rects.size(), 3u);
            // Spacing 5, body 4; rising body from the close's y to the open's y.
            EXPECT_EQ(rects[0], "Rectangle 0 " + std::to_string(chart.PriceToY(1.2)) + " 4 " +
                                    std::to_string(chart.PriceToY(1.0)));
            // The third bar's slot starts at 2 x 5 = 10 and its body is 4 wide. Its open equals
            // its close, so the body is one pixel high.
            const int y = chart.PriceToY(1.1);
            EXPECT_EQ(rects[2], "Rectangle 10 " + std::to_string(y) + " 14 " +
                                    std::to_string(y + 1));              // one pixel high
            EXPECT_EQ(canvas.CallsStartingWith("SetBrush").size(), 2u);  // the flat one keeps it
        } else {
            EXPECT_TRUE(rects.empty());
        }
        if (c.type == 18) {
            // The line chart makes one MoveTo and one LineTo per bar, and three bars give three
            // LineTo calls.
            EXPECT_EQ(canvas.CallsStartingWith("MoveTo").size(), 1u);
            EXPECT_EQ(canvas.CallsStartingWith("LineTo").size(), 3u);
        }
    }
}

TEST(KbarDraw, OrderLineLiesOverTheCurrentPrice) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 0, 0, 750, 400);
    chart.AddBar(Bar(1.2, 1.1, 1.3, 1.25));
    OrderRecord order;
    order.nDirection = 1;
    order.fOrderSize = 1;
    order.fOpenPrice = 1.25;
    COrder book;
    book.AddOpenOrder(order);
    chart.SetBook(&book);
    RecordingCanvas canvas;
    chart.DrawImage(canvas);
    const auto& calls = canvas.Calls();
    // Returns the position of an exact call string, or calls.size() when the string is absent. The
    // EXPECT_NE checks further down therefore mean "present".
    auto at = [&](const std::string& line) {
        return std::find(calls.begin(), calls.end(), line) - calls.begin();
    };
    const int y = chart.PriceToY(1.25);
    const auto lastPrice = at("SetPen 0 1 0x800080");
    const auto orders = at("SetPen 3 1 0x0000ff");
    const auto bars = at("SetPen 0 1 0x00ff00");
    ASSERT_LT(lastPrice, static_cast<long>(calls.size()));
    // The last-price pen comes before the order pen, and both come before the bars' pen.
    EXPECT_LT(lastPrice, orders);
    EXPECT_LT(orders, bars);
    // The order line runs across the full width, 0 to 750, at the order's price. The price is also
    // labelled at x 10 and x 688, 13 pixels above the line.
    EXPECT_EQ(calls[orders + 1], "MoveTo 0 " + std::to_string(y));
    EXPECT_EQ(calls[orders + 2], "LineTo 750 " + std::to_string(y));
    EXPECT_NE(at("TextOut 10 " + std::to_string(y - 13) + " 1.25000"),
              static_cast<long>(calls.size()));
    EXPECT_NE(at("TextOut 688 " + std::to_string(y - 13) + " 1.25000"),
              static_cast<long>(calls.size()));
}

// Draw paints into a memory canvas the size of the chart area, then copies it whole to the chart's
// origin (10, 100) on the screen.
TEST(KbarDraw, DrawCopiesTheImageToTheOrigin) {
    CKbar chart;
    chart.SetChartArea(1000, 1000, 10, 100, 750, 400);
    RecordingCanvas screen;
    chart.Draw(screen);
    EXPECT_EQ(screen.Calls().front(), "CreateCompatible 750 400 -> @1");
    EXPECT_EQ(screen.Calls().back(), "BitBlt 10 100 750 400 from @1 0 0");
}

}  // namespace
