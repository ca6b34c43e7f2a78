/*
 * Drives the trading window through replayed M1 bars and checks the statistics panel, order-list
 * selection, lot parsing, the exact-profit setting, per-symbol valuation, the help text and the
 * balance curve drawing. The fixture writes a GBPUSD history of flat bars, imports it into period
 * files and opens a window on the folder. Start can be called again from a test to swap in another
 * history and a fresh window. Stats reads six statistic fields in a fixed order, so one vector
 * comparison covers the whole panel. The curve tests draw into a recording canvas and search the
 * logged calls.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "window/HelpText.h"
#include "window/TarvelloWindow.h"

namespace {

using W = CTarvelloWindow;

// A GBPUSD history whose M1 bars close at the given prices, replayed in M1.
class TradeTest : public ::testing::Test {
protected:
    void SetUp() override { Start({1.2000, 1.1975, 1.1990, 1.2010, 1.2020, 1.2030}); }
    // Each call overwrites g.hst and builds a new window, so the last call decides what a test
    // sees. No period is chosen here, so there is no current bar until a test calls OnPeriod.
    void Start(const std::vector<double>& closes) {
        std::vector<BarRecord> bars;
        for (std::size_t i = 0; i < closes.size(); ++i) {
            BarRecord b;
            b.time = 1104537600 + static_cast<int>(i) * 60;
            b.open = b.low = b.high = b.close = closes[i];
            bars.push_back(b);
        }
        WriteHst(m_dir / "g.hst", "GBPUSD", bars);
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(m_dir / "g.hst", m_dir.Path() + "/history/", nullptr, {}, 0,
                                   CZone(), ImportChoices{.replace = true})
                      .status,
                  ImportResult::Status::kOk);
        ChooseClassicReplay(m_dir.Path());
        m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
        m_wnd->OnInitDialog();
        m_wnd->LayoutControls(939, 766);
    }
    // Indices follow this list: Stats()[2] is the floating profit and Stats()[3] the profit rate.
    std::vector<std::string> Stats() const {
        std::vector<std::string> out;
        for (int id : {W::IDC_TOTAL_MONEY, W::IDC_TOTAL_PROFIT, W::IDC_FLOAT_PROFIT,
                       W::IDC_PROFIT_RATE, W::IDC_WIN_ORDERS, W::IDC_LOSS_ORDERS})
            out.push_back(m_wnd->Desk().GetStatText(id));
        return out;
    }
    // Fails the test when the box has no entry with that text.
    void SelectLots(const std::string& text) {
        const auto& items = m_wnd->LotsBox().Items();
        auto it = std::find(items.begin(), items.end(), text);
        ASSERT_NE(it, items.end());
        m_wnd->LotsBox().SetCurSel(static_cast<int>(it - items.begin()));
    }

    TempDir m_dir;
    FakePort m_port;
    std::unique_ptr<CTarvelloWindow> m_wnd;
};

TEST_F(TradeTest, StatisticsFollowTheBarsAndTheCloses) {
    // The profit rate reads "0" at the very start but "1" after a retrain, as checked below.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"10000", "0", "0", "0", "0", "0"}));
    m_wnd->Desk().OnBuy();  // no bar yet: no price, no order
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrderCount(), 0);

    m_wnd->Replay().OnPeriod(period::M1);  // bar 0, close 1.2000
    SelectLots("1");
    m_wnd->Desk().OnBuy();
    ASSERT_EQ(m_wnd->Run().Account().List().GetCount(), 1);
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 0);
    EXPECT_EQ(Stats(), (std::vector<std::string>{"10000", "0", "0", "0", "0", "0"}));

    m_wnd->Replay().OnNextBar();  // 1.1975: only the floating profit moves
    // One lot bought at 1.2000 and valued at 1.1975: the 0.0025 drop shows as -250 floating, while
    // money and closed profit wait for the close.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"10000", "0", "-250", "0", "0", "0"}));
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 0);  // kept across the bar

    m_wnd->Desk().OnCloseOrder();
    // Closing books the -250: money 10000 - 250 = 9750, profit rate 9750 / 10000 = 0.975, and one
    // loss. The curve gains one balance per closed order.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"9750", "-250", "0", "0.975", "0", "1"}));
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance, (std::vector<double>{10000.0, 9750.0}));
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), -1);  // the list is empty

    // Opened and closed on the same bar: 0.0 is a win, the curve repeats its value.
    m_wnd->Desk().OnSell();
    m_wnd->Desk().OnCloseOrder();
    // The zero result is counted as a win.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"9750", "-250", "0", "0.975", "1", "1"}));
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance.back(), 9750.0);

    m_wnd->Desk().OnRetrain();
    // A retrain restores the starting money and counters, clears the curve back to its single
    // 10000, and empties the cursor and chart.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"10000", "0", "0", "1", "0", "0"}));
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance, std::vector<double>{10000.0});
    EXPECT_EQ(m_wnd->Run().Cursor().GetIndex(), -1);
    EXPECT_TRUE(m_wnd->Run().Chart().Bars().empty());
    // The current bar survives a retrain: Buy opens at the last close seen.
    m_wnd->Desk().OnBuy();
    EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(0).fOpenPrice, 1.1975);
    EXPECT_TRUE(m_port.m_arrMessages.empty());  // no trade command says anything
}

TEST_F(TradeTest, SelectionAfterEachClose) {
    m_wnd->Replay().OnPeriod(period::M1);
    for (int i = 0; i < 4; ++i) m_wnd->Desk().OnBuy();
    // A new order's row becomes the selection, so after four Buys the last row, 3, is selected.
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 3);
    m_wnd->Desk().SelectOrderRow(2);
    // Closing row 2 of 4 leaves 3 rows with the row above it, 1, selected. Closing row 0 below
    // keeps the selection on 0.
    m_wnd->Desk().OnCloseOrder();
    EXPECT_EQ(m_wnd->Run().Account().List().GetCount(), 3);
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 1);
    m_wnd->Desk().SelectOrderRow(0);
    m_wnd->Desk().OnCloseOrder();
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 0);
    // These two closes act on whatever row the selection moved to, and together they empty the
    // list.
    m_wnd->Desk().OnCloseOrder();
    m_wnd->Desk().OnCloseOrder();
    EXPECT_EQ(m_wnd->Run().Account().List().GetCount(), 0);
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), -1);
    const int closed = m_wnd->Run().Account().Book().GetHstOrderCount();
    m_wnd->Desk().OnCloseOrder();  // nothing selected
    // With the selection at -1 the close adds nothing to the history.
    EXPECT_EQ(m_wnd->Run().Account().Book().GetHstOrderCount(), closed);
}

TEST_F(TradeTest, RetrainEmptiesTheOrderList) {
    m_wnd->Replay().OnPeriod(period::M1);
    m_wnd->Desk().OnBuy();
    m_wnd->Desk().OnBuy();
    // The counter is cleared so the flag check sees only what the retrain reported.
    m_port.m_nChanges = 0;
    m_wnd->Desk().OnRetrain();
    // The orders are gone, and so are their rows.
    EXPECT_EQ(m_wnd->Run().Account().List().GetCount(), 0);
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), -1);
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kOrderList);
    // Selecting a row that no longer exists and closing must leave the history, the curve and the
    // profit rate at their starting values.
    m_wnd->Desk().SelectOrderRow(1);
    m_wnd->Desk().OnCloseOrder();
    EXPECT_EQ(m_wnd->Run().Account().Book().GetHstOrderCount(), 0);
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance, std::vector<double>{10000.0});
    EXPECT_EQ(Stats()[3], "1");
}

TEST_F(TradeTest, LotSizes) {
    m_wnd->Replay().OnPeriod(period::M1);
    // The lots an order opens with in whole points and with exact profits (0: refused).
    struct Case {
        const char* typed;
        double lots, exactLots;
    } cases[] = {
        {"0.35", 0, 0.35},  // would be listed as 0.3 and valued at 0.35
        {"100", 0, 0},      // beyond the last entry
        {"1e308", 0, 0},    // would value the order at inf
        {"0.05", 0, 0.05},  // below the first entry
        {"0.01", 0, 0.01}, {"0.005", 0, 0},   {"1.255", 0, 0},   {"90.01", 0, 0},
        {"abc", 0, 0},     {"0", 0, 0},       {"-1", 0, 0},      {"", 0, 0},
        {"2.5x", 0, 0},    {"inf", 0, 0},     {"nan", 0, 0},     {"0x10", 0, 0},
        {"90", 90, 90},    {"0.1", 0.1, 0.1}, {"2.5", 2.5, 2.5}, {" 7 ", 7, 7},
    };
    // Each case runs in both modes. Whole-point mode takes 0.1 to 90 with one decimal, and exact
    // mode takes 0.01 to 90 with two. For example, "0.35" is refused only in whole-point mode, and
    // " 7 " is accepted despite its spaces.
    for (bool exact : {false, true}) {
        m_wnd->Desk().SetExactProfit(exact, false);
        const std::string refused =
            exact ? "手数必须在0.01到90之间,最多两位小数!" : "手数必须在0.1到90之间,最多一位小数!";
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (exact ? ", exact" : ""));
            const double lots = exact ? c.exactLots : c.lots;
            // With no entry selected, the typed edit text is the only source of the lot size.
            m_wnd->LotsBox().SetCurSel(-1);
            m_wnd->LotsBox().SetEditText(c.typed);
            // Clearing the messages lets each case expect exactly its own refusal and nothing
            // else.
            m_port.m_arrMessages.clear();
            const int before = m_wnd->Run().Account().Book().GetOpenOrderCount();
            m_wnd->Desk().OnSell();
            const int after = m_wnd->Run().Account().Book().GetOpenOrderCount();
            // A refused entry opens nothing and shows exactly the mode's refusal text; an accepted
            // one opens one order of that exact size and shows no message.
            EXPECT_EQ(after - before, lots > 0 ? 1 : 0);
            if (lots > 0) {
                EXPECT_EQ(m_wnd->Run().Account().Book().GetOpenOrder(after - 1).fOrderSize, lots);
                EXPECT_TRUE(m_port.m_arrMessages.empty());
            } else {
                EXPECT_EQ(m_port.m_arrMessages, std::vector<std::string>{refused});
            }
        }
        // The row shows the lots as finely as they may be typed.
        SelectLots("10");
        m_wnd->Desk().OnBuy();
        // A one-decimal row text such as "10.0" in whole-point mode becomes "10.00" in exact mode.
        EXPECT_NE(
            m_wnd->Run().Account().List().Rows().back().find(exact ? " \t10.00 \t" : " \t10.0 \t"),
            std::string::npos);
    }
}

// Switched during a trade, exact profits value the open order at once and
// close it to the cent; the switch is remembered in the settings file, and
// the environment overrides the file.
TEST_F(TradeTest, ExactProfitsSwitchedDuringATrade) {
    // 0.1 lot at 1.10283 valued at 1.10250 is a 3.3-point loss. Whole-point mode shows it as -3,
    // and exact mode shows -3.3 as soon as it is switched on, with no new bar needed.
    Start({1.10283, 1.10250, 1.10250});
    m_wnd->Replay().OnPeriod(period::M1);
    m_wnd->Desk().OnBuy();  // 0.1 at 1.10283
    ASSERT_TRUE(m_wnd->Replay().StepNextBar());
    EXPECT_EQ(Stats()[2], "-3");
    m_wnd->Desk().SelectOrderRow(0);
    // The second argument true writes the switch to tarvello.ini, as the file check and the reload
    // below show.
    m_wnd->Desk().SetExactProfit(true, true);
    EXPECT_EQ(Stats()[2], "-3.3");
    EXPECT_EQ(m_wnd->Run().Account().List().Rows()[0],
              "1104537600 \tBUY \t0.10 \tGBPUSD \t1.10283 \t0.00000 \t0.00000 \t1.10250 \t-3.3000");
    EXPECT_EQ(m_wnd->Run().Account().List().GetCurSel(), 0);
    m_wnd->Desk().OnCloseOrder();
    // The exact close books 10000 - 3.3 = 9996.7, a profit rate of 9996.7 / 10000 = 0.99967.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"9996.7", "-3.3", "0", "0.99967", "0", "1"}));
    m_wnd->Desk().SetExactProfit(false, false);  // a script's switch leaves the file alone
    EXPECT_NE(ReadFileBytes(m_dir / "tarvello.ini").find("ExactProfit=1"), std::string::npos);

    ChooseClassicReplay(m_dir.Path());

    // A new window on the same folder picks up the saved switch.
    m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
    m_wnd->OnInitDialog();
    EXPECT_TRUE(m_wnd->Run().IsExact());
    ::setenv("TARVELLO_EXACT_PROFIT", "0", 1);
    ChooseClassicReplay(m_dir.Path());
    m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
    m_wnd->OnInitDialog();
    ::unsetenv("TARVELLO_EXACT_PROFIT");
    EXPECT_FALSE(m_wnd->Run().IsExact());
}

TEST_F(TradeTest, OrdersAreValuedOnlyByTheirOwnPair) {
    std::vector<BarRecord> yen;
    for (double close : {110.00, 110.50, 111.00, 111.50, 112.00, 112.50}) {
        BarRecord b;
        b.time = 1104537600 + static_cast<int>(yen.size()) * 60;
        b.open = b.low = b.high = b.close = close;
        yen.push_back(b);
    }
    // The USDJPY history goes into the same history folder, so both symbols appear in the currency
    // box.
    WriteHst(m_dir / "j.hst", "USDJPY", yen);
    ASSERT_EQ(BuildPeriodFiles(m_dir / "j.hst", m_dir.Path() + "/history/", nullptr).status,
              ImportResult::Status::kOk);
    ChooseClassicReplay(m_dir.Path());
    m_wnd = std::make_unique<CTarvelloWindow>(m_port, m_dir.Path() + "/");
    m_wnd->OnInitDialog();
    m_wnd->LayoutControls(939, 766);
    // Switching symbols goes through the same handler as a change in the currency box; a missing
    // symbol fails the test.
    auto pick = [&](const std::string& symbol) {
        const int i = m_wnd->CurrencyBox().FindString(-1, symbol);
        ASSERT_GE(i, 0);
        m_wnd->Replay().OnSelchangeCurrency(i);
    };

    pick("GBPUSD");
    m_wnd->Replay().OnPeriod(period::M1);  // bar 0, 1.2000
    SelectLots("1");
    m_wnd->Desk().OnBuy();
    m_wnd->Replay().OnNextBar();  // 1.1975
    EXPECT_EQ(Stats()[2], "-250");

    // Shown USDJPY: the GBPUSD order keeps its valuation, bar after bar.
    pick("USDJPY");
    EXPECT_EQ(Stats()[2], "-250");
    m_wnd->Replay().OnNextBar();  // USDJPY bar 2, 111.00
    EXPECT_EQ(Stats()[2], "-250");
    ASSERT_EQ(m_wnd->Run().Account().List().GetCount(), 1);
    EXPECT_NE(m_wnd->Run().Account().List().Rows()[0].find(" \t1.19750 \t-250.0000"),
              std::string::npos)
        << m_wnd->Run().Account().List().Rows()[0];

    // A USDJPY order is valued by USDJPY bars only.
    m_wnd->Desk().OnSell();       // at 111.00
    m_wnd->Replay().OnNextBar();  // 111.50: -50 points
    // The Sell at 111.00 valued at 111.50 is -500 at one lot; added to GBPUSD's -250, the floating
    // total is -750.
    EXPECT_EQ(Stats()[2], "-750");

    // Close of the GBPUSD row while USDJPY is shown: at its last price.
    m_wnd->Desk().SelectOrderRow(0);
    m_wnd->Desk().OnCloseOrder();
    const OrderRecord closed = m_wnd->Run().Account().Book().GetHstOrder(0);
    EXPECT_EQ(closed.Symbol(), "GBPUSD");
    // The close uses GBPUSD's last price, 1.1975, not the USDJPY bar shown on screen.
    EXPECT_EQ(closed.fClosePrice, 1.1975);
    // After this close only the USDJPY order floats, at -500.
    EXPECT_EQ(Stats(), (std::vector<std::string>{"9750", "-250", "-500", "0.975", "0", "1"}));
    EXPECT_EQ(m_wnd->Run().Account().Curve().m_arrBalance, (std::vector<double>{10000.0, 9750.0}));

    // Back on GBPUSD (bar 3, 1.2010) the USDJPY order keeps its -500.
    pick("GBPUSD");
    EXPECT_EQ(Stats()[2], "-500");
}

TEST_F(TradeTest, CurveWindowHelpAndDelete) {
    // Each call toggles the curve window, so two calls leave it hidden again.
    m_wnd->OnBalanceCurve();
    EXPECT_TRUE(m_port.m_bCurveVisible);
    m_wnd->OnBalanceCurve();
    EXPECT_FALSE(m_port.m_bCurveVisible);
    m_wnd->OnHelp();
    m_wnd->OnHelp();
    ASSERT_EQ(m_port.m_arrHelp.size(), 2u);
    // Showing help twice must give the same text both times.
    EXPECT_EQ(m_port.m_arrHelp[0], m_port.m_arrHelp[1]);
    m_port.m_nChanges = 0;
    // The counter is cleared so the flag seen comes only from the delete key.
    m_wnd->Charts().OnDeleteKey();
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);
}

TEST(HelpText, Exactly) {
    // Compares the whole text, including its \r\n line ends, so any change of wording or spacing
    // fails here.
    EXPECT_EQ(BuildHelpText(),
              "<软件帮助>"
              "\r\n本软件的使用非常简单,操作非常方便,你只需想办法盈利就行:)"
              "\r\n(1)载入历史数据如\"GBPUSD.hst文件\",稍等片刻,载入完成后,就可以买卖"
              "\r\n(2)快捷键:"
              "\r\n      BUY\t\t- 'B'"
              "\r\n      SELL\t\t- 'S'"
              "\r\n      CLOSE\t- 'C'"
              "\r\n     下根K线\t- '空格键'"
              "\r\n     资金曲线\t- 'Z'"
              "\r\n(3)点击查看资金曲线,可以实时查看资金走势情况"
              "\r\n\r\n注：本软件采用多线工作方式,若被杀毒软件或者防火墙拦截"
              "\r\n    要允许本软件运行!");
}

std::vector<std::string> DrawCurve(const CBalanceCurve& curve, int w, int h) {
    RecordingCanvas canvas(w, h);
    curve.DrawCurve(canvas, w, h);
    return canvas.Calls();
}

// All drawing goes to the surface "@1" that is created first and copied out by the final BitBlt,
// so each drawing call is logged with that prefix.
bool Has(const std::vector<std::string>& calls, const std::string& line) {
    return std::find(calls.begin(), calls.end(), "@1 " + line) != calls.end();
}

TEST(BalanceCurve, DrawCurve) {
    OrderRecord win;
    win.fprofit = 250.0;
    CBalanceCurve curve;
    // One win of 250 gives balances of 10000 and 10250. The second point lands at x 250, and the
    // line is carried on to the right edge at 500.
    curve.AddClosedOrder(win);
    auto calls = DrawCurve(curve, 500, 400);
    EXPECT_EQ(calls.front(), "CreateCompatible 500 400 -> @1");
    EXPECT_TRUE(Has(calls, "Rectangle 0 0 500 400"));
    EXPECT_TRUE(Has(calls, "SetBrush 0x3c3c00"));  // RGB(0, 60, 60)
    EXPECT_TRUE(Has(calls, "MoveTo 0 40"));        // 10 % of the height
    EXPECT_TRUE(Has(calls, "LineTo 0 400"));       // 10000 on the bottom edge
    EXPECT_TRUE(Has(calls, "TextOut 0 380 10000"));
    EXPECT_TRUE(Has(calls, "LineTo 250 80"));  // 10250, 20 % below the top
    EXPECT_TRUE(Has(calls, "SetPen 0 1 0x008080"));
    EXPECT_TRUE(Has(calls, "LineTo 500 80"));
    EXPECT_TRUE(Has(calls, "TextOut 400 60 10250"));
    // The heading shows the balance, the profit and the balance as a percentage of 10000: 10250 /
    // 10000 = 102.5%.
    EXPECT_TRUE(Has(calls, "TextOut 0 10 资产:10250.0 盈亏:250.0 盈利率:102.5%"));
    EXPECT_EQ(calls.back(), "BitBlt 0 0 500 400 from @1 0 0");

    OrderRecord loss;
    loss.fprofit = -300.0;
    CBalanceCurve losing;
    losing.AddClosedOrder(loss);
    // A 300 loss gives 9700 and 9700 / 10000 = 97.0%.
    EXPECT_TRUE(
        Has(DrawCurve(losing, 500, 400), "TextOut 0 10 资产:9700.0 盈亏:-300.0 盈利率:97.0%"));

    // At the start all values are equal: the point lies on the bottom edge.
    CBalanceCurve start;
    calls = DrawCurve(start, 500, 400);
    EXPECT_TRUE(Has(calls, "LineTo 0 400"));
    EXPECT_TRUE(Has(calls, "TextOut 0 10 资产:10000.0 盈亏:0.0 盈利率:100.0%"));

    // More points than pixels: a step of 0 puts them all on the left edge.
    for (int i = 0; i < 30; ++i) curve.AddClosedOrder(i % 2 ? win : loss);
    // The curve now holds 32 balances across 20 pixels, so the step is 0. Every LineTo except the
    // one to the right edge at x 20 stays at x 0.
    calls = DrawCurve(curve, 20, 100);
    for (const auto& c : calls)
        if (c.rfind("@1 LineTo", 0) == 0 && c != "@1 LineTo 20 " + c.substr(c.rfind(' ') + 1)) {
            EXPECT_EQ(c.substr(0, 12), "@1 LineTo 0 ") << c;
        }
}

}  // namespace
