// The prediction drill and the record of runs through the session:
// questions asked and scored, and twenty scripted runs ended into a record
// that `tarvello-cli skill` sums up.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliCommands.h"
#include "cli/Session.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// EURUSD a minute each from Monday 2005-01-03 09:00: 1.2000 twice, then
// 1.2010 (a high of 1.2010), then up a pip a minute.
std::string History(const TempDir& dir) {
    std::vector<BarRecord> bars;
    for (int m = 0; m < 12; ++m) {
        const double close = m < 2 ? 1.2000 : 1.2010 + 0.0001 * (m - 2);
        AddMinute(&bars, 1104742800 + m * 60, close, close, close);
    }
    return ImportEurUsd(dir, bars);
}

std::string Session(const std::string& history, const std::string& script,
                    const std::string& db = "") {
    std::istringstream in(script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{}, "", db);
    return out.str();
}

TEST(SkillSession, DrillAsksScoresAndHidesTheDates) {
    TempDir dir;
    const std::string out = Session(History(dir),
                                    "symbol EURUSD\nperiod M1\nnext\npredict up 80\n"
                                    "drill on\nprint drill\npredict up 120\npredict up 80\n"
                                    "predict down 70\nnext 5\nprint drill\ndrill maybe\n");
    EXPECT_NE(out.find("message: no question is waiting"), std::string::npos) << out;
    // Asked at once, at the bar shown, its date hidden.
    EXPECT_NE(out.find("drill on horizon 5 question ****-**-**T09:01 answered 0 resolved 0 "
                       "skipped 0 brier -"),
              std::string::npos)
        << out;
    EXPECT_NE(out.find("message: the probability is from 50 to 100"), std::string::npos) << out;
    // Five bars on the close is higher: 80 % up scores (1 - 0.8)^2.
    EXPECT_NE(out.find(" answered 1 resolved 1 "), std::string::npos) << out;
    EXPECT_NE(out.find("brier 0.0400"), std::string::npos) << out;
    EXPECT_NE(out.find("bin 80-90 1 80.0 100.0"), std::string::npos) << out;
    EXPECT_NE(out.find("error: drill takes on or off"), std::string::npos) << out;
}

// Twenty runs, each ended by `end` into one record: 12 Buys that make 1 R
// (4 of them passing a challenge), 7 Sells stopped out at -1 R (2 of them
// failing one) and a drill with one answer. The summary is worked by hand:
// mean R 5/19 = 0.263, s = 0.9912, t(18) = 2.1009, half-width 0.4777.
TEST(SkillSession, TwentyRunsSumUpInTheRecord) {
    TempDir dir;
    const std::string history = History(dir);
    const std::string db = dir / "record/skill.sqlite";
    const std::string start = "symbol EURUSD\nperiod M1\nnext\n";
    const std::string buy = "sl 1.1990\nbuy\nnext\nclose\nend\n";
    const std::string sell = "sl 1.2010\nsell\nnext\nend\n";
    // A challenge carries over to the run that follows an end, until off.
    // 0.1 lots: 10 pips are 10, 0.1 % of the deposit; the day's limit is 5.
    const std::string challenge = "challenge target=0.1 daily=0.05 max=10\n";
    std::string script;
    for (int i = 0; i < 12; ++i)
        script += start + (i < 4 ? challenge : i == 4 ? "challenge off\n" : "") + buy;
    for (int i = 0; i < 7; ++i)
        script += start + (i < 2 ? challenge : i == 2 ? "challenge off\n" : "") + sell;
    script += start + "drill on\npredict up 80\nnext 5\nend\n";
    const std::string out = Session(history, script, db);
    EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    EXPECT_NE(out.find("event: challenge passed"), std::string::npos) << out;
    EXPECT_NE(out.find("event: challenge failed daily"), std::string::npos) << out;

    std::ostringstream summary, err;
    std::istringstream none;
    EXPECT_EQ(RunCli({"skill", "--db", db}, none, summary, err, ImageWriterFn{}), 0) << err.str();
    EXPECT_EQ(summary.str(),
              "runs 20\ntrades 19\nmean_r 0.26\nmean_r_low -0.21\nmean_r_high 0.74\n"
              "challenges_passed 4\nchallenges_failed 2\nbrier 0.0400\n");

    // A session without --db writes nothing.
    Session(history, start + buy);
    EXPECT_FALSE(files::Exists(dir / "skill.sqlite"));
}

}  // namespace
