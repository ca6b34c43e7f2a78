#include <gtest/gtest.h>

#include "desk/Journal.h"
#include "platform/Translate.h"

namespace {

OrderRecord Closed(double profit, int direction = 1, int reason = OrderRecord::kByClose) {
    OrderRecord o;
    o.SetSymbol("GBPUSD");
    o.nDirection = direction;
    o.fOrderSize = 1.0;
    o.nOpenTime = 1104537600;
    o.nCloseTime = 1104537600 + 3600;
    o.fOpenPrice = 1.3;
    // 1 lot: ten money units a point.
    o.fClosePrice = 1.3 + direction * profit / 10.0 * 0.0001;
    o.fprofit = profit;
    o.nCloseReason = reason;
    return o;
}

TEST(Journal, SummaryOfAFixedListOfTrades) {
    // Balance 10000, 10100 (peak), 10050, 10020 (down 80 from 10100),
    // 10220 (peak), 10200, 10200.
    const CJournal journal(
        {Closed(100), Closed(-50), Closed(-30, -1), Closed(200), Closed(-20), Closed(0)});
    const CJournal::Summary& s = journal.GetSummary();
    EXPECT_EQ(s.nTrades, 6);
    EXPECT_EQ(s.nWins, 3);  // a trade of 0.0 counts as won, as the win count has it
    EXPECT_DOUBLE_EQ(s.fWinRate, 50.0);
    EXPECT_DOUBLE_EQ(s.fAverageWin, 100.0);
    EXPECT_DOUBLE_EQ(s.fAverageLoss, -100.0 / 3);
    ASSERT_TRUE(s.fProfitFactor);
    EXPECT_DOUBLE_EQ(*s.fProfitFactor, 3.0);
    EXPECT_DOUBLE_EQ(s.fExpectancy, 200.0 / 6);
    EXPECT_DOUBLE_EQ(s.fLargestWin, 200.0);
    EXPECT_DOUBLE_EQ(s.fLargestLoss, -50.0);
    EXPECT_DOUBLE_EQ(s.fMaxDrawdown, 80.0);
    EXPECT_DOUBLE_EQ(s.fMaxDrawdownPercent, 80.0 / 10100 * 100);
    EXPECT_EQ(s.nLongestLosingStreak, 2);
    EXPECT_EQ(journal.Entries()[2].nPoints, -3);  // a Sell that lost 30.0 at 1 lot

    const std::vector<std::pair<std::string, std::string>> expected = {
        {"trades", "6"},
        {"wins", "3"},
        {"losses", "3"},
        {"net_profit", "200.00"},
        {"win_rate", "50.00"},
        {"average_win", "100.00"},
        {"average_loss", "-33.33"},
        {"profit_factor", "3.00"},
        {"expectancy", "33.33"},
        {"largest_win", "200.00"},
        {"largest_loss", "-50.00"},
        {"max_drawdown", "80.00"},
        {"max_drawdown_percent", "0.79"},
        {"longest_losing_streak", "2"},
        {"average_r", "-"},  // no trade had a stop at entry
        {"expectancy_r", "-"},
        {"swap", "0.00"}};
    EXPECT_EQ(journal.Report(), expected);
}

// Trades opened with a stop get their profit over the money risked; the
// others none, and they do not count in the R figures.
TEST(Journal, RMultiplesOfTradesOpenedWithAStop) {
    OrderRecord twoR = Closed(60), lossR = Closed(-20), none = Closed(100);
    twoR.fRisk = 30.0;
    lossR.fRisk = 20.0;
    const CJournal journal({twoR, lossR, none});
    EXPECT_EQ(journal.Entries()[0].fR, 2.0);
    EXPECT_EQ(journal.Entries()[1].fR, -1.0);
    EXPECT_FALSE(journal.Entries()[2].fR);
    EXPECT_EQ(CJournal::Cells(journal.Entries()[0]).back(), "2.00");
    EXPECT_EQ(CJournal::Cells(journal.Entries()[2]).back(), "-");
    const auto report = journal.Report();
    EXPECT_EQ(report[report.size() - 3],
              (std::pair<std::string, std::string>{"average_r", "0.50"}));
    // 40 made on 50 risked.
    EXPECT_EQ(report[report.size() - 2],
              (std::pair<std::string, std::string>{"expectancy_r", "0.80"}));
}

TEST(Journal, EmptyAndWithoutLosses) {
    const CJournal none({});
    EXPECT_EQ(none.GetSummary().nTrades, 0);
    EXPECT_EQ(none.Report()[7].second, "-");  // no profit factor without a loss
    const CJournal wins({Closed(10), Closed(20)});
    EXPECT_FALSE(wins.GetSummary().fProfitFactor);
    EXPECT_EQ(wins.GetSummary().fMaxDrawdown, 0.0);
}

TEST(Journal, CsvIsQuotedAndTimedInUtc) {
    OrderRecord odd = Closed(-20, 1, OrderRecord::kByStopLoss);
    odd.SetSymbol("A,B\"C");
    odd.fReserved1 = 1.298;
    odd.fRisk = 40.0;
    odd.fCommission = 1.5;
    // It ran 5.5 pips for and 3 against; tagged twice, its note on two lines.
    const CJournal journal({odd}, 10000.0, false, false, [](CJournal::Entry& e) {
        e.excursion.fMfePips = 5.5;
        e.excursion.fMaePips = 3.0;
        e.excursion.fMfeMoney = 5.5;
        e.excursion.fMaeMoney = 3.0;
        e.excursion.fMfeR = 0.1375;
        e.excursion.fKept = -363.64;
        e.arrTags = {"breakout", "late entry"};
        e.strNote = "moved \"too\" early,\nthen waited";
    });
    EXPECT_EQ(journal.Csv(),
              "number,symbol,direction,lots,open_time,open_price,close_time,close_price,stop_loss,"
              "take_profit,points,profit,duration_seconds,closed_by,commission,swap,r_multiple,"
              "mfe_pips,mae_pips,tags,note\r\n"
              "1,\"A,B\"\"C\",BUY,1.0,2005-01-01T00:00:00Z,1.3,2005-01-01T01:00:00Z,1.2998,1.298,,"
              "-2,-20.00,3600,stop,1.50,0.00,-0.50,5.5,3.0,breakout;late entry,"
              "\"moved \"\"too\"\" early,\nthen waited\"\r\n");
    EXPECT_EQ(CJournal::Line(journal.Entries()[0]),
              "1 2005-01-01T00:00:00Z 2005-01-01T01:00:00Z BUY 1.0 A,B\"C 1.3 1.2998 -2 -20.00 "
              "3600 stop 1.50 0.00");
    EXPECT_EQ(CJournal::ExcursionText(journal.Entries()[0]),
              "MFE 5.5 点 (5.50, 0.14R)   MAE 3.0 点 (3.00)   保留 -364%");
    EXPECT_EQ(CJournal::CsvField("a\nb"), "\"a\nb\"");
    // A blind run's export: the times of day, no date.
    const std::string blind = journal.Csv(true);
    EXPECT_NE(blind.find(",****-**-**T00:00:00Z,1.3,****-**-**T01:00:00Z,"), std::string::npos)
        << blind;
    EXPECT_EQ(blind.find("2005"), std::string::npos) << blind;
}

// A run with exact profits shows points to one decimal and lots to two, in
// the session's line, the window's cells and the CSV; points are those the
// profit was booked at, so that a trade closed in whole points before the
// switch was turned on keeps them.
TEST(Journal, ExactRunShowsPointsToADecimalAndLotsToTwo) {
    OrderRecord exact = Closed(0);
    exact.fOrderSize = 0.05;
    exact.fOpenPrice = 1.10283;
    exact.fClosePrice = 1.10250;
    exact.fprofit = -1.65;            // 3.3 points at 0.05
    OrderRecord whole = Closed(-30);  // 3 points at 1 lot, booked in whole points
    OrderRecord small = Closed(0);
    small.fOrderSize = 0.1;
    small.fClosePrice = 1.299999;
    small.fprofit = -0.01;  // a tenth of a point at 0.1 lot
    const CJournal journal({exact, whole, small}, 10000.0, true);
    EXPECT_EQ(CJournal::Line(journal.Entries()[0]),
              "1 2005-01-01T00:00:00Z 2005-01-01T01:00:00Z BUY 0.05 GBPUSD 1.10283 1.1025 -3.3 "
              "-1.65 3600 Close 0.00 0.00");
    const std::vector<std::string> cells = CJournal::Cells(journal.Entries()[1]);
    EXPECT_EQ((std::vector<std::string>{cells[3], cells[10], cells[11]}),
              (std::vector<std::string>{"1.00", "-3.0", "-30.00"}));
    EXPECT_EQ(CJournal::Cells(journal.Entries()[2])[10], "0.0");  // not "-0.0"
    const std::string csv = journal.Csv();
    EXPECT_NE(csv.find("\r\n1,GBPUSD,BUY,0.05,2005-01-01T00:00:00Z,1.10283,"
                       "2005-01-01T01:00:00Z,1.1025,,,-3.3,-1.65,3600,Close,0.00,0.00,,0.0,0.0,,\r\n"),
              std::string::npos)
        << csv;
    EXPECT_EQ(journal.GetSummary().nLosses, 3);
}

// The window's table shows prices as the pair is quoted; the files keep them
// as they are.
TEST(Journal, TableQuotesPricesWithThePairsDecimals) {
    OrderRecord usd = Closed(54, 1, OrderRecord::kByTakeProfit);
    usd.fOpenPrice = 1.25466;
    usd.fClosePrice = 1.26;
    usd.fReserved2 = 1.26;
    OrderRecord jpy = Closed(-30, -1);
    jpy.SetSymbol("USDJPY");
    jpy.fOpenPrice = 147.1;
    jpy.fClosePrice = 147.4;
    jpy.fReserved1 = 148.0;
    const CJournal journal({usd, jpy});
    const std::vector<std::string> a = CJournal::Cells(journal.Entries()[0]);
    const std::vector<std::string> b = CJournal::Cells(journal.Entries()[1]);
    EXPECT_EQ((std::vector<std::string>{a[5], a[7], a[8], a[9]}),
              (std::vector<std::string>{"1.25466", "1.26000", "", "1.26000"}));
    EXPECT_EQ((std::vector<std::string>{b[5], b[7], b[8], b[9]}),
              (std::vector<std::string>{"147.100", "147.400", "148.000", ""}));
    EXPECT_NE(CJournal::Line(journal.Entries()[0]).find(" 1.25466 1.26 "), std::string::npos);
}

// In another language the window's texts change; the CSV, the session's
// lines and the report's names are formats of their own and stay.
TEST(Journal, FilesAndSessionLinesStayInAnotherLanguage) {
    OrderRecord stopped = Closed(-20, -1, OrderRecord::kByStopLoss);
    stopped.fRisk = 20.0;
    const CJournal journal({stopped, Closed(15, 1, OrderRecord::kByTakeProfit)});
    const std::string csv = journal.Csv();
    const std::string line = CJournal::Line(journal.Entries()[0]);
    const auto report = journal.Report();
    SetTranslateHook([](const char*, const char*) { return std::string("X"); });
    EXPECT_EQ(CJournal::Columns()[1], "X");
    EXPECT_EQ(journal.Csv(), csv);
    EXPECT_EQ(CJournal::Line(journal.Entries()[0]), line);
    EXPECT_EQ(journal.Report(), report);
    EXPECT_STREQ(CJournal::RemovedReasonName(RemovedPending::kExpired), "expired");
    SetTranslateHook(nullptr);
}

}  // namespace
