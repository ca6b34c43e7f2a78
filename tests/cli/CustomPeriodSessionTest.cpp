#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/Session.h"
#include "data/BarTime.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "support/TestSupport.h"

namespace {

// EURUSD from Friday 2021-03-05 19:00 to the 22:00 close, then from Sunday
// 21:00 to Monday 03:00, one minute (Sunday 23:00) missing.
class CustomPeriodSession : public ::testing::Test {
protected:
    void SetUp() override {
        const std::int64_t friday = DaysFromCivil(2021, 3, 5) * 86400;
        double price = 1.19;
        for (const auto& [from, to] :
             {std::pair{friday + 19 * 3600, friday + 22 * 3600},
              std::pair{friday + 2 * 86400 + 21 * 3600, friday + 3 * 86400 + 3 * 3600}}) {
            for (std::int64_t t = from; t < to; t += 60) {
                if (t == friday + 2 * 86400 + 23 * 3600) continue;
                BarRecord b;
                b.time = static_cast<std::int32_t>(t);
                b.open = price;
                price += static_cast<double>((t / 60) % 7 - 3) * 0.00002;
                b.close = price;
                b.low = std::min(b.open, b.close) - 0.0001;
                b.high = std::max(b.open, b.close) + 0.0001;
                m_minutes.push_back(b);
            }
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

    // The one-minute record that ends bar `k` of the UTC intervals of
    // `length` minutes, and `print clock` at it.
    int EndOfBar(int k, int length) const {
        std::map<std::int64_t, int> last;
        for (int i = 0; i < static_cast<int>(m_minutes.size()); ++i)
            last[m_minutes[i].time / (length * 60)] = i;
        auto it = last.begin();
        std::advance(it, k);
        return it->second;
    }
    std::string ClockAt(int minute) const {
        return FormatString(
            "clock %d %s\n", minute,
            FormatBarTime(m_minutes[static_cast<std::size_t>(minute)].time).c_str());
    }

    TempDir m_dir;
    std::string m_history;
    std::vector<BarRecord> m_minutes;
};

// `period NAME` for each of the eight: refused in the classic replay, in
// true time a step goes to the end of the next bar of the period's own
// intervals, and the way back to the classic replay shows the longest of the
// nine that nests in it.
TEST_F(CustomPeriodSession, EachCustomPeriodInTrueTimeOnly) {
    const struct {
        const char* name;
        int minutes;
        const char* base;
    } table[] = {
        {"M2", 2, "M1"},   {"M3", 3, "M1"},   {"M10", 10, "M5"}, {"H2", 120, "H1"},
        {"H3", 180, "H1"}, {"H6", 360, "H1"}, {"H8", 480, "H4"}, {"H12", 720, "H4"},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.name);
        const std::string name = row.name;
        const std::string out =
            Run("period " + name + "\nprint cursor\nhonest on\nperiod " + name +
                "\nprint cursor\nnext\nnext\nprint cursor\nprint clock\nprint readout\n"
                "honest off\nprint cursor\n");
        std::istringstream lines(out);
        std::string line;
        std::getline(lines, line);
        EXPECT_EQ(line,
                  "error: period " + name + " needs true time (honest on, or several charts)");
        std::getline(lines, line);
        EXPECT_EQ(line, "cursor -1 H4");
        std::getline(lines, line);
        EXPECT_EQ(line, "cursor -1 " + name);
        std::getline(lines, line);
        EXPECT_EQ(line, "cursor 1 " + name);
        const int minute = EndOfBar(1, row.minutes);
        std::getline(lines, line);
        EXPECT_EQ(line + "\n", ClockAt(minute));
        // The read-out names the period and the start of the bar's interval.
        const std::int32_t length = row.minutes * 60;
        const std::int32_t start =
            m_minutes[static_cast<std::size_t>(minute)].time / length * length;
        std::getline(lines, line);
        EXPECT_EQ(line.rfind(name + " " + FormatBarTime(start) + " UTC", 0), 0u) << line;
        std::getline(lines, line);
        const int base = period::FromName(row.base);
        EXPECT_EQ(line, FormatString("cursor %d %s", minute / period::Minutes(base), row.base));
        EXPECT_FALSE(std::getline(lines, line)) << line;
    }
    EXPECT_EQ(Run("honest on\nperiod M4\n"), "error: unknown period 'M4'\n");
}

// With several charts the replay is in true time whatever the switch says:
// any chart takes a custom period, steps and steps back with the clock.
TEST_F(CustomPeriodSession, ChartsOfSeveralTakeThem) {
    const std::string out =
        Run("layout 2\nchart 2\nperiod M10\nchart 1\nperiod H3\nnext\nprint clock\nprint charts\n"
            "next\nback\nprint clock\nprint charts\n");
    // The first H3 bar (18:00) holds 19:00 to 20:59: twelve M10 bars.
    const std::string charts = "chart 1 EURUSD H3 120 16 0 0 1\nchart 2 EURUSD M10 120 16 0 11 0\n";
    EXPECT_EQ(out, ClockAt(EndOfBar(0, 180)) + charts + ClockAt(EndOfBar(0, 180)) + charts);
}

// A run in a custom period saves and loads back to the same state, drawing
// objects and indicators with it, and goes on the same way. A line on the
// M10 bar of 20:00 (the seventh) goes to the H2 bar that holds that time
// and back to it.
TEST_F(CustomPeriodSession, SavedAndLoadedInACustomPeriod) {
    const std::string file = m_dir / "run.tvrun";
    const std::string prints =
        "print cursor\nprint clock\nprint charts\nprint lines\nprint indicators\n"
        "print readout\n";
    const std::string run =
        "honest on\nperiod M10\nindicator add MA 3\nnext 8\n"
        "tool vertical\nmouse down 42 200\nmouse up 42 200\n";
    const std::string before = Run(run + prints);
    EXPECT_EQ(before.find("error"), std::string::npos) << before;
    EXPECT_EQ(Run(run + "period H2\nperiod M10\n" + prints), before);
    EXPECT_EQ(Run(run + "save " + file + "\n"), "");
    EXPECT_NE(ReadFileBytes(file).find("\nview 11 "), std::string::npos);
    EXPECT_EQ(Run("load " + file + "\n" + prints), before);
    const std::string tail = "next 3\nbuy\nnext 2\n" + prints;
    EXPECT_EQ(Run("load " + file + "\n" + tail), Run(run + tail));
}

}  // namespace
