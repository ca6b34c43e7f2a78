#include <gtest/gtest.h>

#include <algorithm>

#include "chart/Kbar.h"
#include "platform/RecordingCanvas.h"

namespace {

constexpr std::int32_t kStart = 1104537600;  // 2005-01-01 00:00, hourly bars

BarRecord HourBar(int i) {
    BarRecord b;
    b.time = kStart + i * 3600;
    b.open = b.close = 1.1000 + i * 0.0010;
    b.low = b.close - 0.0005;
    b.high = b.close + 0.0005;
    return b;
}

OrderRecord Closed(int direction, int openBar, int closeBar, int reason = OrderRecord::kByClose) {
    OrderRecord o;
    o.SetSymbol("EURUSD");
    o.nDirection = direction;
    o.fOrderSize = 1.0;
    o.nOpenTime = HourBar(openBar).time + 600;  // within the bar, not at its start
    o.fOpenPrice = HourBar(openBar).close;
    o.nCloseTime = HourBar(closeBar).time + 1800;
    o.fClosePrice = o.fCurPrice = HourBar(closeBar).close;
    o.fprofit = COrder::ProfitAt(o, o.fClosePrice);
    o.nCloseReason = reason;
    return o;
}

// Thirty hourly bars, the newest twenty shown.
class TradeMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        chart.SetChartArea(1000, 1000, 0, 0, 600, 400);
        chart.SetVisibleCount(20);
        for (int i = 0; i < 30; ++i) chart.AddBar(HourBar(i));
        chart.SetBook(&book);
        chart.SetSymbol("EURUSD");
    }
    COrder book;
    CKbar chart;
};

// A trade that began before the shown bars keeps its close mark and the
// part of its line that crosses them; one over before them shows nothing;
// the first shown bar is bar 10.
TEST_F(TradeMarkersTest, TradesPartlyBeforeTheShownBarsAreClipped) {
    book.AddHstOrder(Closed(1, 2, 4));
    OrderRecord early = Closed(1, 5, 15);
    early.fOpenPrice = HourBar(12).close;  // within the shown prices
    early.fprofit = COrder::ProfitAt(early, early.fClosePrice);
    book.AddHstOrder(early);
    book.AddHstOrder(Closed(-1, 12, 12));
    OrderRecord other = Closed(-1, 16, 18);
    other.SetSymbol("USDJPY");
    book.AddHstOrder(other);
    const TradeMarkSet set = chart.TradeMarkers().Collect(chart);
    ASSERT_EQ(set.arrMarks.size(), 3u);
    EXPECT_EQ(set.arrMarks[0].kind, TradeMarkKind::kOpen);
    EXPECT_EQ(set.arrMarks[0].nBar, 2);
    EXPECT_EQ(set.arrMarks[0].nDirection, -1);
    EXPECT_EQ(set.arrMarks[1].kind, TradeMarkKind::kClose);
    EXPECT_EQ(set.arrMarks[1].nBar, 2);
    EXPECT_EQ(set.arrMarks[2].kind, TradeMarkKind::kClose);
    EXPECT_EQ(set.arrMarks[2].nBar, 5);
    EXPECT_DOUBLE_EQ(set.arrMarks[2].fPrice, HourBar(15).close);
    ASSERT_EQ(set.arrLinks.size(), 2u);
    EXPECT_LT(set.arrLinks[0].fFromBar, 0.0);
    EXPECT_DOUBLE_EQ(set.arrLinks[0].fToBar, 5.0);
    EXPECT_NEAR(set.arrLinks[0].fPips, 30.0, 1e-6);

    // The winning line in green, from the left edge to its close.
    RecordingCanvas dc(600, 400);
    chart.TradeMarkers().Paint(dc, chart);
    const std::vector<std::string>& calls = dc.Calls();
    const auto pen = std::find(calls.begin(), calls.end(),
                               "SetPen 2 1 " + RecordingCanvas::ColorText(RGB(0, 200, 0)));
    ASSERT_NE(pen, calls.end());
    EXPECT_EQ(pen[1].rfind("MoveTo 0 ", 0), 0u) << pen[1];
    const Point close = {chart.BarX(15), chart.PriceToY(HourBar(15).close)};
    EXPECT_EQ(pen[2], "LineTo " + std::to_string(close.x) + " " + std::to_string(close.y));
    // The even trade's line is grey.
    EXPECT_NE(std::find(calls.begin(), calls.end(),
                        "SetPen 2 1 " + RecordingCanvas::ColorText(RGB(150, 150, 150))),
              calls.end());
}

// The hover finds a trade by its arrow or anywhere on its line, and shows
// its result in pips with a sign.
TEST_F(TradeMarkersTest, HoverShowsTheTradeUnderThePointer) {
    book.AddHstOrder(Closed(-1, 12, 16));  // a Sell into a rise: -40 pips
    CTradeMarkers& markers = chart.TradeMarkers();
    const Point open = {chart.BarX(12), chart.PriceToY(HourBar(12).close)};
    const Point close = {chart.BarX(16), chart.PriceToY(HourBar(16).close)};
    EXPECT_NEAR(*markers.PipsAt(chart, open.x, open.y - 4), -40.0, 1e-6);  // above: a Sell's
    const Point middle = {(open.x + close.x) / 2, (open.y + close.y) / 2};
    EXPECT_TRUE(markers.PipsAt(chart, middle.x, middle.y + 1).has_value());
    EXPECT_FALSE(markers.PipsAt(chart, middle.x, middle.y + 30).has_value());

    EXPECT_TRUE(markers.Hover(chart, middle));
    EXPECT_FALSE(markers.Hover(chart, middle));
    RecordingCanvas dc(600, 400);
    markers.Paint(dc, chart);
    EXPECT_FALSE(dc.CallsStartingWith("TextOut").empty());
    EXPECT_NE(dc.CallsStartingWith("TextOut").back().find("-40.0"), std::string::npos);
    EXPECT_TRUE(markers.Hover(chart, std::nullopt));

    EXPECT_EQ(CTradeMarkers::PipsText(12.34), "+12.3 点");
    EXPECT_EQ(CTradeMarkers::PipsText(-0.04), "+0.0 点");
    EXPECT_EQ(CTradeMarkers::PipsText(-7.25), "-7.3 点");

    markers.SetShown(false);
    EXPECT_TRUE(markers.Collect(chart).arrMarks.empty());
    EXPECT_FALSE(markers.PipsAt(chart, open.x, open.y - 4).has_value());
}

// Closes out of time order (a longer period stamps a close with its bar's
// earlier time) are still found; a list put back shorter is searched anew.
TEST_F(TradeMarkersTest, ClosesOutOfTimeOrderAndAListPutBack) {
    book.AddHstOrder(Closed(1, 14, 20));
    book.AddHstOrder(Closed(1, 3, 5));
    book.AddHstOrder(Closed(1, 11, 13));  // closed later, stamped earlier
    EXPECT_EQ(chart.TradeMarkers().Collect(chart).arrLinks.size(), 2u);
    COrder shorter;
    shorter.AddHstOrder(Closed(1, 3, 5));
    chart.SetBook(&shorter);
    EXPECT_TRUE(chart.TradeMarkers().Collect(chart).arrLinks.empty());
    chart.SetBook(&book);
    EXPECT_EQ(chart.TradeMarkers().Collect(chart).arrMarks.size(), 4u);
}

}  // namespace
