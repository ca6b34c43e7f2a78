/*
 * Imports 3000 generated EURUSD bars into a fresh history folder for each test, then drives the
 * indicator commands through RunScript and compares the printed text exactly. Error lines appear
 * in the order the bad commands run, interleaved with the print indicators listings. Tests that
 * print a single indicator read the remaining lines as slot and bar pairs, then check where the
 * points start and how many there are. The momentum test also saves the run and loads it into a
 * new session.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// 3000 EURUSD bars imported into the folder's history; "" when the import
// failed.
std::string ImportedHistory(const TempDir& dir) {
    const std::string src = dir / "EURUSD.hst";
    WriteHst(src, "EURUSD", MakeBars(3000));
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    // An empty path signals failure: each test asserts it is not empty before scripting, so a
    // failed import stops the test instead of producing confusing output.
    return BuildPeriodFiles(src, history, nullptr).status == ImportResult::Status::kOk ? history
                                                                                       : "";
}

TEST(IndicatorSession, AddEditDeleteAndPrintThroughTheDialog) {
    TempDir dir;
    const std::string history = ImportedHistory(dir);
    ASSERT_FALSE(history.empty());
    // A cancelled add (RSI cancel) prints nothing and adds nothing. A rejected add prints an error
    // and adds nothing. So only MA, BOLLIN and MACD take slots 0 to 2.
    const std::string out =
        RunScript(history,
                  "symbol EURUSD\nperiod M1\nnext 150\n"
                  "indicator add MA 30 method=1 color1=0,0,255 style1=2 width1=3\n"
                  "indicator add RSI cancel\n"
                  "indicator add KDJ apply=2\n"  // no such row for KDJ: cancelled
                  "indicator add MAX 5 6\n"      // one parameter field only
                  "indicator add MA method=2\n"  // two methods only
                  "indicator add BOLLIN 20 2.5\n"
                  "indicator add MACD 8 17 5 method=1 color3=1,2,3\n"
                  "print indicators\n"
                  "indicator edit 1 abc 2\n"
                  "indicator edit 0 cancel 99\n"
                  "indicator edit 7\n"
                  "indicator delete 0\n"
                  "print indicators\n"
                  "command 32818\n"
                  "print indicators\n");
    // The edit of slot 1 with abc 2 turns BOLLIN's integer parameter 20 into 0 and its real 2.5
    // into 2. Deleting slot 0 shifts BOLLIN and MACD down to slots 0 and 1, and the listing after
    // command 32818 adds no lines. Only MACD has own 1, and only it gets a nonzero pane rectangle.
    const std::string expected =
        "error: KDJ has no applied price\n"
        "error: MAX has 1 parameter fields\n"
        "error: bad method=2 (0 or 1)\n"
        "indicator 0 MA own 0 params 1 30 real - option 1 apply 0 lines 1 0,0,255/2/3 "
        "pane 0 0 0 0\n"
        "indicator 1 BOLLIN own 0 params 1 20 real 2.5 option - apply 0 lines 1 "
        "255,255,0/0/1 pane 0 0 0 0\n"
        "indicator 2 MACD own 1 params 3 8 17 5 real - option 1 apply 0 lines 3 "
        "255,0,255/0/1 255,0,0/0/1 1,2,3/0/1 pane 10 480 749 574\n"
        "error: no indicator 7\n"
        "indicator 0 BOLLIN own 0 params 1 0 real 2 option - apply 0 lines 1 "
        "255,255,0/0/1 pane 0 0 0 0\n"
        "indicator 1 MACD own 1 params 3 8 17 5 real - option 1 apply 0 lines 3 "
        "255,0,255/0/1 255,0,0/0/1 1,2,3/0/1 pane 10 480 749 574\n";
    EXPECT_EQ(out, expected);
}

TEST(IndicatorSession, LaterKindsThroughTheSameGrammar) {
    TempDir dir;
    const std::string history = ImportedHistory(dir);
    ASSERT_FALSE(history.empty());
    const std::string out = RunScript(history,
                                      "symbol EURUSD\nperiod M1\nnext 40\n"
                                      "indicator add ATR 10 color1=0,0,255\n"
                                      "indicator add SAR 0.05 0.25 width1=2\n"
                                      "indicator add ADX apply=2\n"  // no applied-price row
                                      "indicator add WPR 10 11\n"    // one parameter field
                                      "indicator add STOCH 5 3 3 style2=2\n"
                                      "indicator add CCI cancel\n"
                                      "indicator edit 1 0.02\n"
                                      "print indicators\n"
                                      "print indicator 0\n");
    const std::string expected =
        "error: ADX has no applied price\n"
        "error: WPR has 1 parameter fields\n"
        "indicator 0 ATR own 1 params 1 10 real - option - apply 0 lines 1 0,0,255/0/1 "
        "pane 10 480 749 574\n"
        "indicator 1 SAR own 0 params 0 real 0.02 0.25 option - apply 0 lines 1 0,255,255/0/2 "
        "pane 0 0 0 0\n"
        "indicator 2 STOCH own 1 params 3 5 3 3 real - option - apply 0 lines 2 "
        "255,255,0/0/1 255,0,255/2/1 pane 10 385 749 480\n";
    // Only the prefix is compared, because the point list of print indicator 0 follows it. SAR's
    // first real reads 0.02 after the edit instead of 0.05. STOCH, added after ATR, gets the pane
    // just above ATR's: 385 to 480 against 480 to 574.
    ASSERT_EQ(out.substr(0, expected.size()), expected);
    // ATR(10): a point for each of bars 10..40, nothing before the tenth true range.
    std::istringstream points(out.substr(expected.size()));
    std::string line;
    int count = 0, first = -1;
    while (std::getline(points, line)) {
        int slot = -1, bar = -1;
        // Each point line starts with the indicator slot and the bar index; a line that does not
        // parse as both stops the test.
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &slot, &bar), 2) << line;
        EXPECT_EQ(slot, 0);
        if (first < 0) first = bar;
        ++count;
    }
    EXPECT_EQ(first, 10);
    // After next 40 the last bar is 40, so bars 10 to 40 give 40 - 10 + 1 = 31 points.
    EXPECT_EQ(count, 31);
}

// Momentum through the same grammar: one parameter, no applied price or
// method; a saved run keeps it and loads it back with the same points.
TEST(IndicatorSession, MomentumAddsAndASavedRunKeepsIt) {
    TempDir dir;
    const std::string history = ImportedHistory(dir);
    ASSERT_FALSE(history.empty());
    const std::string file = dir / "mom.tvrun";
    const std::string script =
        "symbol EURUSD\nperiod M1\nnext 40\n"
        "indicator add MOM 5 apply=2\n"   // no applied-price row
        "indicator add MOM 5 6\n"         // one parameter field
        "indicator add MOM 5 method=1\n"  // no method list
        "indicator add MOM 5 color1=0,0,255\n"
        "print indicators\n"
        "print indicator 0\n";
    // The save line is appended last, and the load check below compares with the tail of this
    // output. So saving must print nothing for that check to pass.
    const std::string out = RunScript(history, script + "save " + file + "\n");
    const std::string expected =
        "error: MOM has no applied price\n"
        "error: MOM has 1 parameter fields\n"
        "error: MOM has no method list\n"
        "indicator 0 MOM own 1 params 1 5 real - option - apply 0 lines 1 0,0,255/0/1 "
        "pane 10 480 749 574\n";
    ASSERT_EQ(out.substr(0, expected.size()), expected);
    // A point for each of bars 5..40, nothing before the fifth bar back.
    std::istringstream points(out.substr(expected.size()));
    std::string line;
    int count = 0, first = -1;
    while (std::getline(points, line)) {
        int slot = -1, bar = -1;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d %d", &slot, &bar), 2) << line;
        EXPECT_EQ(slot, 0);
        if (first < 0) first = bar;
        ++count;
    }
    EXPECT_EQ(first, 5);
    // Bars 5 to 40 inclusive give 36 points. The load check below compares from the listing line
    // on, skipping the three error lines.
    EXPECT_EQ(count, 36);
    // Loaded into a fresh session: the same indicator and the same points.
    EXPECT_EQ(RunScript(history, "load " + file + "\nprint indicators\nprint indicator 0\n"),
              out.substr(expected.rfind("indicator 0 ")));
}

}  // namespace
