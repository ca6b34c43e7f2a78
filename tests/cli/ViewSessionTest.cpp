#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "data/NativeImport.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

// 3,000 minutes of EURUSD from 2005-01-01, each a little wave.
std::vector<BarRecord> Minutes() {
    std::vector<BarRecord> bars;
    for (int i = 0; i < 3000; ++i) {
        BarRecord b;
        b.time = 1104537600 + i * 60;
        b.open = 1.2 + 0.004 * std::sin(i / 40.0);
        b.close = 1.2 + 0.004 * std::sin((i + 1) / 40.0);
        b.high = std::max(b.open, b.close) + 0.0002;
        b.low = std::min(b.open, b.close) - 0.0002;
        bars.push_back(b);
    }
    return bars;
}

std::string History(const TempDir& dir) {
    WriteHst(dir / "e.hst", "EURUSD", Minutes());
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    EXPECT_EQ(BuildPeriodFiles(dir / "e.hst", history, nullptr).status, ImportResult::Status::kOk);
    return history;
}

// Scrolling and zooming change what is shown, never the replay: a table of
// commands and the view each leaves, from the cursor on minute 1000.
TEST(ViewSession, ScrollAndZoomShowOnlyBarsUpToTheCursor) {
    TempDir dir;
    const std::string history = History(dir);
    struct Case {
        const char* commands;
        const char* view;
    } cases[] = {
        {"", "view 881 1000 120 0"},
        {"scroll -100\n", "view 781 900 120 1"},
        {"scroll -100\nscroll 40\n", "view 821 940 120 1"},
        // Never past the history's first bar nor after the cursor.
        {"scroll -100000\n", "view 0 119 120 1"},
        {"scroll 5\n", "view 881 1000 120 0"},
        {"scroll -100\nscroll 1000\n", "view 881 1000 120 0"},
        {"scroll -100\nscroll end\n", "view 881 1000 120 0"},
        // Zooming keeps the newest shown bar, as far as the history allows.
        {"scroll -100\nzoom 40\n", "view 861 900 40 1"},
        {"scroll -100\nzoom 2000\n", "view 0 1000 2000 0"},
        {"zoom 10\n", "view 991 1000 10 0"},
        {"zoom 300\nzoom out\n", "view 401 1000 600 0"},
        {"zoom 20\nzoom in\nzoom in\n", "view 991 1000 10 0"},
        // The next step, or a trade, comes back to the newest bar.
        {"scroll -300\nnext\n", "view 882 1001 120 0"},
        {"scroll -300\nbuy\n", "view 881 1000 120 0"},
    };
    for (const Case& c : cases) {
        const std::string out =
            RunScript(history, std::string("symbol EURUSD\nperiod M1\nnext 1000\n") + c.commands +
                                   "print view\nprint cursor\n");
        const bool stepped = std::string(c.commands).find("next") != std::string::npos;
        EXPECT_EQ(out, std::string(c.view) + "\ncursor " + (stepped ? "1001" : "1000") + " M1\n")
            << c.commands;
    }
}

TEST(ViewSession, MalformedCommandsSayWhatTheyTake) {
    TempDir dir;
    const std::string out = RunScript(History(dir),
                                      "symbol EURUSD\nnext 10\nzoom 9\nzoom 2001\nzoom x\n"
                                      "scroll\nscroll back\n");
    const std::string zoom = "error: zoom takes in, out or a count of bars from 10 to 2000\n";
    const std::string scroll = "error: scroll takes a count of bars (negative: back) or end\n";
    EXPECT_EQ(out, zoom + zoom + zoom + scroll + scroll);
}

// In true time the bar still forming is the cursor's; scrolled back, the
// chart shows whole bars before it, and the price trading is at stays the
// clock's.
TEST(ViewSession, ScrolledBackInTrueTimeTradesAtTheClock) {
    TempDir dir;
    const std::string out = RunScript(History(dir),
                                      "symbol EURUSD\nhonest on\nperiod M5\nnext 300\n"
                                      "print view\nscroll -30\nprint view\nprint readout\n"
                                      "buy\nprint orders\nprint view\n");
    std::istringstream in(out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_GE(lines.size(), 5u) << out;
    const std::string &first = lines[0], &scrolled = lines[1], &readout = lines[2],
                      &order = lines[3], &back = lines.back();
    EXPECT_EQ(first.substr(first.rfind(' ') - 4), " 120 0");
    // The newest shown bar is 30 before the cursor's.
    int f0 = 0, l0 = 0, f1 = 0, l1 = 0;
    ASSERT_EQ(std::sscanf(first.c_str(), "view %d %d", &f0, &l0), 2);
    ASSERT_EQ(std::sscanf(scrolled.c_str(), "view %d %d", &f1, &l1), 2);
    EXPECT_EQ(l1, l0 - 30);
    EXPECT_EQ(f1, f0 - 30);
    EXPECT_EQ(scrolled.substr(scrolled.size() - 1), "1");
    EXPECT_EQ(back, first) << out;
    // The Buy opened at the clock's minute, at its close.
    long long opened = 0;
    ASSERT_EQ(std::sscanf(order.c_str(), "%lld", &opened), 1) << out;
    const BarRecord minute = Minutes()[static_cast<std::size_t>((opened - 1104537600) / 60)];
    EXPECT_NE(order.find(FormatString("\t%.5f \t", minute.close)), std::string::npos) << out;
    // The read-out is of the bar trading is at, as far as the clock.
    EXPECT_NE(readout.find(FormatString("%.5f", minute.close).substr(0, 6)), std::string::npos)
        << out;
}

}  // namespace
