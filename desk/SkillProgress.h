#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "desk/Forecast.h"
#include "desk/SkillRecord.h"

// What the record of runs says about a trainee's progress: the figures over
// all runs, each run's mean R, the learning curve, the expectancy by tag and
// by pair, the challenges, the forecasts, and whether the trades so far tell
// the expectancy from zero. Trades count in the order of their runs, and
// within a run in the order they closed.
struct SkillSummary {
    int nRuns = 0;
    int nTrades = 0;
    int nRTrades = 0;  // trades with an R
    // Mean R over the trades with an R, and its 95 % t interval (none below
    // two such trades).
    std::optional<double> fMeanR;
    std::optional<double> fMeanRLow;
    std::optional<double> fMeanRHigh;
    int nChallengesPassed = 0;
    int nChallengesFailed = 0;
    std::optional<double> fBrier;  // over every run's forecasts
};

// A run's mean R, and where its trades with an R stand among all of them
// (from 0), for the learning curve's axis.
struct SkillRunMean {
    std::optional<double> fMeanR;  // none without a trade with an R
    int nFirst = 0;
    int nCount = 0;
};

// The mean R of the last trades with an R at one of them (numbered from 1),
// over `nCount` trades (the window, or fewer at the start), with its 95 %
// interval from two trades on.
struct SkillCurvePoint {
    int nTrade = 0;
    int nCount = 0;
    double fMeanR = 0.0;
    std::optional<double> fLow;
    std::optional<double> fHigh;
};

// The trades of one tag or one pair: how many, the mean R of those with one,
// the mean money of all.
struct SkillExpectancy {
    std::string strKey;
    int nTrades = 0;
    int nRTrades = 0;
    std::optional<double> fMeanR;
    double fMeanMoney = 0.0;
};

// The runs that had a challenge: passed, failed (by the rule broken) and
// still going when the run ended.
struct SkillChallenges {
    int nPassed = 0;
    int nFailed = 0;
    int nActive = 0;
    int nDaily = 0;  // the daily loss limit
    int nMax = 0;    // the maximum loss
    int nDays = 0;   // out of days
    int nOtherRule = 0;
};

class CSkillProgress {
public:
    static constexpr int kCurveWindow = 20;
    enum class Grouping { kTag, kPair };

    explicit CSkillProgress(std::vector<SkillRun> runs);

    const std::vector<SkillRun>& Runs() const { return m_arrRuns; }
    SkillSummary Summary() const { return m_summary; }
    // One a run, in the runs' order.
    std::vector<SkillRunMean> RunMeans() const;
    // One point a trade with an R.
    std::vector<SkillCurvePoint> LearningCurve(int window = kCurveWindow) const;
    // Groups in the order first met; a trade counts under each of its tags.
    std::vector<SkillExpectancy> ExpectancyBy(Grouping grouping) const;
    SkillChallenges Challenges() const;
    // Every run's forecasts, in order.
    std::vector<Forecast> Forecasts() const;
    // The R of every trade with one, in order.
    std::vector<double> RValues() const { return m_arrR; }
    // TradesToTellFromZero of all R so far.
    std::optional<std::int64_t> TradesStillNeeded() const { return TradesToTellFromZero(m_arrR); }

    // How many more trades at the present mean m and sample deviation s of
    // n R values would tell the expectancy from zero at 95 %: the smallest
    // total n' with t95(n' - 1) * s / sqrt(n') < |m|, less n; 0 when the
    // present ones already do. None when m is 0, below two values, or
    // beyond any practical count.
    static std::optional<std::int64_t> TradesToTellFromZero(const std::vector<double>& values);

    // `tarvello-cli skill`: (name, value) in this order: runs trades mean_r
    // mean_r_low mean_r_high challenges_passed challenges_failed brier.
    // Counts whole, R with two decimals, the Brier score with four, "-"
    // where undefined.
    static std::vector<std::pair<std::string, std::string>> SummaryLines(const SkillSummary& s);

    // The runs as CSV (RFC 4180: a header line, CRLF line ends, fields with
    // a comma, a quote or a line break quoted). Columns: ended_at_utc, end,
    // pair, periods, mode (words: blind, random, drill; "normal" for none),
    // span (UTC from and to; "-" for a blind run not revealed), trades,
    // mean_r, net_profit, challenge, outcome, failed_rule, brier; a figure
    // that is undefined is left empty.
    std::string Csv() const;

private:
    std::vector<SkillRun> m_arrRuns;
    std::vector<double> m_arrR;
    SkillSummary m_summary;
};
