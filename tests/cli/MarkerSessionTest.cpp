#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// One flat minute a price from 2005-01-01 00:00, for each pair.
void WritePair(const TempDir& dir, const std::string& symbol, std::vector<double> closes,
               const std::string& history) {
    std::vector<BarRecord> bars;
    for (double close : closes) {
        BarRecord b;
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        b.open = b.low = b.high = b.close = close;
        bars.push_back(b);
    }
    WriteHst(dir / (symbol + ".hst"), symbol, bars);
    EXPECT_EQ(BuildPeriodFiles(dir / (symbol + ".hst"), history, nullptr).status,
              ImportResult::Status::kOk);
}

// GBPUSD up to 1.1020, down to 1.0985 and back; USDJPY at the yen's level.
std::string History(const TempDir& dir) {
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    WritePair(dir, "GBPUSD",
              {1.1000, 1.1005, 1.1010, 1.1015, 1.1020, 1.1010, 1.0995, 1.0985, 1.0990, 1.1000,
               1.1005, 1.1010},
              history);
    WritePair(dir, "USDJPY",
              {99.950, 99.960, 99.975, 99.990, 100.010, 100.020, 99.980, 99.940, 99.930, 99.950,
               99.960, 99.970},
              history);
    return history;
}

// What a session printed but its event lines.
std::string SessionOut(const std::string& history, const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    std::istringstream lines(out.str());
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("event: ", 0) != 0) kept += line + "\n";
    return kept;
}

// From the first minute bar on (the pair shows bar 0, "next" bar 1).
std::string Script(const std::string& history, const std::string& script) {
    return SessionOut(history, "symbol GBPUSD\nperiod M1\nnext\n" + script);
}

// Each way an order is opened and closed has its mark, at the bar of its
// minute and at its price; the direction is the order's.
TEST(MarkerSession, EachKindOfMarkAtItsBarAndPrice) {
    TempDir dir;
    const std::string history = History(dir);
    struct Case {
        const char* what;
        const char* script;
        const char* markers;
    };
    const Case cases[] = {
        {"by hand", "buy\nnext 2\nclose\n",
         "marker 1 1.10050 open BUY\nmarker 3 1.10150 close BUY\n"},
        {"sell by hand", "next 5\nsell\nnext\nclose\n",
         "marker 6 1.09950 open SELL\nmarker 7 1.09850 close SELL\n"},
        {"stop", "sl 1.1008\nsell\nnext 3\n",
         "marker 1 1.10050 open SELL\nmarker 2 1.10080 stop SELL\n"},
        {"target", "tp 1.1015\nbuy\nnext 4\n",
         "marker 1 1.10050 open BUY\nmarker 3 1.10150 target BUY\n"},
        {"trailing exit", "buy\ntrail 0 4\nnext 7\n",
         "marker 1 1.10050 open BUY\nmarker 5 1.10160 trail BUY\n"},
        {"partial", "lots 0.3\nbuy\nnext\nclose 0.1\nnext\nclose\n",
         "marker 1 1.10050 open BUY\nmarker 2 1.10100 partial BUY\n"
         "marker 3 1.10150 close BUY\n"},
        {"fill, still open", "pending buylimit 1.0996\nnext 8\n", "marker 6 1.09950 fill BUY\n"},
        {"fill, then its stop", "pending buylimit 1.0996 sl=1.0986\nnext 8\n",
         "marker 6 1.09950 fill BUY\nmarker 7 1.09860 stop BUY\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Script(history, std::string(c.script) + "print markers\n"), c.markers) << c.what;
}

// The marks follow the pair shown, a change of period (placed again from
// their times) and true time's bars; hidden, none is printed.
TEST(MarkerSession, MarksFollowThePairThePeriodAndTheSwitch) {
    TempDir dir;
    const std::string history = History(dir);
    // Bought at bar 1, closed at bar 7 and sold there; the cursor at bar 9.
    const std::string trades = "buy\nnext 6\nclose\nsell\nnext 2\n";
    const std::string gbp =
        "marker 1 1.10050 open BUY\nmarker 7 1.09850 close BUY\nmarker 7 1.09850 open SELL\n";
    EXPECT_EQ(Script(history, trades + "print markers\n"), gbp);
    // The yen pair has none of them; its own order shows with its decimals.
    EXPECT_EQ(Script(history, trades + "symbol USDJPY\nprint markers\nbuy\nprint markers\n"
                                       "symbol GBPUSD\nprint markers\n"),
              "marker 9 99.950 open BUY\n" + gbp);
    // Five minutes a bar: 00:07 lies in the bar of 00:05.
    const std::string m5 =
        "marker 0 1.10050 open BUY\nmarker 1 1.09850 close BUY\nmarker 1 1.09850 open SELL\n";
    const std::string shown = Script(history, trades + "period M5\nprint markers\n");
    EXPECT_EQ(shown.substr(shown.find("\nmarker") + 1), m5) << shown;
    // True time: a three-minute period's bars, built from the minutes.
    EXPECT_EQ(Script(history, trades + "honest on\nperiod M3\nprint markers\n"),
              "marker 0 1.10050 open BUY\nmarker 2 1.09850 close BUY\nmarker 2 1.09850 open "
              "SELL\n");
    EXPECT_EQ(Script(history, trades + "markers off\nprint markers\nmarkers on\nprint markers\n"),
              gbp);
    EXPECT_EQ(Script(history, "markers maybe\nmarkers\n"),
              "error: markers takes on or off\nerror: markers takes on or off\n");
}

// The marks a run shows, and the switch, come back with the saved run.
TEST(MarkerSession, SavedRunKeepsFillsTrailingExitsAndTheSwitch) {
    TempDir dir;
    const std::string history = History(dir);
    const std::string file = dir / "run.txt";
    const std::string before = Script(history,
                                      "pending buylimit 1.0996 sl=1.0986\nbuy\ntrail 0 4\n"
                                      "next 8\nmarkers off\nsave " +
                                          file + "\nmarkers on\nprint markers\n");
    EXPECT_EQ(before,
              "marker 1 1.10050 open BUY\nmarker 5 1.10160 trail BUY\n"
              "marker 6 1.09950 fill BUY\nmarker 7 1.09860 stop BUY\n");
    EXPECT_EQ(SessionOut(history, "load " + file + "\nprint markers\nmarkers on\nprint markers\n"),
              before);
}

}  // namespace
