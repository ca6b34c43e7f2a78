#include <gtest/gtest.h>

#include <sstream>

#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// One flat minute a price from 2005-01-01 00:00: up to 1.1020, down to
// 1.0985 and back.
std::string History(const TempDir& dir) {
    std::vector<BarRecord> bars;
    for (double close : {1.1000, 1.1005, 1.1010, 1.1015, 1.1020, 1.1010, 1.0995, 1.0985, 1.0990,
                         1.1000, 1.1005, 1.1010}) {
        BarRecord b;
        b.time = 1104537600 + static_cast<int>(bars.size()) * 60;
        b.open = b.low = b.high = b.close = close;
        bars.push_back(b);
    }
    WriteHst(dir / "g.hst", "GBPUSD", bars);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    EXPECT_EQ(BuildPeriodFiles(dir / "g.hst", history, nullptr).status, ImportResult::Status::kOk);
    return history;
}

std::string Script(const std::string& history, const std::string& script) {
    std::istringstream in("symbol GBPUSD\nperiod M1\nnext\n" + script);
    std::ostringstream out;
    RunSession(history, in, out, ImageWriterFn{});
    return out.str();
}

// A Buy's target, an entry order that expires, one that fills and its stop:
// each an event line when it happens, and auto-play waits at each.
TEST(EventSession, EventsAsTheyHappenAndAutoPlayWaitsAtEach) {
    TempDir dir;
    const std::string history = History(dir);
    const std::string orders =
        "tp 1.1015\nbuy\n"
        "pending selllimit 1.1100 expiry=2005-01-01 00:04\n"
        "pending buylimit 1.0996 sl=1.0986\n";
    const std::string paused =
        Script(history, orders +
                            "play 20\nprint clock\nplay 20\nprint clock\nplay 20\n"
                            "print clock\nplay 20\nprint clock\nplay 20\nprint clock\n");
    EXPECT_EQ(paused,
              "event: target BUY 0.10 GBPUSD 1.10150 2005-01-01 00:03\n"
              "clock 3 2005-01-01 00:03\n"
              "event: expiry SELL 0.10 GBPUSD 1.11000 2005-01-01 00:04\n"
              "clock 4 2005-01-01 00:04\n"
              "event: fill BUY 0.10 GBPUSD 1.09950 2005-01-01 00:06\n"
              "clock 6 2005-01-01 00:06\n"
              "event: stop BUY 0.10 GBPUSD 1.09860 2005-01-01 00:07\n"
              "clock 7 2005-01-01 00:07\n"
              "message: 已经到结尾!\n"
              "clock 11 2005-01-01 00:11\n")
        << paused;
    // Without the pause the same events, in one run to the end; a jump says
    // them too.
    const std::string events =
        "event: target BUY 0.10 GBPUSD 1.10150 2005-01-01 00:03\n"
        "event: expiry SELL 0.10 GBPUSD 1.11000 2005-01-01 00:04\n"
        "event: fill BUY 0.10 GBPUSD 1.09950 2005-01-01 00:06\n"
        "event: stop BUY 0.10 GBPUSD 1.09860 2005-01-01 00:07\n";
    EXPECT_EQ(Script(history, "autopause off\n" + orders + "play 9\nprint clock\n"),
              events + "clock 10 2005-01-01 00:10\n");
    EXPECT_EQ(Script(history, orders + "goto 2005-01-01 00:09\n"), events);
    EXPECT_EQ(Script(history, "autopause maybe\n"), "error: autopause takes on or off\n");
}

}  // namespace
