/*
 * Turns a list of ended runs into progress figures. The constructor gathers every trade's R into
 * m_arrR, taking runs in order and trades within a run in order, and fills m_summary once: mean R,
 * its t interval, the challenge counts and the Brier score over all forecasts. The other methods
 * recompute from m_arrRuns or m_arrR on each call: the per-run means, the sliding-window learning
 * curve, grouped expectancy, the challenge tally and the CSV. The helpers below do the arithmetic
 * and the text formatting.
 */
#include "desk/SkillProgress.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "data/BarTime.h"
#include "desk/Analytics.h"
#include "platform/Format.h"

namespace {

// Every caller passes a non-empty range (to > from); an empty one would divide by zero.
double Mean(const std::vector<double>& values, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += values[i];
    return sum / static_cast<double>(to - from);
}

// The sample standard deviation of values[from, to) about `mean`.
double Deviation(const std::vector<double>& values, std::size_t from, std::size_t to, double mean) {
    // Divides by n - 1, so callers only call it with at least two values.
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i) sum += (values[i] - mean) * (values[i] - mean);
    return std::sqrt(sum / static_cast<double>(to - from - 1));
}

// Half the width of the 95 % interval of a mean of n values.
double HalfWidth(double deviation, std::size_t n) {
    // The t quantile for n - 1 degrees of freedom times the standard error s / sqrt(n); for
    // example s = 2 and n = 4 gives T95(3) * 1.
    return CAnalytics::T95(static_cast<int>(n) - 1) * deviation / std::sqrt(static_cast<double>(n));
}

// "-" for none; "-0.00" is "0.00".
std::string Figure(std::optional<double> value, int decimals, const char* none = "-") {
    if (!value) return none;
    std::string text = FormatString("%.*f", decimals, *value);
    // Only text made entirely of '-', '0' and '.' loses its sign: -0.001 at two decimals prints
    // "-0.00" and becomes "0.00", while "-0.50" keeps its sign because of the '5'.
    if (text.find_first_not_of("-0.") == std::string::npos && text[0] == '-') text.erase(0, 1);
    return text;
}

// Seconds since 1970 as "YYYY-MM-DD HH:MM" (UTC), seconds too when asked.
std::string UtcText(std::int64_t time, bool seconds) {
    // Floor division, so times before 1970 land on the right day: time = -1 gives days = -1 and
    // rest = 86399, which is 23:59:59 of the day before.
    const std::int64_t days = time >= 0 ? time / 86400 : -((-time + 86399) / 86400);
    const std::int64_t rest = time - days * 86400;
    std::int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(days, &y, &m, &d);
    std::string text =
        FormatString("%04lld-%02d-%02d %02lld:%02lld", static_cast<long long>(y), m, d,
                     static_cast<long long>(rest / 3600), static_cast<long long>(rest / 60 % 60));
    if (seconds) text += FormatString(":%02lld", static_cast<long long>(rest % 60));
    return text;
}

// A field as RFC 4180 writes it.
std::string CsvField(const std::string& text) {
    // Text without a comma, quote, CR or LF is written bare; otherwise it is wrapped in quotes and
    // each inner quote is doubled, so a"b becomes "a""b".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

}  // namespace

// Trades without an R still count in nTrades but not in nRTrades; the mean needs at least one R
// and the interval at least two, and in that case fMeanR is already set when it is read below.
CSkillProgress::CSkillProgress(std::vector<SkillRun> runs) : m_arrRuns(std::move(runs)) {
    SkillSummary& s = m_summary;
    s.nRuns = static_cast<int>(m_arrRuns.size());
    for (const SkillRun& run : m_arrRuns) {
        s.nTrades += static_cast<int>(run.arrTrades.size());
        for (const SkillTrade& t : run.arrTrades)
            if (t.fR) m_arrR.push_back(*t.fR);
    }
    s.nRTrades = static_cast<int>(m_arrR.size());
    if (!m_arrR.empty()) s.fMeanR = Mean(m_arrR, 0, m_arrR.size());
    if (m_arrR.size() >= 2) {
        const double half =
            HalfWidth(Deviation(m_arrR, 0, m_arrR.size(), *s.fMeanR), m_arrR.size());
        s.fMeanRLow = *s.fMeanR - half;
        s.fMeanRHigh = *s.fMeanR + half;
    }
    const SkillChallenges challenges = Challenges();
    s.nChallengesPassed = challenges.nPassed;
    s.nChallengesFailed = challenges.nFailed;
    s.fBrier = BrierScore(Forecasts());
}

// nFirst is the running count of R trades in earlier runs, so it indexes m_arrR and the learning
// curve; for example, runs with 3 and 2 R trades get nFirst 0 and 3, and a run with none gets
// nCount 0 and no mean.
std::vector<SkillRunMean> CSkillProgress::RunMeans() const {
    std::vector<SkillRunMean> means;
    int at = 0;
    for (const SkillRun& run : m_arrRuns) {
        SkillRunMean mean;
        mean.nFirst = at;
        double sum = 0.0;
        for (const SkillTrade& t : run.arrTrades) {
            if (!t.fR) continue;
            sum += *t.fR;
            ++mean.nCount;
        }
        if (mean.nCount > 0) mean.fMeanR = sum / mean.nCount;
        at += mean.nCount;
        means.push_back(mean);
    }
    return means;
}

// The window is at least 1. With w = 20, point i = 24 averages values 5 to 24 (count 20) and i = 4
// averages values 0 to 4 (count 5); with w = 1 no point has an interval.
std::vector<SkillCurvePoint> CSkillProgress::LearningCurve(int window) const {
    std::vector<SkillCurvePoint> curve;
    const std::size_t w = static_cast<std::size_t>(std::max(1, window));
    for (std::size_t i = 0; i < m_arrR.size(); ++i) {
        const std::size_t from = i + 1 >= w ? i + 1 - w : 0;
        SkillCurvePoint p;
        p.nTrade = static_cast<int>(i) + 1;
        p.nCount = static_cast<int>(i + 1 - from);
        p.fMeanR = Mean(m_arrR, from, i + 1);
        if (p.nCount >= 2) {
            const double half = HalfWidth(Deviation(m_arrR, from, i + 1, p.fMeanR), i + 1 - from);
            p.fLow = p.fMeanR - half;
            p.fHigh = p.fMeanR + half;
        }
        curve.push_back(p);
    }
    return curve;
}

// sumR and sumMoney run parallel to groups by index, and each key is found by a linear search.
// With kTag, a trade without tags counts nowhere, and a tag repeated on one trade counts that
// trade twice.
std::vector<SkillExpectancy> CSkillProgress::ExpectancyBy(Grouping grouping) const {
    std::vector<SkillExpectancy> groups;
    std::vector<double> sumR, sumMoney;
    auto add = [&](const std::string& key, const SkillTrade& t) {
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const SkillExpectancy& g) { return g.strKey == key; });
        if (it == groups.end()) {
            SkillExpectancy group;
            group.strKey = key;
            groups.push_back(group);
            sumR.push_back(0.0);
            sumMoney.push_back(0.0);
            // push_back may have moved the elements, so the iterator is taken again from the new
            // end.
            it = groups.end() - 1;
        }
        const auto i = static_cast<std::size_t>(it - groups.begin());
        ++it->nTrades;
        sumMoney[i] += t.fProfit;
        if (t.fR) {
            ++it->nRTrades;
            sumR[i] += *t.fR;
        }
    };
    for (const SkillRun& run : m_arrRuns)
        for (const SkillTrade& t : run.arrTrades) {
            if (grouping == Grouping::kPair)
                add(t.strSymbol, t);
            else
                for (const std::string& tag : t.arrTags) add(tag, t);
        }
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // nTrades is at least 1, because a group is only created by add, which counts its trade at
        // once.
        groups[i].fMeanMoney = sumMoney[i] / groups[i].nTrades;
        if (groups[i].nRTrades > 0) groups[i].fMeanR = sumR[i] / groups[i].nRTrades;
    }
    return groups;
}

// Runs with no challenge text are skipped; any outcome other than "passed" or "failed", the empty
// text included, counts as active.
SkillChallenges CSkillProgress::Challenges() const {
    SkillChallenges c;
    for (const SkillRun& run : m_arrRuns) {
        if (run.strChallenge.empty()) continue;
        if (run.strOutcome == "passed") {
            ++c.nPassed;
        } else if (run.strOutcome == "failed") {
            ++c.nFailed;
            // Picks which counter to raise; an empty or unknown rule goes to nOtherRule.
            int& rule = run.strFailedRule == "daily"  ? c.nDaily
                        : run.strFailedRule == "max"  ? c.nMax
                        : run.strFailedRule == "days" ? c.nDays
                                                      : c.nOtherRule;
            ++rule;
        } else {
            ++c.nActive;
        }
    }
    return c;
}

// Concatenated in run order; the constructor scores this list for fBrier.
std::vector<Forecast> CSkillProgress::Forecasts() const {
    std::vector<Forecast> all;
    for (const SkillRun& run : m_arrRuns)
        all.insert(all.end(), run.arrForecasts.begin(), run.arrForecasts.end());
    return all;
}

// Counts are capped at INT_MAX because HalfWidth converts n to int. If the values already have
// zero deviation and a nonzero mean, the half width is 0 and the result is 0.
std::optional<std::int64_t> CSkillProgress::TradesToTellFromZero(
    const std::vector<double>& values) {
    const std::size_t n = values.size();
    if (n < 2 || n >= static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const double mean = Mean(values, 0, n);
    if (mean == 0.0) return std::nullopt;
    const double deviation = Deviation(values, 0, n, mean);
    // The interval's half width only shrinks as trades are added (both the
    // quantile and 1/sqrt(n) fall), so the first count that is enough is
    // found by doubling, then halving the gap.
    auto enough = [&](std::int64_t count) {
        return HalfWidth(deviation, static_cast<std::size_t>(count)) < std::fabs(mean);
    };
    std::int64_t high = static_cast<std::int64_t>(n);
    if (enough(high)) return 0;
    std::int64_t low = high;  // not enough
    // While doubling, low always holds a count that is not enough. For example, with n = 10, if 20
    // fails and 40 succeeds, the search narrows between 20 and 40.
    while (!enough(high)) {
        // Still not enough at the cap: no practical count.
        if (high >= INT_MAX) return std::nullopt;
        low = high;
        high = std::min<std::int64_t>(high * 2, INT_MAX);
    }
    // The search keeps low failing and high succeeding until they are adjacent, so high is the
    // smallest count that is enough.
    while (high - low > 1) {
        const std::int64_t mid = low + (high - low) / 2;
        (enough(mid) ? high : low) = mid;
    }
    return high - static_cast<std::int64_t>(n);
}

std::vector<std::pair<std::string, std::string>> CSkillProgress::SummaryLines(
    const SkillSummary& s) {
    // Counts use plain integers; undefined figures show as Figure's default "-".
    return {{"runs", std::to_string(s.nRuns)},
            {"trades", std::to_string(s.nTrades)},
            {"mean_r", Figure(s.fMeanR, 2)},
            {"mean_r_low", Figure(s.fMeanRLow, 2)},
            {"mean_r_high", Figure(s.fMeanRHigh, 2)},
            {"challenges_passed", std::to_string(s.nChallengesPassed)},
            {"challenges_failed", std::to_string(s.nChallengesFailed)},
            {"brier", Figure(s.fBrier, 4)}};
}

std::string CSkillProgress::Csv() const {
    std::string csv =
        "ended_at_utc,end,pair,periods,mode,span,trades,mean_r,net_profit,challenge,outcome,"
        "failed_rule,brier\r\n";
    // RunMeans yields exactly one entry per run, so means[i] lines up with m_arrRuns[i].
    const std::vector<SkillRunMean> means = RunMeans();
    for (std::size_t i = 0; i < m_arrRuns.size(); ++i) {
        const SkillRun& run = m_arrRuns[i];
        std::string mode;
        // Words are joined by single spaces in the fixed order blind, random, drill; for example
        // "blind drill".
        for (const auto& [on, word] :
             {std::pair{run.bBlind, "blind"}, std::pair{run.bRandomStart, "random"},
              std::pair{run.bDrill, "drill"}})
            if (on) mode += (mode.empty() ? "" : " ") + std::string(word);
        std::string span;
        // A span stays empty when the run is shown but either end is -1.
        if (run.bBlind && !run.bRevealed)
            span = "-";
        else if (run.nFrom >= 0 && run.nTo >= 0)
            span = UtcText(run.nFrom, false) + " to " + UtcText(run.nTo, false);
        // Thirteen fields, matching the header's columns in order; an undefined mean R or Brier
        // score is left empty rather than "-".
        const std::string fields[] = {UtcText(run.nEndedAt, true),
                                      RunEndName(run.end),
                                      run.strSymbol,
                                      run.strPeriods,
                                      mode.empty() ? "normal" : mode,
                                      span,
                                      std::to_string(run.arrTrades.size()),
                                      Figure(means[i].fMeanR, 4, ""),
                                      Figure(run.fNetProfit, 2),
                                      run.strChallenge,
                                      run.strOutcome,
                                      run.strFailedRule,
                                      Figure(BrierScore(run.arrForecasts), 4, "")};
        // Commas go only between fields, and each field is quoted only when it needs it.
        for (std::size_t k = 0; k < std::size(fields); ++k)
            csv += (k ? "," : "") + CsvField(fields[k]);
        csv += "\r\n";
    }
    return csv;
}
