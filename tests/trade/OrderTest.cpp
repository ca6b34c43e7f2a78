/*
 * Tests the order book: valuing open orders at a flat bar, closing by index, valuing only the
 * orders of the market's symbol, whole-point against exact profits through CAccount, and the row
 * text of CListBoxOrder. Every case builds its orders with Order and its prices with Bar. The
 * worked profits use 10 per point and per lot.
 */
#include "trade/Order.h"

#include <gtest/gtest.h>

#include "trade/Account.h"
#include "trade/ListBoxOrder.h"

namespace {

// Builds a bar with all four prices at `close`. By default its time equals the orders' open time,
// so a close without a time keeps that moment.
BarRecord Bar(double close, int time = 1104537600) {
    BarRecord b;
    b.time = time;
    b.open = b.low = b.high = b.close = close;
    return b;
}

// The current price starts at the open price, so a new order's profit is 0 until a bar values it.
OrderRecord Order(int direction, double lots, double open, const char* symbol = "GBPUSD") {
    OrderRecord o;
    o.SetSymbol(symbol);
    o.nOpenTime = 1104537600;
    o.nDirection = direction;
    o.fOrderSize = lots;
    o.fOpenPrice = o.fCurPrice = open;
    return o;
}

// The cases pin the scale by the integer part. Below 10 the scale is ×10000, so 0.87654 gives only
// 8765; 99.98 gives 99980 but 100.02 gives 10002. Digits past the fifth are cut, so 1.23459 gives
// 12345, yet 1.2345996 reaches 12346.
TEST(PriceToPoints, FiveLeadingDigits) {
    struct Case {
        double price;
        int points;
    } cases[] = {{110.25, 11025},   {110.10, 11010}, {1.2345, 12345}, {1.2361, 12361},
                 {1.23456, 12345},  {1.23459, 12345}, {1.2345996, 12346}, {0.87654, 8765},
                 {99.98, 99980},    {100.02, 10002},  {1234.5, 12345}};
    for (const auto& c : cases) EXPECT_EQ(PriceToPoints(c.price), c.points) << c.price;
}

// Worked cases: selling 2 lots from 110.25 to 110.10 is 15 points × 2 × 10 = 300. Buying 0.1 lot
// of GBPUSD up 16 points gives 16. Prices 1.23456 and 1.23459 share point 12345, so that profit is
// 0.
TEST(COrder, ProfitOfOrdersValuedAtABar) {
    struct Case {
        const char* symbol;
        int direction;
        double lots, open, at, profit;
    } cases[] = {{"USDJPY", -1, 2, 110.25, 110.10, 300.0},
                 {"GBPUSD", 1, 0.1, 1.2345, 1.2361, 16.0},
                 {"GBPUSD", 1, 1, 1.23456, 1.23459, 0.0},
                 // Across 100 the yen's point stays 0.01.
                 {"USDJPY", 1, 1, 99.98, 100.02, 40.0}};
    for (const auto& c : cases) {
        COrder book;
        book.AddOpenOrder(Order(c.direction, c.lots, c.open, c.symbol));
        book.MarkToMarket(Bar(c.at));
        EXPECT_NEAR(book.GetOpenOrder(0).fprofit, c.profit, 1e-9) << c.open << " -> " << c.at;
        EXPECT_NEAR(book.GetFloatProfit(), c.profit, 1e-9);
        EXPECT_EQ(book.GetOpenOrder(0).fCurPrice, c.at);
    }
    // A book with no orders keeps a floating profit of 0 after a mark.
    COrder empty;
    empty.MarkToMarket(Bar(1.2));
    EXPECT_EQ(empty.GetFloatProfit(), 0.0);
}

TEST(COrder, CloseOrder) {
    COrder book;
    for (double open : {1.1000, 1.2000, 1.3000}) book.AddOpenOrder(Order(1, 1, open));
    book.MarkToMarket(Bar(1.2010));
    const double floating = book.GetFloatProfit();

    // Indices below 0 or past the last open order close nothing and change no total.
    for (int bad : {-1, 3, 100}) {
        book.CloseOrder(bad, Bar(1.2010));
        EXPECT_EQ(book.GetOpenOrderCount(), 3);
        EXPECT_EQ(book.GetHstOrderCount(), 0);
        EXPECT_EQ(book.GetFloatProfit(), floating);
        EXPECT_EQ(book.GetWinCount() + book.GetLossCount(), 0);
    }

    // Closing the middle order moves the one after it down to index 1. Its 10 points at one lot
    // realise 100, and the floating profit falls by the same 100.
    book.CloseOrder(1, Bar(1.2010, 1104541200));
    ASSERT_EQ(book.GetOpenOrderCount(), 2);
    EXPECT_EQ(book.GetOpenOrder(0).fOpenPrice, 1.1000);
    EXPECT_EQ(book.GetOpenOrder(1).fOpenPrice, 1.3000);
    const OrderRecord closed = book.GetHstOrder(0);
    EXPECT_EQ(closed.nCloseTime, 1104541200);
    EXPECT_EQ(closed.fClosePrice, 1.2010);
    EXPECT_NEAR(closed.fprofit, 100.0, 1e-9);
    EXPECT_NEAR(book.GetHstProfit(), 100.0, 1e-9);
    EXPECT_NEAR(book.GetFloatProfit(), floating - 100.0, 1e-9);
    EXPECT_EQ(book.GetWinCount(), 1);

    // Closed on the bar it was opened on: 0.0 counts as a win.
    book.AddOpenOrder(Order(-1, 1, 1.2010));
    // The Sell added after the close is at index 2, behind the two Buys left open.
    book.CloseOrder(2, Bar(1.2010));
    EXPECT_EQ(book.GetHstOrder(1).fprofit, 0.0);
    EXPECT_EQ(book.GetWinCount(), 2);
    // Index 1 is now the Buy at 1.3000, closed 990 points down, so it is the first loss.
    book.CloseOrder(1, Bar(1.2010));
    EXPECT_EQ(book.GetLossCount(), 1);

    // Reset empties both lists and clears the realised profit and the counts.
    book.Reset();
    EXPECT_EQ(book.GetOpenOrderCount() + book.GetHstOrderCount(), 0);
    EXPECT_EQ(book.GetHstProfit(), 0.0);
    EXPECT_EQ(book.GetWinCount() + book.GetLossCount(), 0);
}

TEST(COrder, BarsValueOnlyTheOrdersOfTheirPair) {
    COrder book;
    book.AddOpenOrder(Order(1, 1, 1.2000));  // GBPUSD
    OrderRecord yen = Order(-1, 1, 110.00);
    yen.SetSymbol("USDJPY");
    book.AddOpenOrder(yen);

    // Marks value only orders whose symbol matches the market. The GBPUSD Buy from 1.2000 to
    // 1.1975 loses 25 points × 10 = 250.
    book.SetMarketSymbol("GBPUSD");
    book.MarkToMarket(Bar(1.1975));
    EXPECT_NEAR(book.GetOpenOrder(0).fprofit, -250.0, 1e-9);
    EXPECT_EQ(book.GetOpenOrder(1).fprofit, 0.0);  // never valued by a USDJPY bar
    EXPECT_EQ(book.GetOpenOrder(1).fCurPrice, 110.00);

    book.SetMarketSymbol("USDJPY");
    // The USDJPY Sell from 110.00 to 109.50 gains 50 points × 10 = 500. Total floating profit is
    // -250 + 500 = 250.
    book.MarkToMarket(Bar(109.50));
    EXPECT_EQ(book.GetOpenOrder(0).fCurPrice, 1.1975);  // keeps its last valuation
    EXPECT_NEAR(book.GetOpenOrder(0).fprofit, -250.0, 1e-9);
    EXPECT_NEAR(book.GetOpenOrder(1).fprofit, 500.0, 1e-9);
    EXPECT_NEAR(book.GetFloatProfit(), 250.0, 1e-9);

    // The GBPUSD order, closed while USDJPY is shown, closes at its last price.
    book.CloseOrder(0, Bar(109.40, 1104541200));
    // The close takes its time from the bar but its price from the order's last valuation, since
    // the bar is of another pair.
    const OrderRecord closed = book.GetHstOrder(0);
    EXPECT_EQ(closed.fClosePrice, 1.1975);
    EXPECT_EQ(closed.fCurPrice, 1.1975);
    EXPECT_EQ(closed.nCloseTime, 1104541200);
    EXPECT_NEAR(closed.fprofit, -250.0, 1e-9);
    EXPECT_NEAR(book.GetFloatProfit(), 500.0, 1e-9);
    EXPECT_EQ(book.GetLossCount(), 1);

    // The market stays through a reset of the book; a name longer than the
    // order's field is compared as the order stores it.
    book.Reset();
    EXPECT_EQ(book.GetMarketSymbol(), "USDJPY");
    OrderRecord longName = Order(1, 1, 1.0);
    // Twelve characters fill the name field. A mark from 1.0 to 1.0010 is 10 points × 10 = 100.
    longName.SetSymbol("ABCDEFGHIJKL");
    book.AddOpenOrder(longName);
    book.SetMarketSymbol("ABCDEFGHIJKL");
    book.MarkToMarket(Bar(1.0010));
    EXPECT_NEAR(book.GetOpenOrder(0).fprofit, 100.0, 1e-9);
}

// The same trades counted in whole points and to the fraction of a point:
// the mark, the close, the realised profit, the win and loss counts and the
// curve all take the exact figure, kept to the cent.
TEST(COrder, ExactProfitsCountTheFractionOfAPoint) {
    struct Case {
        const char* what;
        const char* symbol;
        int direction;
        double lots, open, close;
        double whole, exact;
    } cases[] = {
        {"Buy down 3.3 points", "GBPUSD", 1, 0.1, 1.10283, 1.10250, -3.0, -3.30},
        {"Buy down 0.6 points: no loss in whole points", "GBPUSD", 1, 0.1, 1.09909, 1.09903, 0.0,
         -0.60},
        {"Sell, price down 6.5 points", "GBPUSD", -1, 1, 1.25466, 1.25401, 60.0, 65.00},
        {"Sell of a yen pair", "USDJPY", -1, 1, 147.120, 146.985, 140.0, 135.00},
        {"a hundredth of a lot", "GBPUSD", 1, 0.01, 1.10283, 1.10250, -0.3, -0.33},
        {"a hundredth of a lot, to the cent", "GBPUSD", 1, 0.01, 1.10283, 1.10281, 0.0, -0.02},
        // The pair's point counts the whole move, across a power of ten too.
        {"USDSEK across 10", "USDSEK", 1, 1, 9.9990, 10.0010, 200.0, 200.00},
        {"USDJPY across 100", "USDJPY", 1, 1, 99.929, 100.566, 640.0, 637.00},
        {"USDJPY below 100", "USDJPY", -1, 0.1, 99.500, 99.250, 25.0, 25.00},
    };
    // Each case runs twice, in whole points and exact. For example, selling USDJPY from 147.120 to
    // 146.985 is 13.5 points, so 135.00 exact, but 14 whole points give 140.
    for (const Case& c : cases) {
        for (bool exact : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (exact ? ", exact" : ", whole points"));
            const double profit = exact ? c.exact : c.whole;
            CAccount account;
            // The mode is set before the order opens, so the open, mark and close all count the
            // same way.
            account.Book().SetExact(exact);
            account.Open(Order(c.direction, c.lots, c.open, c.symbol));
            account.MarkToMarket(Bar(c.close));
            // The stats' floating figure is read only after this refresh.
            account.RefreshFloat();
            EXPECT_NEAR(account.Stats().fFloatProfit, profit, 1e-9);
            ASSERT_TRUE(account.Close(0, Bar(c.close)));
            const OrderRecord closed = account.Book().GetHstOrder(0);
            const AccountStats& stats = account.Stats();
            if (exact) {
                // To the cent: the very double the cents give.
                EXPECT_EQ(closed.fprofit, profit);
                EXPECT_EQ(stats.fTotalProfit, profit);
            }
            EXPECT_NEAR(closed.fprofit, profit, 1e-9);
            EXPECT_NEAR(stats.fTotalMoney, kInitialMoney + profit, 1e-9);
            EXPECT_NEAR(stats.fFloatProfit, 0.0, 1e-9);
            // A profit of exactly 0 counts as a win. So "down 0.6 points" is a win in whole points
            // (0.0) but a loss when exact (-0.60).
            EXPECT_EQ(stats.nWinOrders, profit >= 0.0 ? 1 : 0);
            EXPECT_EQ(stats.nLossOrders, profit >= 0.0 ? 0 : 1);
            // The last balance on the curve is the initial money plus the realised profit.
            EXPECT_NEAR(account.Curve().m_arrBalance.back(), kInitialMoney + profit, 1e-9);
        }
    }
    // The switch is the run's, not the book's content: a reset keeps it.
    COrder book;
    // Reset clears orders but keeps the exact mode.
    book.SetExact(true);
    book.Reset();
    EXPECT_TRUE(book.IsExact());
}

// Fields are separated by " \t": the open time in raw seconds, prices to five decimals with zero
// stop and target, and the profit to four decimals.
TEST(ListBoxOrder, RowTextBeforeAndAfterTheNextBar) {
    COrder book;
    book.AddOpenOrder(Order(1, 0.1, 1.9160));
    std::vector<OrderRecord> orders;
    book.GetOpenOrders(orders);
    EXPECT_EQ(CListBoxOrder::FormatRow(orders[0]),
              "1104537600 \tBUY \t0.1 \tGBPUSD \t1.91600 \t0.00000 \t0.00000 \t1.91600 \t0.0000");
    // A mark at 1.9175 moves the current price and makes the profit 15 points × 0.1 × 10 = 15. The
    // Sell added afterwards starts at its own open.
    book.MarkToMarket(Bar(1.9175));
    book.AddOpenOrder(Order(-1, 10, 1.9175));
    book.GetOpenOrders(orders);
    CListBoxOrder list;
    list.FillOrders(orders);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.Rows()[0],
              "1104537600 \tBUY \t0.1 \tGBPUSD \t1.91600 \t0.00000 \t0.00000 \t1.91750 \t15.0000");
    EXPECT_EQ(list.Rows()[1].substr(0, 25), "1104537600 \tSELL \t10.0 \tG");
    // Filling the list selects no row.
    EXPECT_EQ(list.GetCurSel(), -1);
}

}  // namespace
