#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "chart/types/HeikinAshiChart.h"
#include "chart/types/RenkoChart.h"
#include "cli/Arguments.h"
#include "cli/Session.h"
#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// Two hundred minutes of EURUSD from Monday 2005-01-03 00:00, swinging by
// some 30 pips about a slow rise, so that 10-pip bricks turn both ways.
class ChartTypeSession : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < 200; ++i) {
            const double close = 1.1000 + 0.0001 * std::round(30 * std::sin(i / 9.0) + i / 5.0);
            BarRecord b;
            b.time = 1104710400 + i * 60;
            b.open = m_minutes.empty() ? close : m_minutes.back().close;
            b.high = std::max(b.open, close) + 0.0002;
            b.low = std::min(b.open, close) - 0.0002;
            b.close = close;
            m_minutes.push_back(b);
        }
        WriteHst(m_dir / "e.hst", "EURUSD", m_minutes);
        files::CreateFolder(m_dir / "history");
        m_history = m_dir.Path() + "/history/";
        ASSERT_EQ(BuildPeriodFiles(m_dir / "e.hst", m_history, nullptr).status,
                  ImportResult::Status::kOk);
    }

    std::string Run(const std::string& script) {
        std::istringstream in("symbol EURUSD\n" + script);
        std::ostringstream out;
        RunSession(m_history, in, out, ImageWriterFn{});
        return out.str();
    }

    // `print bars` of these bars, numbered from `first`.
    static std::string Printed(const std::vector<BarRecord>& bars, int first) {
        std::string text;
        for (const BarRecord& b : bars)
            text += std::to_string(first++) + " " + std::to_string(b.time) + " " +
                    ExactNumber(b.open) + " " + ExactNumber(b.low) + " " + ExactNumber(b.high) +
                    " " + ExactNumber(b.close) + "\n";
        return text;
    }

    std::vector<BarRecord> Minutes(int first, int last) const {
        return {m_minutes.begin() + first, m_minutes.begin() + last + 1};
    }

    TempDir m_dir;
    std::string m_history;
    std::vector<BarRecord> m_minutes;
};

// `print bars` prints the bars as drawn: Heikin-Ashi candles of the bars
// replayed, and bricks of the minutes up to the end of the current bar
// (the eighth M5 bar: minute 39).
TEST_F(ChartTypeSession, PrintBarsAsDrawn) {
    const std::string plain = Run("period M5\nnext 6\nprint bars\n");
    std::vector<BarRecord> bars;
    for (std::istringstream lines(plain); !lines.eof();) {
        int index = 0;
        BarRecord b;
        if (lines >> index >> b.time >> b.open >> b.low >> b.high >> b.close) bars.push_back(b);
    }
    ASSERT_EQ(bars.size(), 7u);  // M5 bars 0 to 6
    EXPECT_EQ(Run("period M5\nnext 6\ncharttype 19\nprint bars\ncharttype 16\nprint bars\n"),
              Printed(CHeikinAshiChart::Candles(bars), 0) + plain);

    const std::vector<BarRecord> bricks = CRenkoChart::Bricks(Minutes(0, 39), 0.0001, 10);
    ASSERT_GE(bricks.size(), 3u);
    EXPECT_EQ(Run("period M5\nnext 6\ncharttype 20 10\nnext\nprint bars\n"), Printed(bricks, 0));
    // The window's command asks for the box, starting from the chart's.
    EXPECT_EQ(Run("period M5\nnext 7\ncommand 32882\nprint bars\n"), Printed(bricks, 0));
}

// In true time a brick never shows a minute after the clock, also while
// the current bar is forming.
TEST_F(ChartTypeSession, BricksStopAtTheClock) {
    const std::string out =
        Run("honest on\nperiod M1\nnext 32\nperiod M15\ncharttype 20 5\nprint clock\nprint bars\n");
    const std::vector<BarRecord> bricks = CRenkoChart::Bricks(Minutes(0, 31), 0.0001, 5);
    ASSERT_FALSE(bricks.empty());
    // More minutes of the forming bar would add bricks.
    ASSERT_NE(CRenkoChart::Bricks(Minutes(0, 44), 0.0001, 5).size(), bricks.size());
    EXPECT_EQ(out, "clock 31 2005-01-03 00:31\n" + Printed(bricks, 0));
}

// The grammar: a box size for the type that takes one and for no other,
// in whole pips; what is refused changes nothing.
TEST_F(ChartTypeSession, RefusesWhatTheTypesDoNotTake) {
    const std::string usage = "error: charttype takes 16, 17, 18, 19 or 20 BOX\n";
    const std::string box =
        "error: charttype 20 takes a box size in pips, a whole number from 1 "
        "to 100000, not '";
    EXPECT_EQ(Run("charttype 20\ncharttype 19 5\ncharttype 21\ncharttype x\ncharttype 20 0\n"
                  "charttype 20 1.5\ncharttype 20 -3\ncharttype 20 100001\nprint charts\n"),
              usage + usage + usage + usage + box + "0'\n" + box + "1.5'\n" + box + "-3'\n" + box +
                  "100001'\n" + "chart 1 EURUSD H4 120 16 -1 -1 1\n");
}

// A saved run keeps each chart's type and box size and shows the same
// bricks when loaded.
TEST_F(ChartTypeSession, SavedRunsKeepTheTypeAndTheBox) {
    const std::string file = m_dir / "renko.tvrun";
    // What the session says besides the prints (a save's or a load's
    // message) is left out.
    const auto prints = [this](const std::string& script) {
        std::istringstream lines(Run(script));
        std::string kept;
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("message:", 0) != 0) kept += line + "\n";
        return kept;
    };
    const std::string shown =
        prints("period M5\nnext 20\ncharttype 20 7\nsave " + file + "\nprint bars\nprint charts\n");
    EXPECT_EQ(WithoutReview(ReadFileBytes(file)).rfind("TARVELLO-RUN 9\n", 0), 0u);
    EXPECT_NE(ReadFileBytes(file).find("\nview 1 3 20 7\n"), std::string::npos);
    EXPECT_NE(shown.find(" 20 "), std::string::npos);
    EXPECT_EQ(prints("load " + file + "\nprint bars\nprint charts\n"), shown);
}

}  // namespace
