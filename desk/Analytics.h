#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desk/Journal.h"
#include "platform/Zone.h"
#include "trade/EquityPoint.h"

// The figures a trainee reviews a run by, beyond the journal's summary: the
// table of metrics, the results broken down by hour, weekday, pair, tag and
// direction, and the series the analytics plots draw. Every definition is
// the README's ("Analytics").
//
// A filter keeps the trades of one pair, one tag and one direction; the
// table, the breakdowns and the plots count only those. The equity of the
// account holds every trade, so with a filter the equity figures come from
// the kept trades' own curve (the deposit, then their profits at their
// closes) rather than from the account's equity.
struct AnalyticsFilter {
    std::string strPair;  // "" any
    std::string strTag;   // "" any
    int nDirection = 0;   // 0 any, 1 Buy, -1 Sell
    bool Keeps(const CJournal::Entry& entry) const;
    bool IsEmpty() const { return strPair.empty() && strTag.empty() && nDirection == 0; }
};

struct AnalyticsMetrics {
    int nTrades = 0;
    int nWins = 0;                        // profit > 0
    int nLosses = 0;                      // profit < 0
    int nBreakEven = 0;                   // profit == 0 (to the cent)
    std::optional<double> fWinRate;       // wins over trades, per cent
    std::optional<double> fProfitFactor;  // gross profit over gross loss
    std::optional<double> fExpectancy;    // net profit per trade
    double fNetProfit = 0.0;
    // Mean R of the trades with an R, and its 95 % interval (t distribution
    // with n - 1 degrees of freedom; none below two such trades).
    std::optional<double> fMeanR;
    std::optional<double> fMeanRLow;
    std::optional<double> fMeanRHigh;
    std::optional<double> fLargestWin;   // the greatest profit > 0
    std::optional<double> fLargestLoss;  // the most negative profit < 0
    // Streaks of consecutive wins or losses (a break-even trade ends both):
    // the longest by count, and the greatest sum of money of one streak
    // (a losing streak's negative).
    int nLongestWinStreak = 0;
    int nLongestLossStreak = 0;
    double fWinStreakMoney = 0.0;
    double fLossStreakMoney = 0.0;
    // The balance curve's largest fall from a peak (money, per cent of that
    // peak), and the equity's (its lows against its peaks).
    double fMaxDrawdown = 0.0;
    double fMaxDrawdownPercent = 0.0;
    double fEquityMaxDrawdown = 0.0;
    double fEquityMaxDrawdownPercent = 0.0;
    std::optional<double> fRecoveryFactor;  // net profit over the balance's drawdown
    // Of the daily equity returns over the replayed days (display zone):
    // mean over sample standard deviation (Sortino: downside deviation)
    // times the square root of 252.
    std::optional<double> fSharpe;
    std::optional<double> fSortino;
    std::optional<double> fSqn;  // sqrt(n) x mean / sample deviation of the profits
    std::optional<double> fAverageHoldSeconds;
};

// One group of a breakdown: its key ("00".."23", "Mon".."Sun", a pair, a
// tag, "buy"/"sell"), its trades, their net profit and their mean R (none
// without an R among them).
struct AnalyticsGroup {
    std::string strKey;
    int nTrades = 0;
    double fNetProfit = 0.0;
    std::optional<double> fMeanR;
};

enum class Breakdown { kHour, kWeekday, kPair, kTag, kDirection };

class CAnalytics {
public:
    // `journal`: the run's closed trades; `equity`: the account's points
    // (trade/EquityPoint.h), in time order; `deposit`: the money the run
    // started with; `zone`: the display zone hours and weekdays are read in.
    CAnalytics(const CJournal& journal, std::vector<EquityPoint> equity, double deposit,
               const CZone& zone, const AnalyticsFilter& filter = {});

    const AnalyticsMetrics& Metrics() const { return m_metrics; }
    const std::vector<CJournal::Entry>& Trades() const {
        return m_arrTrades;
    }  // kept by the filter

    // Hours: all 24 ("00".."23"), weekdays: all 7 ("Mon".."Sun"), each
    // counted by its trades' open time in the display zone; pairs and tags
    // in the order first met (a trade counts under each of its tags);
    // directions "buy" then "sell" where they have trades.
    std::vector<AnalyticsGroup> Groups(Breakdown kind) const;

    // The series the plots draw. Balance: the deposit (at the first equity
    // point's time, else the first kept trade's open), then one point a
    // kept trade at its close. Equity: the points' (time, equity) the
    // figures count, with a filter the balance series; drawdown: at each of
    // those points the fall of its low (its value without a filter's low)
    // below the running peak before it (0 or negative, money).
    struct SeriesPoint {
        std::int64_t nTime = 0;
        double fValue = 0.0;
    };
    std::vector<SeriesPoint> BalanceSeries() const;
    std::vector<SeriesPoint> EquitySeries() const;
    std::vector<SeriesPoint> DrawdownSeries() const;
    // The R multiples of the kept trades that have one, in journal order.
    std::vector<double> RValues() const;
    // The pairs and the tags the run's trades use, for the filters.
    static std::vector<std::string> PairsOf(const CJournal& journal);
    static std::vector<std::string> TagsOf(const CJournal& journal);

    // `print analytics`: one (name, value) a metric, "-" where undefined;
    // money as the journal prints it (two decimals), per cents as per
    // cents (two decimals), ratios with two decimals (R with two), streaks
    // in trades, the holding time in whole seconds. Names, in order:
    // trades wins losses breakeven win_rate profit_factor expectancy mean_r
    // mean_r_low mean_r_high largest_win largest_loss longest_win_streak
    // longest_loss_streak win_streak_money loss_streak_money max_drawdown
    // max_drawdown_percent equity_max_drawdown equity_max_drawdown_percent
    // recovery_factor sharpe sortino sqn average_hold_seconds net_profit.
    std::vector<std::pair<std::string, std::string>> Lines() const;
    // `print breakdown`: "<key> <trades> <net profit> <mean R or ->".
    std::vector<std::string> BreakdownLines(Breakdown kind) const;
    // The table the window and the report show: (label, value) in the
    // trainee's language.
    std::vector<std::pair<std::string, std::string>> Table() const;

    // The two-sided 95 % quantile of Student's t with `dof` degrees of
    // freedom (12.706 at 1, 2.571 at 5, 1.960 in the limit); NaN below 1.
    static double T95(int dof);

private:
    // The equity at the end of each display-zone day that has points, in
    // day order (days since 1970 of the local date); with a filter the
    // deposit and the kept trades' profits closed up to that day.
    std::vector<std::pair<std::int64_t, double>> DailyEquity() const;

    std::vector<CJournal::Entry> m_arrTrades;
    std::vector<EquityPoint> m_arrEquity;
    double m_fDeposit = 0.0;
    CZone m_zone;
    bool m_bFiltered = false;
    AnalyticsMetrics m_metrics;
};
