#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desk/SkillProgress.h"

namespace {

SkillTrade Trade(const std::string& symbol, double profit, std::optional<double> r,
                 std::vector<std::string> tags = {}) {
    SkillTrade t;
    t.strSymbol = symbol;
    t.fProfit = profit;
    t.fR = r;
    t.arrTags = std::move(tags);
    return t;
}

SkillRun Run(std::vector<SkillTrade> trades) {
    SkillRun run;
    run.arrTrades = std::move(trades);
    return run;
}

// Three runs: R 1, -1 (and a trade without one); none; R 2, 0.5, -0.5.
std::vector<SkillRun> WorkedRuns() {
    SkillRun a =
        Run({Trade("EURUSD", 100, 1.0, {"trend"}), Trade("EURUSD", -50, -1.0, {"trend", "news"}),
             Trade("GBPUSD", 30, std::nullopt)});
    a.strChallenge = "target=8 daily=5 max=10 trailing=0 mindays=4 days=0";
    a.strOutcome = "failed";
    a.strFailedRule = "daily";
    SkillRun b = Run({});
    b.strChallenge = a.strChallenge;
    b.strOutcome = "passed";
    b.arrForecasts = {{0.8, true}, {0.3, false}};
    SkillRun c = Run({Trade("GBPUSD", 200, 2.0), Trade("EURUSD", 40, 0.5, {"news"}),
                      Trade("GBPUSD", -20, -0.5)});
    c.strChallenge = a.strChallenge;
    c.strOutcome = "failed";
    c.strFailedRule = "max";
    c.arrForecasts = {{0.9, false}, {0.5, true}};
    return {a, b, c};
}

}  // namespace

// R over all runs: 1, -1, 2, 0.5, -0.5. Mean 0.4; squared deviations
// 0.36 + 1.96 + 2.56 + 0.01 + 0.81 = 5.7, s = sqrt(5.7 / 4) = 1.193734.
// Interval: 0.4 -+ t95(4) 2.776445 x 1.193734 / sqrt(5) = 0.4 -+ 1.482223.
// Trades needed: t95(35) 2.030108 x s / sqrt(36) = 0.40390 is not below 0.4,
// t95(36) 2.028094 x s / sqrt(37) = 0.39801 is: 37 in all, 32 more.
TEST(SkillProgress, FiguresOfAWorkedRecord) {
    const CSkillProgress progress(WorkedRuns());
    const SkillSummary s = progress.Summary();
    EXPECT_EQ(s.nRuns, 3);
    EXPECT_EQ(s.nTrades, 6);
    EXPECT_EQ(s.nRTrades, 5);
    ASSERT_TRUE(s.fMeanR && s.fMeanRLow && s.fMeanRHigh);
    EXPECT_NEAR(*s.fMeanR, 0.4, 1e-12);
    EXPECT_NEAR(*s.fMeanRLow, -1.082223, 1e-5);
    EXPECT_NEAR(*s.fMeanRHigh, 1.882223, 1e-5);
    EXPECT_EQ(s.nChallengesPassed, 1);
    EXPECT_EQ(s.nChallengesFailed, 2);
    // (0.04 + 0.09 + 0.81 + 0.25) / 4 over both runs' forecasts.
    ASSERT_TRUE(s.fBrier);
    EXPECT_NEAR(*s.fBrier, 0.2975, 1e-12);
    ASSERT_TRUE(progress.TradesStillNeeded());
    EXPECT_EQ(*progress.TradesStillNeeded(), 32);

    const std::vector<std::pair<std::string, std::string>> lines = {{"runs", "3"},
                                                                    {"trades", "6"},
                                                                    {"mean_r", "0.40"},
                                                                    {"mean_r_low", "-1.08"},
                                                                    {"mean_r_high", "1.88"},
                                                                    {"challenges_passed", "1"},
                                                                    {"challenges_failed", "2"},
                                                                    {"brier", "0.2975"}};
    EXPECT_EQ(CSkillProgress::SummaryLines(s), lines);

    // Each run's mean R where its trades stand; the empty run has none.
    const std::vector<SkillRunMean> means = progress.RunMeans();
    ASSERT_EQ(means.size(), 3U);
    EXPECT_EQ(*means[0].fMeanR, 0.0);
    EXPECT_EQ(means[0].nCount, 2);
    EXPECT_FALSE(means[1].fMeanR);
    EXPECT_EQ(means[2].nFirst, 2);
    EXPECT_EQ(means[2].nCount, 3);
    EXPECT_NEAR(*means[2].fMeanR, 2.0 / 3.0, 1e-12);

    const SkillChallenges c = progress.Challenges();
    EXPECT_EQ(c.nPassed, 1);
    EXPECT_EQ(c.nFailed, 2);
    EXPECT_EQ(c.nDaily, 1);
    EXPECT_EQ(c.nMax, 1);
    EXPECT_EQ(c.nDays, 0);
    EXPECT_EQ(progress.Forecasts().size(), 4U);
}

// The window's mean and interval at each trade with an R, across runs.
TEST(SkillProgress, LearningCurveOverTheLastTrades) {
    const CSkillProgress progress(WorkedRuns());
    const std::vector<SkillCurvePoint> curve = progress.LearningCurve(3);
    ASSERT_EQ(curve.size(), 5U);
    const double means[] = {1.0, 0.0, 2.0 / 3.0, 0.5, 2.0 / 3.0};
    const int counts[] = {1, 2, 3, 3, 3};
    for (std::size_t i = 0; i < curve.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(curve[i].nTrade, static_cast<int>(i) + 1);
        EXPECT_EQ(curve[i].nCount, counts[i]);
        EXPECT_NEAR(curve[i].fMeanR, means[i], 1e-12);
        EXPECT_EQ(curve[i].fLow.has_value(), i > 0);
    }
    // The last three, 2, 0.5, -0.5: s = sqrt(19/12); half width
    // t95(2) 4.302653 x s / sqrt(3) = 3.125805.
    EXPECT_NEAR(*curve[4].fLow, 2.0 / 3.0 - 3.125805, 1e-5);
    EXPECT_NEAR(*curve[4].fHigh, 2.0 / 3.0 + 3.125805, 1e-5);
    // Trades 1 and 2: 1 and -1, t95(1) 12.706205 x sqrt(2) / sqrt(2).
    EXPECT_NEAR(*curve[1].fHigh, 12.706205, 1e-5);
}

TEST(SkillProgress, ExpectancyByTagAndByPair) {
    const CSkillProgress progress(WorkedRuns());
    const auto pairs = progress.ExpectancyBy(CSkillProgress::Grouping::kPair);
    ASSERT_EQ(pairs.size(), 2U);
    EXPECT_EQ(pairs[0].strKey, "EURUSD");
    EXPECT_EQ(pairs[0].nTrades, 3);
    EXPECT_NEAR(*pairs[0].fMeanR, 0.5 / 3.0, 1e-12);
    EXPECT_NEAR(pairs[0].fMeanMoney, 30.0, 1e-12);
    // The trade without an R counts in the money, not in the R.
    EXPECT_EQ(pairs[1].strKey, "GBPUSD");
    EXPECT_EQ(pairs[1].nTrades, 3);
    EXPECT_EQ(pairs[1].nRTrades, 2);
    EXPECT_NEAR(*pairs[1].fMeanR, 0.75, 1e-12);
    EXPECT_NEAR(pairs[1].fMeanMoney, 70.0, 1e-12);

    // A trade counts under each of its tags; untagged ones under none.
    const auto tags = progress.ExpectancyBy(CSkillProgress::Grouping::kTag);
    ASSERT_EQ(tags.size(), 2U);
    EXPECT_EQ(tags[0].strKey, "trend");
    EXPECT_EQ(tags[0].nTrades, 2);
    EXPECT_NEAR(*tags[0].fMeanR, 0.0, 1e-12);
    EXPECT_EQ(tags[1].strKey, "news");
    EXPECT_EQ(tags[1].nTrades, 2);
    EXPECT_NEAR(*tags[1].fMeanR, -0.25, 1e-12);
    EXPECT_NEAR(tags[1].fMeanMoney, -5.0, 1e-12);
}

TEST(SkillProgress, TradesNeededAtTheEdges) {
    using V = std::vector<double>;
    const struct {
        V values;
        std::optional<std::int64_t> more;
    } cases[] = {
        {{}, std::nullopt},
        {{1.5}, std::nullopt},        // no spread yet
        {{1.0, -1.0}, std::nullopt},  // mean 0: never
        {{1.0, 1.1, 0.9, 1.05}, 0},   // told apart already
        {{2.0, 2.0, 2.0}, 0},         // no spread at all
        {{1.0, -1.0, 2.0, 0.5, -0.5}, 32},
        {{-1.0, 1.0, -2.0, -0.5, 0.5}, 32},  // a loss is told from zero alike
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.values.size());
        EXPECT_EQ(CSkillProgress::TradesToTellFromZero(c.values), c.more);
    }
    // A tiny edge in a wide spread needs many, and the count found is the
    // first that is enough: about (1.96 x 10 / 0.01)^2.
    const std::optional<std::int64_t> many = CSkillProgress::TradesToTellFromZero({10.01, -9.99});
    ASSERT_TRUE(many);
    EXPECT_NEAR(static_cast<double>(*many), 1.96 * 1.96 * 14.142 * 14.142 / 1e-4, 2e4);
}

TEST(SkillProgress, EmptyRecordHasNoFigures) {
    const CSkillProgress progress({});
    const std::vector<std::pair<std::string, std::string>> lines = {{"runs", "0"},
                                                                    {"trades", "0"},
                                                                    {"mean_r", "-"},
                                                                    {"mean_r_low", "-"},
                                                                    {"mean_r_high", "-"},
                                                                    {"challenges_passed", "0"},
                                                                    {"challenges_failed", "0"},
                                                                    {"brier", "-"}};
    EXPECT_EQ(CSkillProgress::SummaryLines(progress.Summary()), lines);
    EXPECT_TRUE(progress.LearningCurve().empty());
    EXPECT_EQ(progress.Csv(),
              "ended_at_utc,end,pair,periods,mode,span,trades,mean_r,net_profit,challenge,outcome,"
              "failed_rule,brier\r\n");
}

// One line a run; a blind run's span stays hidden until revealed; fields
// with a comma or a quote are quoted.
TEST(SkillProgress, CsvOfTheRuns) {
    std::vector<SkillRun> runs = WorkedRuns();
    runs[0].nEndedAt = 1765000000;  // 2025-12-06 05:46:40 UTC
    runs[0].end = RunEnd::kRetrained;
    runs[0].strSymbol = "EURUSD";
    runs[0].strPeriods = "H4,D1";
    runs[0].bBlind = true;
    runs[0].bRevealed = false;
    runs[0].nFrom = 1600000000;
    runs[0].nTo = 1600500000;
    runs[0].fNetProfit = 80;
    runs[1].strSymbol = "say \"hi\"";
    runs[1].bDrill = true;
    runs[1].bRandomStart = true;
    runs[2].nFrom = 1600000000;  // 2020-09-13 12:26:40
    runs[2].nTo = 1600500000;    // 2020-09-19 07:20:00
    runs[2].fNetProfit = -0.001;
    runs[2].strPeriods = "H1";
    EXPECT_EQ(CSkillProgress(runs).Csv(),
              "ended_at_utc,end,pair,periods,mode,span,trades,mean_r,net_profit,challenge,outcome,"
              "failed_rule,brier\r\n"
              "2025-12-06 05:46:40,retrained,EURUSD,\"H4,D1\",blind,-,3,0.0000,80.00,"
              "target=8 daily=5 max=10 trailing=0 mindays=4 days=0,failed,daily,\r\n"
              "1970-01-01 00:00:00,closed,\"say \"\"hi\"\"\",,random drill,,0,,0.00,"
              "target=8 daily=5 max=10 trailing=0 mindays=4 days=0,passed,,0.0650\r\n"
              "1970-01-01 00:00:00,closed,,H1,normal,2020-09-13 12:26 to 2020-09-19 07:20,3,"
              "0.6667,0.00,target=8 daily=5 max=10 trailing=0 mindays=4 days=0,failed,max,"
              "0.5300\r\n");
}
