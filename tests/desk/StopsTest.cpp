/*
 * Tests stop-loss and take-profit levels on the replay window's trading desk: levels given before
 * an order is opened, closed by the replay as minute data reaches them, accounted in the
 * statistics and balance curve, undone by stepping back, dragged on the chart, drawn or named at
 * the chart edge, and refused on the wrong side of the price; a last test shows what the spread
 * does to prices and profits. Each test writes minute bars to a file, builds period files in a
 * history folder and opens a new CTarvelloWindow over a fake port. Orders go in through Desk(),
 * time moves through Replay(), and results are read from Run().Account() and the stat texts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/NativeImport.h"
#include "data/Period.h"
#include "desk/StopLines.h"
#include "desk/StopRules.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/TarvelloWindow.h"

namespace {

using W = CTarvelloWindow;
// Time of the first minute; every bar lies a whole number of minutes after it, so close times are
// checked as kStart plus minutes x 60.
constexpr int kStart = 1104537600;

// One minute of M5 bar 1 as a Buy sees it; Minutes mirrors it for a Sell.
struct Minute {
    double low, high;
};

// Ten minutes: the first five flat at 1.3000 (M5 bar 0, where the order
// opens), then the five of M5 bar 1 that the stop and target meet. A Sell
// sees the prices mirrored about 1.3000, so one table serves both.
std::vector<BarRecord> Minutes(const std::vector<Minute>& second, int direction) {
    std::vector<BarRecord> bars;
    auto add = [&](double low, double high) {
        BarRecord b;
        // Bars are one minute apart in the order added, so a bar's index equals its minute: the
        // first of the second five is minute 5.
        b.time = kStart + static_cast<int>(bars.size()) * 60;
        if (direction < 0) {
            // 2.6 - x keeps 1.3000 fixed and swaps low with high, so low stays below high: a Buy's
            // low of 1.2975 becomes a Sell's high of 1.3025.
            const double l = 2.6 - high, h = 2.6 - low;
            low = l;
            high = h;
        }
        b.low = low;
        b.high = high;
        b.open = b.close = (low + high) / 2;
        bars.push_back(b);
    };
    for (int i = 0; i < 5; ++i) add(1.3, 1.3);
    for (const Minute& m : second) add(m.low, m.high);
    return bars;
}

class DeskTest : public ::testing::Test {
protected:
    // Each call rewrites the file and rebuilds the period files with replace set, then makes a new
    // window, so loops that call Start again begin a new run on new data.
    void Start(const std::vector<BarRecord>& bars) {
        WriteHst(m_dir / "g.hst", "GBPUSD", bars);
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(m_dir / "g.hst", m_dir.Path() + "/history/", nullptr, {}, 0,
                                   CZone(), ImportChoices{.replace = true})
                      .status,
                  ImportResult::Status::kOk);
        ChooseClassicReplay(m_dir.Path());
        m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        m_wnd->OnInitDialog();
        // Lays out at a fixed client size, which the chart coordinates in the drag and paint tests
        // follow from.
        m_wnd->LayoutControls(939, 766);
    }
    // Reads every stat id from IDC_TOTAL_MONEY up to IDC_LOSS_ORDERS, which assumes those ids are
    // consecutive in the order listed below.
    std::vector<std::string> Stats() const {
        std::vector<std::string> out;
        // Money, floating, realised, rate, wins, losses.
        for (int id = W::IDC_TOTAL_MONEY; id <= W::IDC_LOSS_ORDERS; ++id)
            out.push_back(m_wnd->Desk().GetStatText(id));
        return out;
    }

    TempDir m_dir;
    FakePort m_port;
    // Members are destroyed in reverse order, so the window goes before the fake port and the
    // folder it uses.
    std::unique_ptr<CTarvelloWindow> m_wnd;
};

TEST_F(DeskTest, StopsAndTargetsOfABuyAndASell) {
    struct Case {
        const char* name;
        std::vector<Minute> minutes;
        int reason;       // -1: still open
        int closeMinute;  // index of the minute that closed it
    };
    const int kStop = OrderRecord::kByStopLoss, kTarget = OrderRecord::kByTakeProfit;
    // With the Buy's stop at 1.2980 and target at 1.3020: "stop" first reaches 1.2975 in minute 6;
    // "target" first reaches 1.3030 in minute 7; when one minute reaches both levels the stop is
    // taken; the gap case opens below the stop in minute 5.
    const Case cases[] = {
        {"neither",
         {{1.2990, 1.3010}, {1.2985, 1.3015}, {1.2990, 1.3}, {1.3, 1.3}, {1.3, 1.3}},
         -1,
         0},
        {"stop",
         {{1.2990, 1.3}, {1.2975, 1.2995}, {1.2970, 1.2990}, {1.3, 1.3}, {1.3, 1.3}},
         kStop,
         6},
        {"target",
         {{1.3, 1.3010}, {1.3, 1.3}, {1.3010, 1.3030}, {1.3, 1.3}, {1.3, 1.3}},
         kTarget,
         7},
        {"target, then stop",
         {{1.3, 1.3}, {1.3, 1.3025}, {1.3, 1.3}, {1.2975, 1.3}, {1.3, 1.3}},
         kTarget,
         6},
        {"stop, then target",
         {{1.3, 1.3}, {1.2975, 1.3}, {1.3, 1.3}, {1.3, 1.3025}, {1.3, 1.3}},
         kStop,
         6},
        {"both in one minute",
         {{1.3, 1.3}, {1.2975, 1.3025}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}},
         kStop,
         6},
        {"gap through the stop",
         {{1.2940, 1.2960}, {1.2940, 1.2950}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}},
         kStop,
         5},
    };
    for (const Case& c : cases) {
        for (int direction : {1, -1}) {
            SCOPED_TRACE(std::string(c.name) + (direction > 0 ? " buy" : " sell"));
            Start(Minutes(c.minutes, direction));
            // Shows bar 0, so the order opens at 1.3000.
            m_wnd->Replay().OnPeriod(period::M5);  // shows bar 0
            // 20 points either side: a stop costs 20.0 at 0.1 lots, a target earns it.
            const double sl = direction > 0 ? 1.2980 : 1.3020;
            const double tp = direction > 0 ? 1.3020 : 1.2980;
            m_wnd->Desk().SetNextStops(sl, tp);
            if (direction > 0)
                m_wnd->Desk().OnBuy();
            else
                m_wnd->Desk().OnSell();
            ASSERT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 1);
            // The pending stop is cleared once an order takes it, so the next order starts with no
            // levels.
            EXPECT_EQ(m_wnd->Run().Desk().m_fNextStopLoss, 0.0);  // for that order only
            // The two reserved columns show the levels.
            EXPECT_NE(m_wnd->Run().Account().List().Rows()[0].find(
                          FormatString(" \t%.5f \t%.5f \t", sl, tp)),
                      std::string::npos);
            // Stepping to M5 bar 1 walks its five minutes, where the levels are met.
            ASSERT_TRUE(m_wnd->Replay().StepNextBar());

            const COrder& book = m_wnd->Run().Account().Book();
            if (c.reason < 0) {
                EXPECT_EQ(book.GetOpenOrderCount(), 1);
                EXPECT_EQ(book.GetHstOrderCount(), 0);
                // The balance curve still holds only its starting point.
                EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance.size(), 1u);
                continue;
            }
            ASSERT_EQ(book.GetOpenOrderCount(), 0);
            ASSERT_EQ(book.GetHstOrderCount(), 1);
            const OrderRecord closed = book.GetHstOrder(0);
            EXPECT_EQ(closed.nCloseReason, c.reason);
            // The close is at the level itself, even when minute 5 gapped to 1.2960, beyond the
            // stop.
            EXPECT_EQ(closed.fClosePrice, c.reason == kStop ? sl : tp);
            EXPECT_EQ(closed.nCloseTime, kStart + c.closeMinute * 60);
            const bool won = c.reason == kTarget;
            EXPECT_EQ(closed.fprofit, won ? 20.0 : -20.0);
            // Accounted as Close accounts: all six statistics and the curve.
            EXPECT_EQ(Stats(), (std::vector<std::string>{
                                   won ? "10020" : "9980", "0", won ? "20" : "-20",
                                   won ? "1.002" : "0.998", won ? "1" : "0", won ? "0" : "1"}));
            EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance,
                      (std::vector<double>{10000.0, won ? 10020.0 : 9980.0}));
            // The closed order leaves the open-order list empty.
            EXPECT_TRUE(m_wnd->Run().Account().List().Rows().empty());
        }
    }
}

TEST_F(DeskTest, StopsCloseInTheOrderTheyAreReachedAndStepBackUndoesThem) {
    // Two Buys: the second's stop is reached a minute before the first's target.
    Start(Minutes({{1.3, 1.3}, {1.2985, 1.3}, {1.3, 1.3025}, {1.3, 1.3}, {1.3, 1.3}}, 1));
    m_wnd->Replay().OnPeriod(period::M5);
    // The first Buy has only a target, the second only a stop.
    m_wnd->Desk().SetNextStops(0.0, 1.3020);
    m_wnd->Desk().OnBuy();
    m_wnd->Desk().SetNextStops(1.2990, 0.0);
    m_wnd->Desk().OnBuy();
    m_wnd->Desk().OnBuy();  // no levels: stays open
    ASSERT_TRUE(m_wnd->Replay().StepNextBar());
    const COrder& book = m_wnd->Run().Account().Book();
    // The second Buy's stop falls in minute 6 (low 1.2985) and the first's target in minute 7
    // (high 1.3025), so history holds the stop first.
    ASSERT_EQ(book.GetHstOrderCount(), 2);
    EXPECT_EQ(book.GetHstOrder(0).nCloseReason, OrderRecord::kByStopLoss);
    EXPECT_EQ(book.GetHstOrder(1).nCloseReason, OrderRecord::kByTakeProfit);
    EXPECT_EQ(book.GetOpenOrderCount(), 1);
    // 10 points at 0.1 lots cost 10.0: 10000 - 10 = 9990, then + 20 = 10010.
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance,
              (std::vector<double>{10000.0, 9990.0, 10010.0}));
    EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_WIN_ORDERS), "1");
    EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_LOSS_ORDERS), "1");
    // Stepping back reopens all three orders, each with its levels, and empties the history.
    ASSERT_TRUE(m_wnd->Replay().OnStepBack());
    EXPECT_EQ(book.GetOpenOrderCount(), 3);
    EXPECT_EQ(book.GetOpenOrder(0).TakeProfit(), 1.3020);
    EXPECT_EQ(book.GetHstOrderCount(), 0);
}

TEST_F(DeskTest, AJumpWatchesTheMinutesItPasses) {
    for (bool honest : {false, true}) {
        SCOPED_TRACE(honest ? "honest" : "plain");
        Start(Minutes({{1.3, 1.3}, {1.3, 1.3}, {1.2970, 1.3}, {1.3, 1.3}, {1.3, 1.3}}, 1));
        m_wnd->Replay().SetHonestReplay(honest, false);
        m_wnd->Replay().OnPeriod(period::M5);
        // The plain replay shows bar 0 after the period switch; the honest one
        // has no minute yet.
        if (honest) {
            // The honest replay needs one step before there is a price to open at.
            ASSERT_TRUE(m_wnd->Replay().StepNextBar());
        }
        m_wnd->Desk().SetNextStops(1.2980, 0.0);
        m_wnd->Desk().OnBuy();
        ASSERT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 1);
        // The jump lands on M5 bar 1, yet the close is timed at minute 7, where the low of 1.2970
        // first passes 1.2980: the minutes the jump passes are checked one by one.
        ASSERT_TRUE(m_wnd->Replay().GotoTime(kStart + 5 * 60));
        ASSERT_EQ(m_wnd->Run().Account().Book().GetHstOrderCount(), 1);
        EXPECT_EQ(m_wnd->Run().Account().Book().GetHstOrder(0).nCloseTime, kStart + 7 * 60);
        EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_LOSS_ORDERS), "1");
    }
}

TEST_F(DeskTest, LevelsOnTheWrongSideAreRefused) {
    Start(Minutes({{1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}}, 1));
    m_wnd->Replay().OnPeriod(period::M5);
    m_wnd->Desk().SetNextStops(1.3010, 0.0);  // a Buy's stop above the price
    m_wnd->Desk().OnBuy();
    // The Buy is refused with one message and nothing opens.
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 0);
    ASSERT_EQ(m_port.m_arrMessages.size(), 1u);
    m_wnd->Desk().OnSell();  // a Sell's stop belongs above: taken
    ASSERT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 1);
    // Changing the levels of an open order is refused the same way and returns false.
    EXPECT_FALSE(m_wnd->Desk().SetOrderStops(0, 0.0, 1.3010));  // a Sell's target above
    EXPECT_TRUE(m_wnd->Desk().SetOrderStops(0, 1.3050, 1.2900));
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(0).StopLoss(), 1.3050);
    // Empty text means the levels are accepted; a Sell's stop of 1.29 below a price of 1.3 gives a
    // message.
    EXPECT_EQ(CheckStops(1, 1.3, 1.29, 1.31), "");
    EXPECT_NE(CheckStops(-1, 1.3, 1.29, 0.0), "");
}

TEST_F(DeskTest, DraggingALineMovesItsLevelUnlessItWouldBeWrong) {
    Start(Minutes({{1.2990, 1.3010}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}}, 1));
    m_wnd->Replay().OnPeriod(period::M5);
    ASSERT_TRUE(m_wnd->Replay().StepNextBar());  // the chart has a range now: 1.2990 to 1.3010
    m_wnd->Desk().SetNextStops(1.2995, 1.3005);
    m_wnd->Desk().OnBuy();
    CKbar& chart = WindowTestAccess::Run(*m_wnd).Chart();
    const int x = chart.m_ptOrigin.x + 50;
    // PriceToY is relative to the chart's origin, so the origin is added to get window
    // coordinates.
    auto yOf = [&](double price) { return chart.m_ptOrigin.y + chart.PriceToY(price); };
    const int from = yOf(1.3005), to = yOf(1.3008);
    // The two levels must land on different pixels, or the drag would not move anything.
    ASSERT_NE(from, to);
    // A press two pixels off the line still picks it up.
    m_wnd->Charts().OnLButtonDown(x, from + 2);  // near the target's line
    m_wnd->Charts().OnMouseMove(x, (from + to) / 2);
    m_wnd->Charts().OnLButtonUp(x, to);
    const double moved = m_wnd->Run().Account().Book().GetOpenOrder(0).TakeProfit();
    // The new target is the price under the release point, to within a point.
    EXPECT_NEAR(moved, chart.PointToBarPoint(x, to).fValue, 0.0001);
    EXPECT_NEAR(moved * 10000, std::round(moved * 10000), 1e-6);  // on a whole point
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(0).StopLoss(), 1.2995);
    EXPECT_TRUE(chart.m_arrDrawing.empty());  // no drawing object was made or moved
    // A Buy's stop dragged above the price is refused and stays where it was.
    m_wnd->Charts().OnLButtonDown(x, yOf(1.2995));
    m_wnd->Charts().OnLButtonUp(x, yOf(1.3009));
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(0).StopLoss(), 1.2995);
    // The refusal produced this test's only message.
    EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
    // Escape during a drag puts the level back where the press found it.
    m_wnd->Charts().OnLButtonDown(x, yOf(1.2995));
    m_wnd->Charts().OnMouseMove(x, yOf(1.2992));
    // While dragging, the level follows the mouse.
    EXPECT_NE(m_wnd->Run().Account().Book().GetOpenOrder(0).StopLoss(), 1.2995);
    EXPECT_TRUE(m_wnd->Charts().CancelToolOrDrag());
    m_wnd->Charts().OnLButtonUp(x, yOf(1.2992));
    // After Escape, releasing the button no longer applies the drag, and no further message is
    // shown.
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(0).StopLoss(), 1.2995);
    EXPECT_EQ(m_port.m_arrMessages.size(), 1u);
}

// The lines in their colours with their prices; a level beyond the view is
// named at the edge it lies beyond.
TEST_F(DeskTest, LevelsAreDrawnOrNamedAtTheEdge) {
    Start(Minutes({{1.2990, 1.3010}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}, {1.3, 1.3}}, 1));
    m_wnd->Replay().OnPeriod(period::M5);
    ASSERT_TRUE(m_wnd->Replay().StepNextBar());  // the view: 1.2990 to 1.3010
    // The target lies above the view of 1.2990 to 1.3010; the second Buy's stop lies below it.
    m_wnd->Desk().SetNextStops(1.2995, 1.3500);
    m_wnd->Desk().OnBuy();
    m_wnd->Desk().SetNextStops(1.2000, 0.0);
    m_wnd->Desk().OnBuy();
    const CKbar& chart = m_wnd->Run().Chart();
    const int ox = chart.m_ptOrigin.x, oy = chart.m_ptOrigin.y;
    const int y = oy + chart.PriceToY(1.2995);
    RecordingCanvas dc(1400, 900);
    m_wnd->Charts().PaintChart(dc);
    auto has = [&](const std::string& call) {
        const auto& calls = dc.Calls();
        return std::find(calls.begin(), calls.end(), call) != calls.end();
    };
    EXPECT_TRUE(has("MoveTo " + std::to_string(ox) + " " + std::to_string(y)));
    // The label sits 90 pixels right of the line's start and 13 above the line.
    EXPECT_TRUE(has(FormatString("TextOut %d %d SL 1.29950", ox + 90, y - 13)));
    EXPECT_TRUE(has("SetTextColor " + RecordingCanvas::ColorText(stop_lines::kStopColor)));
    const int mid = ox + chart.m_nWidth / 2;
    // A level beyond the view is named at the middle of the chart's width, 2 pixels inside the top
    // edge or 16 above the bottom.
    EXPECT_TRUE(has(FormatString("TextOut %d %d TP 1.35000 ↑", mid, oy + 2)));
    EXPECT_TRUE(
        has(FormatString("TextOut %d %d SL 1.20000 ↓", mid, oy + chart.m_nPriceHeight - 16)));
    // A named level is no line to drag.
    bool stop = false;
    // -1: the point on the edge label hits no line.
    EXPECT_EQ(stop_lines::HitTest(chart, mid + 5, oy + 4, &stop), -1);
}

TEST_F(DeskTest, SpreadCostsWhatItCosts) {
    // Closes 1.2000 then 1.2010: a Buy and a Sell of 1 lot, closed on the second bar.
    struct Case {
        int spread;
        const char* buyRow;
        double buyProfit, sellProfit;
    };
    // Every point of spread is added to the price a Buy pays and a Sell closes at: with 2 points
    // the Buy opens at 1.20020 and earns 8 points x 10 = 80, and the Sell closes at 1.20120 and
    // loses 12 points x 10 = 120.
    const Case cases[] = {
        // Without a spread the rows and the figures are the plain ones.
        {0, "1104537600 \tBUY \t1.0 \tGBPUSD \t1.20000 \t0.00000 \t0.00000 \t1.20000 \t0.0000",
         100.0, -100.0},
        {2, "1104537600 \tBUY \t1.0 \tGBPUSD \t1.20020 \t0.00000 \t0.00000 \t1.20020 \t0.0000",
         80.0, -120.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spread);
        std::vector<BarRecord> bars(2);
        for (int i = 0; i < 2; ++i) {
            bars[i].time = kStart + i * 60;
            // Flat bars, so each bar's price is exact: 1.2000 then 1.2010.
            bars[i].open = bars[i].low = bars[i].high = bars[i].close = 1.2 + i * 0.001;
        }
        Start(bars);
        m_wnd->Desk().SetSpread(c.spread, false);
        m_wnd->Replay().OnPeriod(period::M1);
        m_wnd->LotsBox().SetCurSel(9);  // "1"
        m_wnd->Desk().OnBuy();
        EXPECT_EQ(m_wnd->Run().Account().List().Rows()[0], c.buyRow);
        m_wnd->Desk().OnSell();
        ASSERT_TRUE(m_wnd->Replay().StepNextBar());
        // The floating figure is the sum of both open orders.
        EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_FLOAT_PROFIT),
                  FormatStatDouble(c.buyProfit + c.sellProfit));
        // Closing the Sell in row 1 first puts it at history index 0.
        m_wnd->Desk().SelectOrderRow(1);
        m_wnd->Desk().OnCloseOrder();
        m_wnd->Desk().SelectOrderRow(0);
        m_wnd->Desk().OnCloseOrder();
        const COrder& book = m_wnd->Run().Account().Book();
        EXPECT_EQ(book.GetHstOrder(0).fprofit, c.sellProfit);
        EXPECT_EQ(book.GetHstOrder(1).fprofit, c.buyProfit);
        EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_TOTAL_PROFIT),
                  FormatStatDouble(c.buyProfit + c.sellProfit));
        // Once both are closed nothing is floating.
        EXPECT_EQ(m_wnd->Desk().GetStatText(W::IDC_FLOAT_PROFIT), "0");
    }
}

}  // namespace
