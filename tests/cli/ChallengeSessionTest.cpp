// Challenges through the session on crafted EURUSD minutes (the classic
// account: 10,000 deposit, 10 a pip a lot): a breach of the day's limit
// inside a bar, a trailing overall limit, a pass that waits for its days.
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "support/TestSupport.h"

namespace {

struct Minute {
    int day;     // 0 Monday 2005-01-03, 1 Tuesday
    int minute;  // after 09:00
    double high, low, close;
};

std::string History(const TempDir& dir, const std::vector<Minute>& minutes) {
    std::vector<BarRecord> bars;
    for (const Minute& m : minutes)
        AddMinute(&bars, 1104742800 + m.day * 86400 + m.minute * 60, m.high, m.low, m.close);
    return ImportEurUsd(dir, bars);
}

std::string Script(const std::string& history, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    return out.str();
}

// A flat minute at `price`. The replay shows a history's first bar before
// its first step: each history starts a bar before the first traded.
Minute At(int day, int minute, double price) {
    return {day, minute, price, price, price};
}

// Whole minutes from 08:55 to 09:14 at 1.2000 but for 09:07, which dips to
// 1.1985 and closes at 1.1999.
std::vector<Minute> DipInSecondBar() {
    std::vector<Minute> minutes;
    for (int m = -5; m < 15; ++m)
        minutes.push_back(m == 7 ? Minute{0, 7, 1.2003, 1.1985, 1.1999} : At(0, m, 1.2000));
    return minutes;
}

TEST(ChallengeSession, PathsToFailureAndPass) {
    struct Case {
        const char* name;
        std::vector<Minute> minutes;
        const char* script;
        std::vector<const char*> expected;  // in this order in the output
        std::vector<const char*> absent;
    };
    const std::vector<Case> cases{
        {"the day's limit broken inside a bar by an open Buy's low",
         // M5 bars; a Buy of 5 lots (50 a pip) at 1.2000. The next bar's
         // minute at 09:07 dips to 1.1985 (-750 < -500); the bar closes
         // where it opened.
         DipInSecondBar(),
         "symbol EURUSD\nperiod M5\nnext\nchallenge target=10 daily=5 max=10\n"
         "lots 5\nbuy\nprint challenge\nnext\nprint challenge\nprint journal\nbuy\n"
         "challenge practice\nbuy\nprint orders\n",
         {"challenge active - daily_room 500.00 max_room 1000.00 progress 0.00 days 1",
          "event: breach BUY 5.00 EURUSD 1.19850 2005-01-03 09:07",
          "event: challenge failed daily 2005-01-03 09:07",
          "challenge failed daily daily_room 0.00 max_room 250.00 progress -75.00 days 1", "breach",
          "message: 挑战已失败，交易已停止。", "BUY"},
         {"challenge passed"}},
        {"a trailing overall limit follows the equity's peak",
         // 10 lots (100 a pip): up 40 pips to a peak of 14,000, then down to
         // 1.2030 (13,000): 1,000 below the peak, more than the 500 allowed,
         // though far above the deposit's 9,500.
         {At(0, -1, 1.2000),
          At(0, 0, 1.2000),
          At(0, 1, 1.2020),
          At(0, 2, 1.2040),
          {0, 3, 1.2040, 1.2030, 1.2035},
          At(0, 4, 1.2035)},
         "symbol EURUSD\nperiod M1\nnext\nchallenge target=50 daily=50 max=5 trailing=1\n"
         "lots 10\nbuy\nnext 2\nprint challenge\nnext\nprint challenge\n",
         {"challenge active - daily_room 9000.00 max_room 500.00 progress 80.00 days 1",
          "event: breach BUY 10.00 EURUSD 1.20300", "event: challenge failed max",
          "challenge failed max daily_room 8000.00 max_room 0.00 progress 60.00 days 1"},
         {}},
        {"a pass waits for the minimum of days traded",
         // 1 lot: +60 pips on Monday reach the 5 % target, but only on
         // Tuesday's trade is the second day traded.
         {At(0, -1, 1.2000), At(0, 0, 1.2000), At(0, 1, 1.2030), At(0, 2, 1.2060), At(0, 3, 1.2060),
          At(1, 0, 1.2060), At(1, 1, 1.2062), At(1, 2, 1.2062)},
         "symbol EURUSD\nperiod M1\nnext\nchallenge target=5 daily=10 max=20 mindays=2\n"
         "lots 1\nbuy\nnext 2\nclose\nprint challenge\nnext 2\nbuy\nnext\nclose\n"
         "print challenge\n",
         {"challenge active - daily_room 1600.00 max_room 2600.00 progress 120.00 days 1",
          "event: challenge passed 2005-01-04 09:01", "challenge passed - daily_room"},
         {"challenge failed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string out = Script(History(dir, c.minutes), c.script);
        std::size_t at = 0;
        for (const char* line : c.expected) {
            const std::size_t found = out.find(line, at);
            ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n"
                                                << out;
            at = found;
        }
        for (const char* text : c.absent) EXPECT_EQ(out.find(text), std::string::npos) << out;
        EXPECT_EQ(out.find("error:"), std::string::npos) << out;
    }
}

// Step back undoes a breach with the trades; a saved run keeps the
// challenge; malformed rules are refused.
TEST(ChallengeSession, StepBackSaveAndRefusals) {
    TempDir dir;
    const std::string history = History(dir, {At(0, 0, 1.2000),
                                              At(0, 1, 1.2000),
                                              {0, 2, 1.2000, 1.1980, 1.1990},
                                              At(0, 3, 1.1990),
                                              At(0, 4, 1.1990)});
    const std::string run = dir / "run.tvrun";
    const std::string out =
        Script(history,
               "symbol EURUSD\nperiod M1\nnext\nchallenge target=8 daily=5 max=10\n"
               "lots 5\nbuy\nnext\nprint challenge\nback\nprint challenge\n"
               "save " +
                   run + "\nretrain\nload " + run +
                   "\nprint challenge\n"
                   "challenge target=8 daily=5\nchallenge target=8 daily=0 max=10\n"
                   "challenge target=8 daily=5 max=10 trailing=2\n"
                   "challenge target=8 daily=5 max=10 target=9\n");
    const std::string failed = "challenge failed daily";
    const std::string active =
        "challenge active - daily_room 500.00 max_room 1000.00 progress 0.00 days 1";
    const std::size_t breach = out.find(failed);
    ASSERT_NE(breach, std::string::npos) << out;
    const std::size_t back = out.find(active, breach);
    ASSERT_NE(back, std::string::npos) << out;
    EXPECT_NE(out.find(active, back + 1), std::string::npos) << "after load\n" << out;
    EXPECT_NE(out.find("error: challenge takes target=P daily=P max=P"), std::string::npos);
    EXPECT_NE(out.find("error: daily is a per cent above 0 and at most 100"), std::string::npos);
    EXPECT_NE(out.find("error: challenge names target twice"), std::string::npos) << out;
}

}  // namespace
