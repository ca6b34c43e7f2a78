/*
 * Builds a four-bar GBPUSD minute history, then runs one scripted session per variant with the
 * TARVELLO_EXACT_PROFIT environment variable set, and compares the whole printed text: the open
 * order row, the account summary, the journal and the report. The variants differ only in one
 * switch line: none, exact off or exact on. The first two must print identically and in whole
 * points; the third prints to the fraction of a point.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// A Buy of 0.1 from 1.10283 to 1.10250 (3.3 points down) and one from
// 1.09909 to 1.09903 (0.6 points down), a minute each, scripted with the
// switch on and off. The user's own switch is on: a session starts without
// it all the same.
TEST(ExactSession, StatsAndJournalShowTheProfitsToTheCent) {
    TempDir dir;
    std::vector<BarRecord> bars;
    // Flat bars one minute apart, so each trade opens on one close and closes on the next. The
    // first Buy loses 1.10283 - 1.10250 = 0.00033 and the second loses 0.00006.
    for (double close : {1.10283, 1.10250, 1.09909, 1.09903}) {
        BarRecord b;
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        b.open = b.low = b.high = b.close = close;
        bars.push_back(b);
    }
    WriteHst(dir / "g.hst", "GBPUSD", bars);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    ASSERT_EQ(BuildPeriodFiles(dir / "g.hst", history, nullptr).status, ImportResult::Status::kOk);

    // The leading exact maybe is rejected on every run, which gives the head error line. The
    // switch line sits before the first buy, so it governs both trades.
    const auto run = [&](const std::string& switchLine) {
        std::istringstream in("exact maybe\nsymbol GBPUSD\nperiod M1\n" + switchLine +
                              "buy\nnext\nprint orders\nclose\nnext\nbuy\nnext\nclose\n"
                              "print stats\nprint journal\nprint report\n");
        std::ostringstream out;
        ::setenv("TARVELLO_EXACT_PROFIT", "1", 1);
        // The variable is set just before the session and removed just after it, so it reaches
        // only this run.
        RunSession(history, in, out, ImageWriterFn{});
        ::unsetenv("TARVELLO_EXACT_PROFIT");
        return out.str();
    };
    const std::string head = "error: exact takes on or off\n";
    // In whole points: the second trade books 0.00 and counts as won.
    EXPECT_EQ(
        run(""),
        head +
            "1104537600 \tBUY \t0.1 \tGBPUSD \t1.10283 \t0.00000 \t0.00000 \t1.10250 \t-3.0000\n"
            "selected 0\n"
            "总金额 9997\n总盈亏 -3\n浮动盈亏 0\n盈利率 0.9997\n盈利单数量 1\n亏损单数量 1\n"
            "1 2005-01-01T00:00:00Z 2005-01-01T00:01:00Z BUY 0.1 GBPUSD 1.10283 1.1025 -3 "
            "-3.00 60 Close 0.00 0.00\n"
            "2 2005-01-01T00:02:00Z 2005-01-01T00:03:00Z BUY 0.1 GBPUSD 1.09909 1.09903 0 "
            "0.00 60 Close 0.00 0.00\n"
            "trades 2\nwins 1\nlosses 1\nnet_profit -3.00\nwin_rate 50.00\n"
            "average_win 0.00\naverage_loss -3.00\nprofit_factor 0.00\nexpectancy -1.50\n"
            "largest_win 0.00\nlargest_loss -3.00\nmax_drawdown 3.00\n"
            "max_drawdown_percent 0.03\nlongest_losing_streak 1\naverage_r -\nexpectancy_r -\nswap "
            "0.00\n");
    // Even with the variable set, a session with no switch line prints the same as one with exact
    // off.
    EXPECT_EQ(run("exact off\n"), run(""));
    // To the fraction of a point: both are losses, lots show two decimals.
    EXPECT_EQ(
        run("exact on\n"),
        head +
            "1104537600 \tBUY \t0.10 \tGBPUSD \t1.10283 \t0.00000 \t0.00000 \t1.10250 \t-3.3000\n"
            "selected 0\n"
            "总金额 9996.1\n总盈亏 -3.9\n浮动盈亏 0\n盈利率 0.99961\n盈利单数量 0\n"
            "亏损单数量 2\n"
            "1 2005-01-01T00:00:00Z 2005-01-01T00:01:00Z BUY 0.10 GBPUSD 1.10283 1.1025 -3.3 "
            "-3.30 60 Close 0.00 0.00\n"
            "2 2005-01-01T00:02:00Z 2005-01-01T00:03:00Z BUY 0.10 GBPUSD 1.09909 1.09903 -0.6 "
            "-0.60 60 Close 0.00 0.00\n"
            "trades 2\nwins 0\nlosses 2\nnet_profit -3.90\nwin_rate 0.00\n"
            "average_win 0.00\naverage_loss -1.95\nprofit_factor 0.00\nexpectancy -1.95\n"
            "largest_win 0.00\nlargest_loss -3.30\nmax_drawdown 3.90\n"
            "max_drawdown_percent 0.04\nlongest_losing_streak 2\naverage_r -\nexpectancy_r -\nswap "
            "0.00\n");
}

}  // namespace
