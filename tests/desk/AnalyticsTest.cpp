/*
 * Checks CAnalytics against a hand-worked journal. JournalOf turns compact Trade rows into
 * OrderRecords and a CJournal, Fixture gives six trades and FixtureEquity gives eight equity
 * points, and each test builds a CAnalytics from them with a deposit of 10,000 and a display zone.
 * The tests then compare metrics, printed lines, table rows, series and breakdown groups with
 * figures worked out by hand. When a filter narrows the trades, the metrics are taken from the
 * curves of the kept trades. The last tests cover figures with no defined value and how the zone
 * moves hours, weekdays and days.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "data/BarTime.h"
#include "desk/Analytics.h"

namespace {

// Seconds for a UTC wall time, built from DaysFromCivil's day count: At(2024, 3, 4, 9, 15) is that
// count × 86400 + 32400 + 900. Minutes default to 0, so At(2024, 3, 5, 14) is 14:00.
std::int32_t At(int y, int mo, int d, int h, int mi = 0) {
    return static_cast<std::int32_t>(DaysFromCivil(y, mo, d) * 86400 + h * 3600 + mi * 60);
}

// One trade as the tests write it. JournalOf gives every trade the same other fields (size 1, open
// and close price 1.1), so only profit and risk set its money and R.
struct Trade {
    const char* pair;
    int direction;
    double profit;
    double risk;  // 0: opened without a stop
    std::int32_t open;
    std::int32_t close;
    std::vector<std::string> tags;
};

// Builds a CJournal from Trade rows in the order given, keeping each row's tags beside it so the
// callback can attach them.
CJournal JournalOf(const std::vector<Trade>& trades) {
    std::vector<OrderRecord> orders;
    std::vector<std::vector<std::string>> tags;
    for (const Trade& t : trades) {
        OrderRecord o;
        o.SetSymbol(t.pair);
        o.nDirection = t.direction;
        o.fOrderSize = 1.0;
        o.fOpenPrice = 1.1;
        o.fClosePrice = 1.1;
        o.fprofit = t.profit;
        o.fRisk = t.risk;
        o.nOpenTime = t.open;
        o.nCloseTime = t.close;
        // The ticket is the row's 1-based index. The callback below subtracts 1 from it to index
        // tags, so tickets must stay in step with the push order.
        o.nTicket = static_cast<std::int32_t>(orders.size()) + 1;
        orders.push_back(o);
        tags.push_back(t.tags);
    }
    // The callback captures tags by reference, and tags lives only until JournalOf returns.
    return CJournal(orders, 10000.0, true, false, [&](CJournal::Entry& e) {
        e.arrTags = tags[static_cast<std::size_t>(e.order.nTicket) - 1];
    });
}

// Six trades in close order, deposit 10,000, UTC (2024-03-04 is a Monday).
// Profits +200, -100, 0, -100, +150, -50; risks 100, 100, 100, 100, 50, 50,
// so R = 2, -1, 0, -1, 3, -1.
CJournal Fixture() {
    // Hold times, close minus open: 7200, 3600, 1800, 14400, 14400 and 10800 seconds. The fifth
    // trade opens at hour 22 on Thursday and closes on Friday, and the breakdown and daily checks
    // below depend on that split.
    return JournalOf({
        {"EURUSD", 1, 200, 100, At(2024, 3, 4, 9, 15), At(2024, 3, 4, 11, 15), {"breakout"}},
        {"EURUSD", -1, -100, 100, At(2024, 3, 5, 14), At(2024, 3, 5, 15), {"breakout", "news"}},
        {"USDJPY", 1, 0, 100, At(2024, 3, 5, 16, 30), At(2024, 3, 5, 17), {}},
        {"USDJPY", -1, -100, 100, At(2024, 3, 6, 9, 45), At(2024, 3, 6, 13, 45), {"news"}},
        // Opened on Thursday, closed on Friday.
        {"EURUSD", 1, 150, 50, At(2024, 3, 7, 22), At(2024, 3, 8, 2), {"breakout"}},
        {"USDJPY", -1, -50, 50, At(2024, 3, 8, 9), At(2024, 3, 8, 12), {"news"}},
    });
}

// The account's equity after each move: Monday dips to 9,950 inside a move
// before the first trade's close takes it to 10,200; Wednesday's move
// passes 9,900, the deepest fall (300 from 10,200). No points on Thursday.
std::vector<EquityPoint> FixtureEquity() {
    // Each point is a time and three amounts. Here the last amount is always the lowest, and the
    // drawdown series and the equity drawdown read it.
    return {
        {At(2024, 3, 4, 10), 10000, 10100, 9950},  {At(2024, 3, 4, 11, 15), 10200, 10200, 10100},
        {At(2024, 3, 5, 15), 10100, 10100, 10080}, {At(2024, 3, 5, 17), 10100, 10100, 10100},
        {At(2024, 3, 6, 12), 10100, 10020, 9900},  {At(2024, 3, 6, 13, 45), 10000, 10000, 10000},
        {At(2024, 3, 8, 2), 10150, 10150, 10150},  {At(2024, 3, 8, 12), 10100, 10100, 10050},
    };
}

// Finds a printed figure by a linear scan of Lines(). A missing key records a non-fatal failure
// and returns an empty string, so the caller's comparison fails too but the test goes on.
std::string Value(const CAnalytics& a, const std::string& name) {
    for (const auto& [key, value] : a.Lines())
        if (key == name) return value;
    ADD_FAILURE() << "no line " << name;
    return "";
}

TEST(Analytics, EveryMetricOfTheFixture) {
    const CAnalytics a(Fixture(), FixtureEquity(), 10000.0, CZone::Utc());
    const AnalyticsMetrics& m = a.Metrics();
    EXPECT_EQ(m.nTrades, 6);
    // Wins 200, 150; losses -100, -100, -50; the 0 apart.
    EXPECT_EQ(m.nWins, 2);
    EXPECT_EQ(m.nLosses, 3);
    EXPECT_EQ(m.nBreakEven, 1);
    // Optional figures are dereferenced directly because the fixture defines all of them. Win rate
    // is 2 of all 6 trades, the break-even one included; profit factor is gross wins 350 over
    // gross losses 250.
    EXPECT_NEAR(*m.fWinRate, 100.0 / 3, 1e-9);
    EXPECT_NEAR(*m.fProfitFactor, 350.0 / 250.0, 1e-9);
    EXPECT_NEAR(*m.fExpectancy, 100.0 / 6, 1e-9);
    EXPECT_NEAR(m.fNetProfit, 100.0, 1e-9);
    // Mean R 2/6; deviations 5/3, -4/3, -1/3, -4/3, 8/3, -4/3, squares sum
    // 46/3, s = sqrt(46/15) = 1.75119; half width 2.570582 x s / sqrt(6) =
    // 1.83776.
    EXPECT_NEAR(*m.fMeanR, 1.0 / 3, 1e-9);
    // Mean R ± half width: 0.333333 − 1.83776 = −1.504428 and 0.333333 + 1.83776 = 2.171095, with
    // T95 at 5 degrees of freedom for 6 trades.
    EXPECT_NEAR(*m.fMeanRLow, -1.504428, 1e-5);
    EXPECT_NEAR(*m.fMeanRHigh, 2.171095, 1e-5);
    EXPECT_DOUBLE_EQ(*m.fLargestWin, 200.0);
    EXPECT_DOUBLE_EQ(*m.fLargestLoss, -100.0);
    // W L 0 L W L: the break-even trade parts the two losses of 100.
    EXPECT_EQ(m.nLongestWinStreak, 1);
    EXPECT_EQ(m.nLongestLossStreak, 1);
    EXPECT_DOUBLE_EQ(m.fWinStreakMoney, 200.0);
    EXPECT_DOUBLE_EQ(m.fLossStreakMoney, -100.0);
    // Balance 10000, 10200, 10100, 10100, 10000, 10150, 10100: 200 below
    // the peak of 10,200 (1.96 %); recovery 100 / 200.
    EXPECT_NEAR(m.fMaxDrawdown, 200.0, 1e-9);
    EXPECT_NEAR(m.fMaxDrawdownPercent, 200.0 / 10200 * 100, 1e-9);
    // Net profit 100 over the balance drawdown 200.
    EXPECT_NEAR(*m.fRecoveryFactor, 0.5, 1e-9);
    // Equity: Wednesday's low of 9,900 against the peak of 10,200.
    EXPECT_NEAR(m.fEquityMaxDrawdown, 300.0, 1e-9);
    // 300 / 10200 = 2.94%, measured against the equity peak, not the deposit.
    EXPECT_NEAR(m.fEquityMaxDrawdownPercent, 300.0 / 10200 * 100, 1e-9);
    // Days Mon 10200, Tue 10100, Wed 10000, Fri 10100 against 10000 first:
    // r = .02, -.0098039, -.0099010, .01; mean .0025738, s .0149181,
    // downside sqrt((.0098039^2 + .0099010^2) / 3) = .0080446.
    EXPECT_NEAR(*m.fSharpe, 2.738778, 1e-5);
    EXPECT_NEAR(*m.fSortino, 5.078860, 1e-5);
    // Profits: mean 100/6, s = sqrt(250000/15) = 129.099; sqrt(6) x mean / s
    // = sqrt(0.1).
    EXPECT_NEAR(*m.fSqn, std::sqrt(0.1), 1e-9);
    // (7200 + 3600 + 1800 + 14400 + 14400 + 10800) / 6.
    EXPECT_NEAR(*m.fAverageHoldSeconds, 8700.0, 1e-9);

    // Amounts print with two decimals (100/3 as 33.33, sqrt(0.1) as 0.32); counts and hold seconds
    // print as integers.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"trades", "6"},
        {"wins", "2"},
        {"losses", "3"},
        {"breakeven", "1"},
        {"win_rate", "33.33"},
        {"profit_factor", "1.40"},
        {"expectancy", "16.67"},
        {"mean_r", "0.33"},
        {"mean_r_low", "-1.50"},
        {"mean_r_high", "2.17"},
        {"largest_win", "200.00"},
        {"largest_loss", "-100.00"},
        {"longest_win_streak", "1"},
        {"longest_loss_streak", "1"},
        {"win_streak_money", "200.00"},
        {"loss_streak_money", "-100.00"},
        {"max_drawdown", "200.00"},
        {"max_drawdown_percent", "1.96"},
        {"equity_max_drawdown", "300.00"},
        {"equity_max_drawdown_percent", "2.94"},
        {"recovery_factor", "0.50"},
        {"sharpe", "2.74"},
        {"sortino", "5.08"},
        {"sqn", "0.32"},
        {"average_hold_seconds", "8700"},
        {"net_profit", "100.00"},
    };
    // Comparing the whole vector checks the order of the 26 keys as well as their values.
    EXPECT_EQ(a.Lines(), expected);

    const std::vector<std::pair<std::string, std::string>> table = a.Table();
    // Finds a table row by its label. An absent label yields "missing", so the failure message
    // shows the row was not found.
    const auto row = [&](const std::string& label) {
        const auto it = std::find_if(table.begin(), table.end(),
                                     [&](const auto& r) { return r.first == label; });
        return it == table.end() ? std::string("missing") : it->second;
    };
    // Table rows join figures: the interval as "low .. high", percent signs, a drawdown with its
    // percent in parentheses, and 8700 seconds as 02:25:00.
    EXPECT_EQ(row("平均R的95%区间"), "-1.50 .. 2.17");
    EXPECT_EQ(row("胜率"), "33.33%");
    EXPECT_EQ(row("净值最大回撤"), "300.00 (2.94%)");
    EXPECT_EQ(row("平均持仓时间"), "02:25:00");
    EXPECT_EQ(row("连亏最多亏损"), "-100.00");
}

// The balance series has the start plus one point per closed trade (7 values); the drawdown and
// equity series have one point per equity point (8).
TEST(Analytics, SeriesFollowTheCurves) {
    const CAnalytics a(Fixture(), FixtureEquity(), 10000.0, CZone::Utc());
    std::vector<double> balance;
    for (const auto& p : a.BalanceSeries()) balance.push_back(p.fValue);
    EXPECT_EQ(balance, (std::vector<double>{10000, 10200, 10100, 10100, 10000, 10150, 10100}));
    // The series ends at the last trade's close, Friday 12:00.
    EXPECT_EQ(a.BalanceSeries().back().nTime, At(2024, 3, 8, 12));
    // The drawdown at each point: its low against the peak before it.
    std::vector<double> drawdown;
    for (const auto& p : a.DrawdownSeries()) drawdown.push_back(p.fValue);
    // The first low, 9950, against 10000 gives −50. The second low, 10100, against the earlier
    // peak 10100 gives 0, because that point's own 10200 is not yet counted. The third low, 10080,
    // against 10200 gives −120.
    EXPECT_EQ(drawdown, (std::vector<double>{-50, 0, -120, -100, -300, -200, -50, -150}));
    EXPECT_EQ(a.EquitySeries().size(), 8u);
    // R is profit over risk: 200/100 = 2, 150/50 = 3, −50/50 = −1.
    EXPECT_EQ(a.RValues(), (std::vector<double>{2, -1, 0, -1, 3, -1}));
}

TEST(Analytics, StudentsTQuantile) {
    const struct {
        int dof;
        double t;
    } cases[] = {{1, 12.7062}, {5, 2.5706}, {30, 2.0423}, {1000000, 1.9600}};
    // The expected values are 0.975 quantiles of Student's t. At a million degrees of freedom the
    // value meets the normal 1.96.
    for (const auto& c : cases) EXPECT_NEAR(CAnalytics::T95(c.dof), c.t, 1e-4) << c.dof;
}

// Each group prints its name, trade count, net profit and mean R, with "-" as the mean of a group
// without trades.
TEST(Analytics, BreakdownsByOpenTimePairTagAndDirection) {
    const CAnalytics a(Fixture(), FixtureEquity(), 10000.0, CZone::Utc());
    // Every hour is listed, even empty ones. hours[2] stays empty although a trade closes then,
    // because trades are grouped by open time.
    const std::vector<std::string> hours = a.BreakdownLines(Breakdown::kHour);
    ASSERT_EQ(hours.size(), 24u);
    EXPECT_EQ(hours[0], "00 0 0.00 -");
    // 09:15, 09:45 and 09:00: +200, -100, -50, R 2, -1, -1.
    EXPECT_EQ(hours[9], "09 3 50.00 0.00");
    EXPECT_EQ(hours[14], "14 1 -100.00 -1.00");
    EXPECT_EQ(hours[16], "16 1 0.00 0.00");
    EXPECT_EQ(hours[22], "22 1 150.00 3.00");
    EXPECT_EQ(hours[2], "02 0 0.00 -");  // the close hour of the Thursday trade
    // Weekdays run Monday first. Tuesday's two trades net −100 + 0, with mean R (−1 + 0)/2 =
    // −0.50. Thursday holds the trade that opened Thursday and closed Friday.
    EXPECT_EQ(a.BreakdownLines(Breakdown::kWeekday),
              (std::vector<std::string>{"Mon 1 200.00 2.00", "Tue 2 -100.00 -0.50",
                                        "Wed 1 -100.00 -1.00", "Thu 1 150.00 3.00",
                                        "Fri 1 -50.00 -1.00", "Sat 0 0.00 -", "Sun 0 0.00 -"}));
    // EURUSD trades 1, 2 and 5: 200 − 100 + 150 = 250, mean R (2 − 1 + 3)/3 = 1.33.
    EXPECT_EQ(a.BreakdownLines(Breakdown::kPair),
              (std::vector<std::string>{"EURUSD 3 250.00 1.33", "USDJPY 3 -150.00 -0.67"}));
    // The second trade counts under both its tags; the untagged one under none.
    EXPECT_EQ(a.BreakdownLines(Breakdown::kTag),
              (std::vector<std::string>{"breakout 3 250.00 1.33", "news 3 -250.00 -1.00"}));
    // Buys 1, 3 and 5: 200 + 0 + 150 = 350, mean R 5/3 = 1.67.
    EXPECT_EQ(a.BreakdownLines(Breakdown::kDirection),
              (std::vector<std::string>{"buy 3 350.00 1.67", "sell 3 -250.00 -1.00"}));

    // Only sells: no "buy" group, and "sell" still named as it is.
    const CAnalytics sells(Fixture(), FixtureEquity(), 10000.0, CZone::Utc(), {"", "", -1});
    // A direction of −1 keeps the sells. Unlike hours and weekdays, a direction group with no
    // trades is not printed.
    EXPECT_EQ(sells.BreakdownLines(Breakdown::kDirection),
              (std::vector<std::string>{"sell 3 -250.00 -1.00"}));

    // Each name is listed once, although the fixture repeats them.
    EXPECT_EQ(CAnalytics::PairsOf(Fixture()), (std::vector<std::string>{"EURUSD", "USDJPY"}));
    EXPECT_EQ(CAnalytics::TagsOf(Fixture()), (std::vector<std::string>{"breakout", "news"}));
}

TEST(Analytics, FilterKeepsTradesAndCountsTheirOwnCurve) {
    const struct {
        AnalyticsFilter filter;
        std::vector<int> numbers;
    } cases[] = {
        {{"USDJPY", "", 0}, {3, 4, 6}}, {{"", "news", 0}, {2, 4, 6}}, {{"", "", 1}, {1, 3, 5}},
        {{"EURUSD", "news", 0}, {2}},   {{"EURUSD", "", -1}, {2}},    {{"GBPUSD", "", 0}, {}},
    };
    // Each case expects the nNumber values of the kept trades, which are their 1-based positions
    // in the fixture. An empty pair or tag and direction 0 filter nothing, direction 1 keeps buys,
    // and a pair no trade has keeps nothing.
    for (const auto& c : cases) {
        const CAnalytics a(Fixture(), FixtureEquity(), 10000.0, CZone::Utc(), c.filter);
        std::vector<int> numbers;
        for (const CJournal::Entry& e : a.Trades()) numbers.push_back(e.nNumber);
        EXPECT_EQ(numbers, c.numbers) << c.filter.strPair << "/" << c.filter.strTag;
    }

    // Tag "news": -100, -100, -50, one streak of three losses. Balance and
    // equity alike 10000, 9900, 9800, 9750; days Mon..Fri (no Thursday)
    // 10000, 9900, 9800, 9750: r = 0, -.01, -.010101, -.005102.
    const CAnalytics news(Fixture(), FixtureEquity(), 10000.0, CZone::Utc(), {"", "news", 0});
    // With no wins the profit factor is 0/250 = 0.00, and the largest win has nothing to show.
    EXPECT_EQ(Value(news, "profit_factor"), "0.00");
    EXPECT_EQ(Value(news, "win_rate"), "0.00");
    EXPECT_EQ(Value(news, "largest_win"), "-");
    EXPECT_EQ(Value(news, "longest_loss_streak"), "3");
    EXPECT_EQ(Value(news, "loss_streak_money"), "-250.00");
    EXPECT_EQ(Value(news, "max_drawdown"), "250.00");
    // The equity drawdown of 250 comes from the news trades' own curve, not from the fixture
    // equity's 300; 250 / 10000 = 2.50%.
    EXPECT_EQ(Value(news, "equity_max_drawdown"), "250.00");
    EXPECT_EQ(Value(news, "equity_max_drawdown_percent"), "2.50");
    // Net −250 over a drawdown of 250.
    EXPECT_EQ(Value(news, "recovery_factor"), "-1.00");
    EXPECT_NEAR(*news.Metrics().fSharpe, -20.816325, 1e-5);
    EXPECT_NEAR(*news.Metrics().fSortino, -11.471714, 1e-5);
    std::vector<double> drawdown;
    for (const auto& p : news.DrawdownSeries()) drawdown.push_back(p.fValue);
    // Four points, the start and each of three closes, measured against the peak of 10000.
    EXPECT_EQ(drawdown, (std::vector<double>{0, -100, -200, -250}));

    // EURUSD: +200 (Mon), -100 (Tue), +150 (closed Fri): days 10200, 10100,
    // 10100, 10250.
    const CAnalytics eur(Fixture(), FixtureEquity(), 10000.0, CZone::Utc(), {"EURUSD", "", 0});
    // The EURUSD days are Monday 10200, Tuesday 10100, Wednesday unchanged at 10100 and Friday
    // 10250. As in the news case, Thursday is not among the days.
    EXPECT_NEAR(*eur.Metrics().fSharpe, 7.276710, 1e-5);
    EXPECT_NEAR(*eur.Metrics().fSortino, 17.561700, 1e-5);
    EXPECT_EQ(Value(eur, "longest_win_streak"), "1");
    EXPECT_EQ(Value(eur, "breakeven"), "0");
}

// Figures with no defined value print "-", counts print 0 and money prints 0.00, and each case
// still prints all 26 lines.
TEST(Analytics, UndefinedFiguresPrintADash) {
    const std::int32_t t = At(2024, 3, 4, 9);
    const struct {
        const char* name;
        std::vector<Trade> trades;
        std::vector<std::pair<std::string, std::string>> lines;
    } cases[] = {
        {"no trades",
         {},
         {{"trades", "0"},
          {"win_rate", "-"},
          {"profit_factor", "-"},
          {"expectancy", "-"},
          {"mean_r", "-"},
          {"mean_r_low", "-"},
          {"largest_win", "-"},
          {"largest_loss", "-"},
          {"longest_win_streak", "0"},
          {"win_streak_money", "0.00"},
          {"max_drawdown", "0.00"},
          {"recovery_factor", "-"},
          {"sharpe", "-"},
          {"sortino", "-"},
          {"sqn", "-"},
          {"average_hold_seconds", "-"},
          {"net_profit", "0.00"}}},
        {"one win without a stop",
         {{"EURUSD", 1, 50, 0, t, t + 61, {}}},
         {{"win_rate", "100.00"},
          {"profit_factor", "-"},
          {"expectancy", "50.00"},
          {"mean_r", "-"},
          {"largest_loss", "-"},
          {"recovery_factor", "-"},
          {"sqn", "-"},
          {"average_hold_seconds", "61"}}},
        {"one loss with a stop",
         {{"EURUSD", 1, -40, 20, t, t + 60, {}}},
         {{"profit_factor", "0.00"},
          {"mean_r", "-2.00"},
          {"mean_r_low", "-"},
          {"mean_r_high", "-"},
          {"largest_loss", "-40.00"},
          {"recovery_factor", "-1.00"}}},
        // Less than a cent lost: break-even, and no "-0.00".
        {"a fraction of a cent",
         {{"EURUSD", 1, -0.004, 0, t, t + 60, {}}},
         {{"breakeven", "1"},
          {"losses", "0"},
          {"largest_loss", "-"},
          {"net_profit", "0.00"},
          {"expectancy", "0.00"},
          {"max_drawdown", "0.00"}}},
    };
    // One trade gives no interval and no SQN, and zero risk gives no R. A single loss gives profit
    // factor 0/40 = 0.00 and recovery −40/40 = −1.00.
    for (const auto& c : cases) {
        const CAnalytics a(JournalOf(c.trades), {}, 10000.0, CZone::Utc());
        for (const auto& [name, value] : c.lines) EXPECT_EQ(Value(a, name), value) << c.name;
        EXPECT_EQ(a.Lines().size(), 26u);
    }
    // Equity that never moves has no deviation: no Sharpe, no Sortino.
    const CAnalytics flat(JournalOf({}),
                          {{At(2024, 3, 4, 9), 10000, 10000, 10000},
                           {At(2024, 3, 5, 9), 10000, 10000, 10000},
                           {At(2024, 3, 6, 9), 10000, 10000, 10000}},
                          10000.0, CZone::Utc());
    // Three days at 10000 give returns of 0 and so no deviation.
    EXPECT_EQ(Value(flat, "sharpe"), "-");
    EXPECT_EQ(Value(flat, "sortino"), "-");
    // Only gains: a Sharpe, but no downside to divide by.
    const CAnalytics rising(
        JournalOf({}),
        {{At(2024, 3, 4, 9), 10000, 10100, 10100}, {At(2024, 3, 5, 9), 10000, 10300, 10300}},
        10000.0, CZone::Utc());
    EXPECT_NE(Value(rising, "sharpe"), "-");
    // The returns are 10100/10000 − 1 = 0.01 and 10300/10100 − 1 ≈ 0.0198. Neither is negative, so
    // there is no downside deviation.
    EXPECT_EQ(Value(rising, "sortino"), "-");
}

TEST(Analytics, DisplayZoneGivesHoursWeekdaysAndDays) {
    // New York is 5 hours behind UTC in January and 4 in July, which moves trades across hours,
    // weekdays and day boundaries.
    const CZone ny = *CZone::Parse("America/New_York");
    // 23:30 UTC is 18:30 EST in January and 19:30 EDT in July; 02:00 UTC
    // on Thursday is still Wednesday 21:00 in New York.
    const CJournal journal = JournalOf({
        {"EURUSD", 1, 10, 0, At(2024, 1, 10, 23, 30), At(2024, 1, 11, 1), {}},
        {"EURUSD", 1, 20, 0, At(2024, 1, 11, 2), At(2024, 1, 11, 3), {}},
        {"EURUSD", 1, 30, 0, At(2024, 7, 10, 23, 30), At(2024, 7, 11, 1), {}},
    });
    const CAnalytics local(journal, {}, 10000.0, ny);
    const std::vector<AnalyticsGroup> hours = local.Groups(Breakdown::kHour);
    // Trades are grouped by their open hour in the zone. The 18:30 and 19:30 opens fall in hours
    // 18 and 19, and the 02:00 UTC Thursday open falls in hour 21.
    EXPECT_EQ(hours[18].nTrades, 1);
    EXPECT_DOUBLE_EQ(hours[18].fNetProfit, 10.0);
    EXPECT_EQ(hours[19].nTrades, 1);
    EXPECT_DOUBLE_EQ(hours[19].fNetProfit, 30.0);
    EXPECT_EQ(hours[21].nTrades, 1);
    // Weekday groups are indexed Monday first, so [2] is Wednesday and [3] is Thursday.
    EXPECT_EQ(local.Groups(Breakdown::kWeekday)[2].nTrades, 3);  // all on Wednesday

    const CAnalytics utc(journal, {}, 10000.0, CZone::Utc());
    // In UTC the January and July 23:30 opens share hour 23.
    EXPECT_EQ(utc.Groups(Breakdown::kHour)[23].nTrades, 2);
    EXPECT_EQ(utc.Groups(Breakdown::kWeekday)[3].nTrades, 1);  // Thursday

    // Days: 03:00 UTC on the 11th is the 10th in New York. New York's days
    // end at 10200, 10000, 10300; UTC's at 10100, 10000, 10300.
    const std::vector<EquityPoint> equity = {
        {At(2024, 1, 10, 20), 10000, 10100, 10100},
        {At(2024, 1, 11, 3), 10000, 10200, 10200},
        {At(2024, 1, 11, 20), 10000, 10000, 10000},
        {At(2024, 1, 12, 20), 10000, 10300, 10300},
    };
    // Only the zone differs: New York's day ends are 10200, 10000 and 10300, against UTC's 10100,
    // 10000 and 10300.
    EXPECT_NEAR(*CAnalytics(CJournal({}), equity, 10000.0, ny).Metrics().fSharpe, 6.129935, 1e-5);
    EXPECT_NEAR(*CAnalytics(CJournal({}), equity, 10000.0, CZone::Utc()).Metrics().fSharpe,
                7.983202, 1e-5);
}

}  // namespace
