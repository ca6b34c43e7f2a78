// No trade in the past: whatever the trainee switches between the open and
// the close (periods, layouts, the replay itself), an order closes at or
// after its open, and the plain replay's period switch that shows an
// earlier bar leaves trading where it stood.
#include <gtest/gtest.h>

#include <sstream>

#include "data/NativeImport.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// Three weeks of EURUSD minutes from Monday 2020-01-06 00:00 UTC, closed from
// Friday 22:00 to Sunday 22:00 as a broker's export is.
std::vector<BarRecord> WeekdayMinutes() {
    std::vector<BarRecord> bars;
    const std::int64_t from = 1578268800;
    double price = 1.1150;
    for (std::int64_t t = from; t < from + 21 * 86400LL; t += 60) {
        const int weekday = static_cast<int>((t / 86400 + 4) % 7);  // 0 Sunday
        const int minute = static_cast<int>(t % 86400 / 60);
        if ((weekday == 5 && minute >= 22 * 60) || weekday == 6 ||
            (weekday == 0 && minute < 22 * 60))
            continue;
        BarRecord b;
        b.time = static_cast<std::int32_t>(t);
        b.open = price;
        price += (t / 60 % 7 < 4 ? 1 : -1) * 0.00003;
        b.close = price;
        b.high = std::max(b.open, b.close) + 0.00002;
        b.low = std::min(b.open, b.close) - 0.00002;
        b.volume = 1;
        bars.push_back(b);
    }
    return bars;
}

class TradeClockTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_dir = new TempDir;
        files::CreateFolder(*s_dir / "history");
        WriteHst(*s_dir / "e.hst", "EURUSD", WeekdayMinutes());
        ASSERT_EQ(BuildPeriodFiles(*s_dir / "e.hst", History(), nullptr).status,
                  ImportResult::Status::kOk);
    }
    static void TearDownTestSuite() { delete s_dir; }
    static std::string History() { return s_dir->Path() + "/history/"; }
    // The journal's lines: number, open and close as ISO times, ...
    static std::vector<std::vector<std::string>> Journal(const std::string& out) {
        std::vector<std::vector<std::string>> rows;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            std::istringstream words(line);
            std::vector<std::string> row;
            for (std::string w; words >> w;) row.push_back(w);
            if (row.size() > 10 && row[1].size() == 20 && row[1][10] == 'T') rows.push_back(row);
        }
        return rows;
    }
    static TempDir* s_dir;
};
TempDir* TradeClockTest::s_dir = nullptr;

TEST_F(TradeClockTest, NoCloseBeforeItsOpenWhateverIsSwitchedBetween) {
    struct Case {
        const char* name;
        const char* before;   // to the bar the Buy is made at
        const char* between;  // between the Buy and the Close
    };
    const Case cases[] = {
        {"M1, D1, M1", "period M1\nnext 600\n", "period D1\nperiod M1\n"},
        {"M1, W1, M1", "period M1\nnext 2000\n", "period W1\nperiod M1\n"},
        {"H4 H1 D1 M1 H4", "period H4\nnext 20\n", "period H1\nperiod D1\nperiod M1\nperiod H4\n"},
        {"D1 back to M1, a step", "period M1\nnext 700\n", "period D1\nperiod M1\nnext 3\n"},
        {"four charts and back", "period H1\nnext 30\n", "layout 4\nlayout 1\n"},
        {"four charts, a step, back", "period M5\nnext 40\n", "layout 4\nnext 2\nlayout 1\n"},
        {"the replay switched", "period H4\nnext 12\n", "honest on\nperiod D1\nhonest off\n"},
    };
    for (const Case& c : cases) {
        for (const char* replay : {"honest off\n", "honest on\n"}) {
            SCOPED_TRACE(std::string(c.name) + " " + replay);
            const std::string out =
                RunScript(History(), std::string("symbol EURUSD\n") + replay + c.before + "buy\n" +
                                         c.between + "select 0\nclose\nprint journal\n");
            const auto rows = Journal(out);
            ASSERT_EQ(rows.size(), 1u) << out;
            EXPECT_LE(rows[0][1], rows[0][2]) << out;  // ISO times compare as text
            EXPECT_GE(std::stoll(rows[0][10]), 0) << out;
        }
    }
}

// In the plain replay a switch to a shorter period shows a bar before the
// Buy: the Close still acts at the minute trading stood at, and the trainee
// is told once; stepping on plays no minute twice.
TEST_F(TradeClockTest, ThePlainReplayKeepsTradingWhereItStood) {
    const std::string out = RunScript(History(),
                                      "symbol EURUSD\nperiod M1\nnext 700\nbuy\n"
                                      "period D1\nperiod M1\nperiod D1\nperiod M1\n"
                                      "close\nprint journal\n");
    const auto rows = Journal(out);
    ASSERT_EQ(rows.size(), 1u) << out;
    // Bought and closed at the same minute: the one trading stood at.
    EXPECT_EQ(rows[0][1], rows[0][2]) << out;
    EXPECT_EQ(rows[0][6], rows[0][7]) << out;  // the same price
    std::size_t told = 0;
    for (std::size_t at = out.find("经典回放"); at != std::string::npos;
         at = out.find("经典回放", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << out;
}

}  // namespace
