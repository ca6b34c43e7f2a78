// The analytics as text: the session's prints and the table the window and
// the report show.
#include <cmath>

#include "desk/Analytics.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// Two decimals; a value that rounds to zero from below prints as 0.00.
std::string Fixed(double value) {
    // FormatString prints -0.004 as "-0.00", which is turned into "0.00".
    std::string text = FormatString("%.2f", value);
    return text == "-0.00" ? "0.00" : text;
}
std::string Fixed(const std::optional<double>& value) {
    // An undefined metric prints "-", the marker Lines and Table use throughout.
    return value ? Fixed(*value) : "-";
}
std::string Count(int value) {
    return std::to_string(value);
}
std::string Percent(const std::optional<double>& value) {
    // Only a present value gets the per-cent sign.
    return value ? Fixed(*value) + "%" : "-";
}
std::string Interval(const AnalyticsMetrics& m) {
    // Both ends are needed; with one missing the interval prints "-".
    return m.fMeanRLow && m.fMeanRHigh ? Fixed(*m.fMeanRLow) + " .. " + Fixed(*m.fMeanRHigh) : "-";
}
// Whole seconds as [d天 ]HH:MM:SS.
std::string Hold(const std::optional<double>& seconds) {
    if (!seconds) return "-";
    // The value is rounded to whole seconds first. Hours wrap at 24 and whole days go into a
    // translated prefix: 90061 s becomes one day and "01:01:01". Under a day there is no prefix.
    const long long s = std::llround(*seconds);
    std::string text = FormatString("%02lld:%02lld:%02lld", s / 3600 % 24, s / 60 % 60, s % 60);
    return s >= 86400 ? FormatString(Tr("CAnalytics", "%lld天 ").c_str(), s / 86400) + text : text;
}

}  // namespace

// Keys stay untranslated and follow the order the header lists. The holding time prints as a plain
// rounded count of seconds rather than through Hold.
std::vector<std::pair<std::string, std::string>> CAnalytics::Lines() const {
    const AnalyticsMetrics& m = m_metrics;
    return {
        {"trades", Count(m.nTrades)},
        {"wins", Count(m.nWins)},
        {"losses", Count(m.nLosses)},
        {"breakeven", Count(m.nBreakEven)},
        {"win_rate", Fixed(m.fWinRate)},
        {"profit_factor", Fixed(m.fProfitFactor)},
        {"expectancy", Fixed(m.fExpectancy)},
        {"mean_r", Fixed(m.fMeanR)},
        {"mean_r_low", Fixed(m.fMeanRLow)},
        {"mean_r_high", Fixed(m.fMeanRHigh)},
        {"largest_win", Fixed(m.fLargestWin)},
        {"largest_loss", Fixed(m.fLargestLoss)},
        {"longest_win_streak", Count(m.nLongestWinStreak)},
        {"longest_loss_streak", Count(m.nLongestLossStreak)},
        {"win_streak_money", Fixed(m.fWinStreakMoney)},
        {"loss_streak_money", Fixed(m.fLossStreakMoney)},
        {"max_drawdown", Fixed(m.fMaxDrawdown)},
        {"max_drawdown_percent", Fixed(m.fMaxDrawdownPercent)},
        {"equity_max_drawdown", Fixed(m.fEquityMaxDrawdown)},
        {"equity_max_drawdown_percent", Fixed(m.fEquityMaxDrawdownPercent)},
        {"recovery_factor", Fixed(m.fRecoveryFactor)},
        {"sharpe", Fixed(m.fSharpe)},
        {"sortino", Fixed(m.fSortino)},
        {"sqn", Fixed(m.fSqn)},
        {"average_hold_seconds",
         m.fAverageHoldSeconds ? std::to_string(std::llround(*m.fAverageHoldSeconds)) : "-"},
        {"net_profit", Fixed(m.fNetProfit)},
    };
}

// Groups come in the order Groups returns them. A group without an R prints "-" as its mean R.
std::vector<std::string> CAnalytics::BreakdownLines(Breakdown kind) const {
    std::vector<std::string> lines;
    for (const AnalyticsGroup& g : Groups(kind))
        lines.push_back(g.strKey + " " + Count(g.nTrades) + " " + Fixed(g.fNetProfit) + " " +
                        Fixed(g.fMeanR));
    return lines;
}

// The labels are translated. The win rate carries a per-cent sign, the interval is joined as "low
// .. high", and net profit sits near the top. A drawdown shows money with its per cent: 120.5 and
// 4.2 give "120.50 (4.20%)".
std::vector<std::pair<std::string, std::string>> CAnalytics::Table() const {
    const AnalyticsMetrics& m = m_metrics;
    const auto drawdown = [](double money, double percent) {
        return Fixed(money) + " (" + Fixed(percent) + "%)";
    };
    return {
        {Tr("CAnalytics", "交易笔数"), Count(m.nTrades)},
        {Tr("CAnalytics", "盈利笔数"), Count(m.nWins)},
        {Tr("CAnalytics", "亏损笔数"), Count(m.nLosses)},
        {Tr("CAnalytics", "保本笔数"), Count(m.nBreakEven)},
        {Tr("CAnalytics", "胜率"), Percent(m.fWinRate)},
        {Tr("CAnalytics", "净利润"), Fixed(m.fNetProfit)},
        {Tr("CAnalytics", "盈利因子"), Fixed(m.fProfitFactor)},
        {Tr("CAnalytics", "每笔期望"), Fixed(m.fExpectancy)},
        {Tr("CAnalytics", "平均R"), Fixed(m.fMeanR)},
        {Tr("CAnalytics", "平均R的95%区间"), Interval(m)},
        {Tr("CAnalytics", "最大盈利"), Fixed(m.fLargestWin)},
        {Tr("CAnalytics", "最大亏损"), Fixed(m.fLargestLoss)},
        {Tr("CAnalytics", "最长连胜(笔)"), Count(m.nLongestWinStreak)},
        {Tr("CAnalytics", "最长连亏(笔)"), Count(m.nLongestLossStreak)},
        {Tr("CAnalytics", "连胜最多盈利"), Fixed(m.fWinStreakMoney)},
        {Tr("CAnalytics", "连亏最多亏损"), Fixed(m.fLossStreakMoney)},
        {Tr("CAnalytics", "余额最大回撤"), drawdown(m.fMaxDrawdown, m.fMaxDrawdownPercent)},
        {Tr("CAnalytics", "净值最大回撤"),
         drawdown(m.fEquityMaxDrawdown, m.fEquityMaxDrawdownPercent)},
        {Tr("CAnalytics", "恢复因子"), Fixed(m.fRecoveryFactor)},
        {Tr("CAnalytics", "夏普比率"), Fixed(m.fSharpe)},
        {Tr("CAnalytics", "索提诺比率"), Fixed(m.fSortino)},
        {Tr("CAnalytics", "系统质量数(SQN)"), Fixed(m.fSqn)},
        {Tr("CAnalytics", "平均持仓时间"), Hold(m.fAverageHoldSeconds)},
    };
}
