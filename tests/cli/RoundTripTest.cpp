// Every state a session reaches saves to a run that loads back to the same
// state and goes on the same: random sessions over pairs shaped like real
// ones (a 12-byte name, a later start, a JPY level), every kind of command.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>

#include "support/RoundTrip.h"
#include "support/TestSupport.h"

TEST(RoundTrip, EverySavedStateLoadsBackAndGoesOnTheSame) {
    TempDir dir;
    // TARVELLO_ROUND_TRIP_DIR keeps the histories and the saved runs there,
    // to replay a failure by hand.
    const char* keep = std::getenv("TARVELLO_ROUND_TRIP_DIR");
    const std::string folder = keep ? std::string(keep) + "/" : dir.Path() + "/";
    const RoundTripHistory history = MakeRoundTripHistory(folder);
    ASSERT_EQ(history.arrPairs.size(), 3u);
    int sessions = 0, states = 0;
    std::vector<std::string> failures;
    // TARVELLO_ROUND_TRIP_SEEDS runs more sessions than the suite's forty.
    const char* more = std::getenv("TARVELLO_ROUND_TRIP_SEEDS");
    const std::uint64_t seeds = more ? std::strtoull(more, nullptr, 10) : 40;
    // TARVELLO_ROUND_TRIP_FIRST starts at a later seed, to replay one.
    const char* first = std::getenv("TARVELLO_ROUND_TRIP_FIRST");
    for (std::uint64_t seed = first ? std::strtoull(first, nullptr, 10) : 1;
         seed <= seeds && failures.size() < 3; ++seed) {
        const RoundTripResult r = CheckRoundTrips(history, folder, seed, 45);
        sessions += r.nSessions;
        states += r.nStates;
        failures.insert(failures.end(), r.arrFailures.begin(), r.arrFailures.end());
    }
    std::cout << "round trip: " << sessions << " sessions, " << states << " states\n";
    RecordProperty("sessions", sessions);
    RecordProperty("states", states);
    for (const std::string& f : failures) ADD_FAILURE() << f;
}

namespace {

class RunSurvivalTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        s_history = new RoundTripHistory(MakeRoundTripHistory(s_dir->Path() + "/"));
    }
    static void TearDownTestSuite() {
        delete s_history;
        delete s_dir;
    }
    // The script, then saved and loaded into a fresh session: what the
    // script printed, and what loading said (nothing when it took the run).
    static std::pair<std::string, std::string> SaveAndLoad(const std::string& script) {
        const std::string file = s_dir->Path() + "/case.tvrun";
        const std::string out = RunScript(s_history->strFolder, script + "\nsave " + file + "\n");
        return {out, RunScript(s_history->strFolder, "load " + file + "\n")};
    }
    static TempDir* s_dir;
    static RoundTripHistory* s_history;
};
TempDir* RunSurvivalTest::s_dir = nullptr;
RoundTripHistory* RunSurvivalTest::s_history = nullptr;

std::string Repeat(const std::string& piece, int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

}  // namespace

// The runs the program used to write and then refuse: each is now either
// refused where it enters, with a message, or saved and loaded back.
TEST_F(RunSurvivalTest, RunsOnceRefusedLoadBack) {
    struct Case {
        const char* name;
        std::string script;
        const char* printed;  // in what the script printed ("" for nothing to find)
    };
    const Case cases[] = {
        {"an expiry past what a bar's time holds is refused as typed",
         "symbol EURUSD\nnext 10\npending buylimit 1.05 expiry=2040-01-01 00:00\nprint pending",
         "message: 挂单的有效期应不晚于2038-01-19 03:14"},
        {"true time at the first bar",
         "symbol EURUSD\nperiod MN\nhonest on\nnext 1\nbuy\nperiod H4\nnext 1", ""},
        {"the end of a history, then longer periods",
         "symbol EURUSD\nnext 30000\nperiod D1\nperiod W1\nperiod MN\nprint cursor", ""},
        {"a note of 200 Chinese characters",
         "symbol EURUSD\nnext 5\ntool text\nmouse down 300 300\nmouse up 300 300\ntext " +
             Repeat("价", 200) + "\nprint lines",
         " text 价价"},
        {"a note of a megabyte or with control bytes is refused by the session",
         "symbol EURUSD\nnext 5\ntool text\nmouse down 300 300\nmouse up 300 300\ntext " +
             Repeat("x", 1 << 20) + "\ntext a\x01z",
         "error: text takes one line of at most 512 printable characters"},
        {"a pair of 12 bytes, valued and stopped with two charts",
         "symbol EURUSD.micro\nnext 3000\nbuy\nlayout 2\nnext 5\nprint orders", "EURUSD.micro"},
        {"a stop a thousand billion away", "symbol EURUSD\nexact on\nnext 10\nsl 1e15\nsell",
         "message: 止损和止盈价格应在当前价格的10分之一到10倍之间!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [out, loaded] = SaveAndLoad(c.script);
        if (*c.printed) {
            EXPECT_NE(out.find(c.printed), std::string::npos) << out.substr(0, 600);
        }
        EXPECT_EQ(loaded, "");
    }
}

// An entry order cancelled while the chart shown has no bar at the clock is
// cancelled at the clock, not at 1970.
TEST_F(RunSurvivalTest, CancellingWithoutABarTakesTheClock) {
    const auto [out, loaded] = SaveAndLoad(
        "symbol EURUSD\nnext 600\npending buylimit 1.0\nlayout 2\nchart 2\nsymbol USDJPY\n"
        "chart 1\nsymbol EURUSD.micro\ncancel 0\nprint removed\nprint clock");
    EXPECT_EQ(out.find("1970"), std::string::npos) << out;
    EXPECT_NE(out.find("removed 0 buylimit EURUSD"), std::string::npos) << out;
    EXPECT_EQ(loaded, "");
}
