/*
 * Computes trading statistics over the journal's trades that a filter keeps, together with a
 * recorded equity curve and the starting deposit. The constructor selects the trades once into
 * m_arrTrades and fills m_metrics in one pass, then uses BalanceSeries and DailyEquity for
 * drawdowns and daily returns. The series methods rebuild their curves from this stored state on
 * each call. The filter does not touch the equity points, so when it is active, the kept trades'
 * balance stands in for them in drawdowns, in the equity series and in daily values. Local days
 * and hours come from the zone's conversion of each time.
 */
#include "desk/Analytics.h"

#include <algorithm>
#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <limits>
#include <map>

namespace {

constexpr std::int64_t kDay = 86400;
// Below this a standard deviation is taken as none: equal values that
// rounding left a trace of spread between.
constexpr double kNoSpread = 1e-12;

// A profit to the cent: 1 a win, -1 a loss, 0 break-even.
int Outcome(double profit) {
    // Rounding to cents decides the outcome: 0.004 counts as break-even, while -0.005 rounds away
    // from zero to -1 cent and counts as a loss.
    const long long cents = std::llround(profit * 100.0);
    return cents > 0 ? 1 : cents < 0 ? -1 : 0;
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    // An empty vector would give NaN; every caller here passes at least one value.
    return sum / static_cast<double>(values.size());
}

// The sample standard deviation (n - 1); none below two values or without
// spread.
std::optional<double> SampleDeviation(const std::vector<double>& values) {
    if (values.size() < 2) return std::nullopt;
    const double mean = Mean(values);
    double sum = 0.0;
    for (double v : values) sum += (v - mean) * (v - mean);
    const double sd = std::sqrt(sum / static_cast<double>(values.size() - 1));
    // The negated comparison also rejects a NaN deviation.
    if (!(sd > kNoSpread)) return std::nullopt;
    return sd;
}

// Days since 1970 of a local time, rounded down.
std::int64_t DayOf(std::int64_t local) {
    // Rounds toward minus infinity so times before 1970 land on the right day: -1 gives day -1,
    // not 0.
    return local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
}

struct Fall {
    double fMoney = 0.0;
    double fPercent = 0.0;
};

// The greatest fall of a curve below its running peak (which starts at
// `start`); `low` gives each point's lowest value, `end` its value after.
template <class Points, class Low, class End>
Fall GreatestFall(double start, const Points& points, Low low, End end) {
    Fall fall;
    double peak = start;
    for (const auto& p : points) {
        // The drop is measured against the peak reached before this point, and the point's end
        // value raises the peak only afterwards. Starting at 1000, a point with low 950 and end
        // 1020 gives a fall of 50 (5%), then a peak of 1020.
        const double drop = peak - std::min(low(p), end(p));
        if (drop > fall.fMoney) {
            fall.fMoney = drop;
            // The percentage belongs to the largest money fall, not to the largest percentage
            // fall; a non-positive peak gives 0%.
            fall.fPercent = peak > 0.0 ? drop / peak * 100.0 : 0.0;
        }
        peak = std::max(peak, end(p));
    }
    return fall;
}

const char* const kWeekdays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

}  // namespace

bool AnalyticsFilter::Keeps(const CJournal::Entry& entry) const {
    // An empty pair, an empty tag or a zero direction each means no condition on that field.
    if (!strPair.empty() && entry.order.strSymbol != strPair) return false;
    if (nDirection != 0 && entry.order.nDirection != nDirection) return false;
    if (!strTag.empty() &&
        std::find(entry.arrTags.begin(), entry.arrTags.end(), strTag) == entry.arrTags.end())
        return false;
    return true;
}

double CAnalytics::T95(int dof) {
    if (dof < 1) return std::numeric_limits<double>::quiet_NaN();
    const boost::math::students_t t(static_cast<double>(dof));
    // The two-sided 95% critical value of Student's t; 4 degrees of freedom give about 2.776, and
    // fewer than one gives NaN.
    return boost::math::quantile(t, 0.975);
}

CAnalytics::CAnalytics(const CJournal& journal, std::vector<EquityPoint> equity, double deposit,
                       const CZone& zone, const AnalyticsFilter& filter)
    : m_arrEquity(std::move(equity)),
      m_fDeposit(deposit),
      m_zone(zone),
      m_bFiltered(!filter.IsEmpty()) {
    // Kept trades stay in journal order, and the streaks, the balance and the drawdown all depend
    // on that order.
    for (const CJournal::Entry& e : journal.Entries())
        if (filter.Keeps(e)) m_arrTrades.push_back(e);

    AnalyticsMetrics& m = m_metrics;
    double grossWin = 0.0, grossLoss = 0.0;
    double holdSum = 0.0;
    int winRun = 0, lossRun = 0;
    double winRunMoney = 0.0, lossRunMoney = 0.0;
    std::vector<double> profits, rs;
    for (const CJournal::Entry& e : m_arrTrades) {
        const double p = e.order.fprofit;
        ++m.nTrades;
        m.fNetProfit += p;
        profits.push_back(p);
        if (e.fR) rs.push_back(*e.fR);
        holdSum += static_cast<double>(e.nDuration);
        switch (Outcome(p)) {
            case 1:
                ++m.nWins;
                grossWin += p;
                // The first win seeds the optional with itself, so no sentinel value is needed.
                m.fLargestWin = std::max(m.fLargestWin.value_or(p), p);
                lossRun = 0;
                lossRunMoney = 0.0;
                ++winRun;
                winRunMoney += p;
                break;
            case -1:
                ++m.nLosses;
                grossLoss += p;
                m.fLargestLoss = std::min(m.fLargestLoss.value_or(p), p);
                winRun = 0;
                winRunMoney = 0.0;
                ++lossRun;
                lossRunMoney += p;
                break;
            default:
                ++m.nBreakEven;
                // A break-even trade resets both runs, so it ends a winning or a losing streak.
                winRun = lossRun = 0;
                winRunMoney = lossRunMoney = 0.0;
        }
        m.nLongestWinStreak = std::max(m.nLongestWinStreak, winRun);
        m.nLongestLossStreak = std::max(m.nLongestLossStreak, lossRun);
        m.fWinStreakMoney = std::max(m.fWinStreakMoney, winRunMoney);
        // Loss-run money is negative, so the minimum keeps the costliest run; the win side keeps
        // the largest sum any run has reached.
        m.fLossStreakMoney = std::min(m.fLossStreakMoney, lossRunMoney);
    }
    if (m.nTrades > 0) {
        m.fWinRate = 100.0 * m.nWins / m.nTrades;
        m.fExpectancy = m.fNetProfit / m.nTrades;
        m.fAverageHoldSeconds = holdSum / m.nTrades;
    }
    // Set only when there is a loss; each loss is at least half a cent below zero, so grossLoss is
    // never zero here.
    if (m.nLosses > 0) m.fProfitFactor = grossWin / -grossLoss;
    if (!rs.empty()) {
        m.fMeanR = Mean(rs);
        if (rs.size() >= 2) {
            // No spread: the interval closes on the mean.
            const double sd = SampleDeviation(rs).value_or(0.0);
            // Half-width of the 95% interval of the mean R: with 5 values and sd = 1, half = 2.776
            // / sqrt(5) ≈ 1.24.
            const double half = T95(static_cast<int>(rs.size()) - 1) * sd /
                                std::sqrt(static_cast<double>(rs.size()));
            m.fMeanRLow = *m.fMeanR - half;
            m.fMeanRHigh = *m.fMeanR + half;
        }
    }
    if (const std::optional<double> sd = SampleDeviation(profits))
        m.fSqn = std::sqrt(static_cast<double>(profits.size())) * Mean(profits) / *sd;

    const std::vector<SeriesPoint> balance = BalanceSeries();
    const auto value = [](const SeriesPoint& p) { return p.fValue; };
    const Fall balanceFall = GreatestFall(
        m_fDeposit, std::vector<SeriesPoint>(balance.begin() + 1, balance.end()), value, value);
    m.fMaxDrawdown = balanceFall.fMoney;
    m.fMaxDrawdownPercent = balanceFall.fPercent;
    if (m.fMaxDrawdown > 0.0) m.fRecoveryFactor = m.fNetProfit / m.fMaxDrawdown;
    // The recorded equity includes trades the filter dropped, so a filtered view takes its equity
    // drawdown from the kept trades' balance instead.
    if (m_bFiltered) {
        m.fEquityMaxDrawdown = balanceFall.fMoney;
        m.fEquityMaxDrawdownPercent = balanceFall.fPercent;
    } else {
        const Fall equityFall = GreatestFall(
            m_fDeposit, m_arrEquity, [](const EquityPoint& p) { return p.fLow; },
            [](const EquityPoint& p) { return p.fEquity; });
        m.fEquityMaxDrawdown = equityFall.fMoney;
        m.fEquityMaxDrawdownPercent = equityFall.fPercent;
    }

    // The daily returns: the equity at each replayed day's end against the
    // day before's (the deposit before the first).
    std::vector<double> returns;
    double previous = m_fDeposit;
    bool sound = true;
    for (const auto& [day, equity] : DailyEquity()) {
        // Once the divisor would be zero, negative or NaN, no further returns are taken, and no
        // Sharpe or Sortino ratio is set.
        if (!(previous > 0.0)) sound = false;
        if (!sound) break;
        returns.push_back(equity / previous - 1.0);
        previous = equity;
    }
    const std::optional<double> sd = sound ? SampleDeviation(returns) : std::nullopt;
    if (sd) {
        const double mean = Mean(returns);
        const double year = std::sqrt(252.0);
        // Mean daily return over its deviation, scaled by the square root of 252 trading days a
        // year.
        m.fSharpe = mean / *sd * year;
        double down = 0.0;
        for (double r : returns) down += std::min(r, 0.0) * std::min(r, 0.0);
        // The downside sum uses only negative days but divides by all returns minus one; with no
        // losing day it is 0, and Sortino stays unset.
        const double downside = std::sqrt(down / static_cast<double>(returns.size() - 1));
        if (downside > kNoSpread) m.fSortino = mean / downside * year;
    }
}

std::vector<std::pair<std::int64_t, double>> CAnalytics::DailyEquity() const {
    // The last point of each local day; a later point of a day replaces
    // the earlier.
    std::map<std::int64_t, double> days;
    // Keyed by local day, so a later point of the same day overwrites an earlier one, and the map
    // yields days in ascending order.
    for (const EquityPoint& p : m_arrEquity) days[DayOf(m_zone.ToLocal(p.nTime))] = p.fEquity;
    if (m_bFiltered) {
        for (auto& [day, equity] : days) {
            // Each day's value becomes the deposit plus the profits of kept trades closed on or
            // before that local day; all kept trades are rescanned for every day.
            equity = m_fDeposit;
            for (const CJournal::Entry& e : m_arrTrades)
                if (DayOf(m_zone.ToLocal(e.order.nCloseTime)) <= day) equity += e.order.fprofit;
        }
    }
    return {days.begin(), days.end()};
}

std::vector<CAnalytics::SeriesPoint> CAnalytics::BalanceSeries() const {
    std::int64_t start = 0;
    // The curve starts at the first equity time, else at the first kept trade's open, else at 0.
    if (!m_arrEquity.empty())
        start = m_arrEquity.front().nTime;
    else if (!m_arrTrades.empty())
        start = m_arrTrades.front().order.nOpenTime;
    std::vector<SeriesPoint> series{{start, m_fDeposit}};
    double balance = m_fDeposit;
    for (const CJournal::Entry& e : m_arrTrades) {
        balance += e.order.fprofit;
        // Adds one point per kept trade at its close time, in journal order.
        series.push_back({e.order.nCloseTime, balance});
    }
    return series;
}

std::vector<CAnalytics::SeriesPoint> CAnalytics::EquitySeries() const {
    if (m_bFiltered) return BalanceSeries();
    std::vector<SeriesPoint> series;
    for (const EquityPoint& p : m_arrEquity) series.push_back({p.nTime, p.fEquity});
    return series;
}

std::vector<CAnalytics::SeriesPoint> CAnalytics::DrawdownSeries() const {
    std::vector<SeriesPoint> series;
    double peak = m_fDeposit;
    if (m_bFiltered) {
        for (const SeriesPoint& p : BalanceSeries()) {
            peak = std::max(peak, p.fValue);
            // The peak includes the current point, so each value is zero or negative.
            series.push_back({p.nTime, p.fValue - peak});
        }
        return series;
    }
    for (const EquityPoint& p : m_arrEquity) {
        // As in GreatestFall, the point is compared with the peak before it, and the result is
        // capped at 0.
        series.push_back({p.nTime, std::min(0.0, std::min(p.fLow, p.fEquity) - peak)});
        peak = std::max(peak, p.fEquity);
    }
    return series;
}

std::vector<double> CAnalytics::RValues() const {
    std::vector<double> values;
    for (const CJournal::Entry& e : m_arrTrades)
        if (e.fR) values.push_back(*e.fR);
    return values;
}

std::vector<AnalyticsGroup> CAnalytics::Groups(Breakdown kind) const {
    std::vector<AnalyticsGroup> groups;
    std::vector<std::vector<double>> rs;
    // `rs` runs parallel to `groups`: a new key appends to both, so their indexes stay aligned.
    // The lookup is linear in the number of groups.
    const auto groupOf = [&](const std::string& key) -> std::size_t {
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i].strKey == key) return i;
        groups.push_back({key, 0, 0.0, std::nullopt});
        rs.emplace_back();
        return groups.size() - 1;
    };
    if (kind == Breakdown::kHour) {
        // Hours and weekdays are seeded in fixed order so all 24 or all 7 appear, even without
        // trades; other kinds list keys in order of first appearance.
        for (int h = 0; h < 24; ++h) groupOf((h < 10 ? "0" : "") + std::to_string(h));
    } else if (kind == Breakdown::kWeekday) {
        for (const char* day : kWeekdays) groupOf(day);
    }
    for (const CJournal::Entry& e : m_arrTrades) {
        const std::int64_t local = m_zone.ToLocal(e.order.nOpenTime);
        const std::int64_t day = DayOf(local);
        std::vector<std::string> keys;
        switch (kind) {
            case Breakdown::kHour:
                // Seconds into the local day divided by 3600 give the index: 37800 seconds gives
                // 10, key "10".
                keys.push_back(groups[(local - day * kDay) / 3600].strKey);
                break;
            case Breakdown::kWeekday:
                // 1970-01-01 was a Thursday.
                keys.push_back(kWeekdays[((day + 3) % 7 + 7) % 7]);
                break;
            case Breakdown::kPair:
                keys.push_back(e.order.strSymbol);
                break;
            case Breakdown::kTag:
                // A trade with several tags counts in each of them, and a trade without tags
                // counts in none.
                keys = e.arrTags;
                break;
            case Breakdown::kDirection:
                // Any direction not above zero counts as a sell.
                keys.push_back(e.order.nDirection > 0 ? "buy" : "sell");
                break;
        }
        for (const std::string& key : keys) {
            const std::size_t i = groupOf(key);
            ++groups[i].nTrades;
            groups[i].fNetProfit += e.order.fprofit;
            if (e.fR) rs[i].push_back(*e.fR);
        }
    }
    for (std::size_t i = 0; i < groups.size(); ++i)
        if (!rs[i].empty()) groups[i].fMeanR = Mean(rs[i]);
    if (kind == Breakdown::kDirection) {
        // Buy before sell, each only with trades.
        std::erase_if(groups, [](const AnalyticsGroup& g) { return g.nTrades == 0; });
        std::stable_sort(groups.begin(), groups.end(),
                         [](const AnalyticsGroup& a, const AnalyticsGroup& b) {
                             // The only "less than" case is buy before a non-buy, so the stable
                             // sort puts buy first and keeps the rest in place.
                             return a.strKey == "buy" && b.strKey != "buy";
                         });
    }
    return groups;
}

std::vector<std::string> CAnalytics::PairsOf(const CJournal& journal) {
    std::vector<std::string> pairs;
    // Covers the whole journal with no filter applied, removing duplicates and keeping order of
    // first appearance.
    for (const CJournal::Entry& e : journal.Entries())
        if (std::find(pairs.begin(), pairs.end(), e.order.strSymbol) == pairs.end())
            pairs.push_back(e.order.strSymbol);
    return pairs;
}

std::vector<std::string> CAnalytics::TagsOf(const CJournal& journal) {
    std::vector<std::string> tags;
    for (const CJournal::Entry& e : journal.Entries())
        for (const std::string& tag : e.arrTags)
            if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    return tags;
}
