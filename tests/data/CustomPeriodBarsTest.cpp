#include <gtest/gtest.h>

#include <map>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/CustomPeriodBars.h"
#include "data/DayStart.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "window/HistoryScan.h"

namespace {

using Status = ImportResult::Status;

std::int64_t At(int y, int m, int d, int hh, int mm) {
    return DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60;
}

// Friday 2021-03-05 from 17:00 to the 22:00 close, the weekend, Sunday's
// session from 21:00, Monday to 09:00; Monday's 00:00 minute is missing,
// where every custom period opens a bar.
std::vector<BarRecord> WeekendMinutes() {
    std::vector<BarRecord> minutes;
    double price = 1.19;
    const auto run = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t t = from; t < to; t += 60) {
            if (t == At(2021, 3, 8, 0, 0)) continue;
            BarRecord b;
            b.time = static_cast<std::int32_t>(t);
            b.open = price;
            price += static_cast<double>((t / 60) % 11 - 5) * 0.00001;
            b.close = price;
            b.low = std::min(b.open, b.close) - 0.00002 * static_cast<double>((t / 60) % 3);
            b.high = std::max(b.open, b.close) + 0.00003;
            b.volume = 7;
            minutes.push_back(b);
        }
    };
    run(At(2021, 3, 5, 17, 0), At(2021, 3, 5, 22, 0));
    run(At(2021, 3, 7, 21, 0), At(2021, 3, 8, 9, 0));
    return minutes;
}

// The bars of `minutes` in the UTC intervals of `length` minutes from 00:00,
// worked out here by hand: each named by its interval's start, open of the
// first minute, extremes, close of the last, and as volume the count of
// minutes up to its last.
std::vector<BarRecord> Aggregated(const std::vector<BarRecord>& minutes, int length) {
    std::map<std::int64_t, BarRecord> bars;
    for (std::size_t i = 0; i < minutes.size(); ++i) {
        const BarRecord& m = minutes[i];
        const std::int64_t start = m.time / (length * 60) * (length * 60);
        auto [it, fresh] = bars.try_emplace(start, m);
        BarRecord& b = it->second;
        b.time = static_cast<std::int32_t>(start);
        if (!fresh) {
            b.low = std::min(b.low, m.low);
            b.high = std::max(b.high, m.high);
            b.close = m.close;
        }
        b.volume = static_cast<double>(i + 1);
    }
    std::vector<BarRecord> out;
    for (const auto& [start, bar] : bars) out.push_back(bar);
    return out;
}

class CustomPeriodBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteHst(m_dir / "e.hst", "EURUSD", m_minutes);
        files::CreateFolder(m_dir / "history");
        ASSERT_EQ(BuildPeriodFiles(m_dir / "e.hst", History(), nullptr).status, Status::kOk);
    }
    std::string History() const { return m_dir.Path() + "/history/"; }
    std::vector<BarRecord> Read(int index, int dayStart) const {
        std::vector<BarRecord> bars;
        const int file = period::Clock(index, dayStart);
        for (unsigned i = 0; i < GetBarCount(History(), "EURUSD", file); ++i) {
            BarRecord bar;
            EXPECT_TRUE(ReadBar(bar, static_cast<int>(i), History(), "EURUSD", file));
            bars.push_back(bar);
        }
        return bars;
    }

    TempDir m_dir;
    std::vector<BarRecord> m_minutes = WeekendMinutes();
};

// Each custom period's bars are those of its minutes, whichever period they
// are built from (the minutes, M5, H1 or H4) and whatever the day start: the
// intervals run from 00:00 UTC as H4's do. No bar for the weekend; the bar
// of Monday 00:00 keeps that name without its first minute.
TEST_F(CustomPeriodBarsTest, EachPeriodIsTheAggregationOfItsMinutes) {
    const struct {
        int index;
        const char* name;
        int minutes;
        std::size_t bars;
    } table[] = {
        {period::M2, "M2", 2, 150 + 360},  {period::M3, "M3", 3, 100 + 240},
        {period::M10, "M10", 10, 30 + 72}, {period::H2, "H2", 120, 3 + 7},
        {period::H3, "H3", 180, 3 + 4},    {period::H6, "H6", 360, 2 + 3},
        {period::H8, "H8", 480, 1 + 3},    {period::H12, "H12", 720, 1 + 2},
    };
    const int newYork = DayStartId(*DayStart::Parse("17:00 America/New_York"));
    for (const int dayStart : {0, newYork}) {
        for (const auto& row : table) {
            SCOPED_TRACE(std::string(row.name) + " from day start " + std::to_string(dayStart));
            EXPECT_EQ(period::Name(row.index), std::string(row.name));
            EXPECT_EQ(period::Minutes(row.index), row.minutes);
            EXPECT_EQ(period::FromName(row.name), row.index);
            EXPECT_FALSE(HasCustomPeriodBars(History(), "EURUSD", row.index, dayStart));
            std::vector<std::string> progress;
            ASSERT_EQ(BuildCustomPeriodBars(History(), "EURUSD", row.index, dayStart,
                                            [&](const std::string& p) { progress.push_back(p); })
                          .status,
                      Status::kOk);
            EXPECT_FALSE(progress.empty());
            EXPECT_TRUE(HasCustomPeriodBars(History(), "EURUSD", row.index, dayStart));
            const std::vector<BarRecord> expected = Aggregated(m_minutes, row.minutes);
            EXPECT_EQ(expected.size(), row.bars);
            const std::vector<BarRecord> got = Read(row.index, dayStart);
            ASSERT_EQ(got.size(), expected.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(got[i], expected[i]) << FormatBarTime(expected[i].time);
            // The start of a bar as the replay finds it.
            EXPECT_EQ(ClockBarStart(At(2021, 3, 8, 8, 59), row.index, dayStart),
                      expected.back().time);
        }
    }
    // The pair still lists by its nine files.
    EXPECT_EQ(ListPairs(History()), std::vector<std::string>{"EURUSD"});
}

// A custom period's file belongs to the minutes it was built from: an
// import that replaces them leaves it stale, and it is never read again.
TEST_F(CustomPeriodBarsTest, AnImportOfOtherMinutesLeavesTheFileBehind) {
    ASSERT_EQ(BuildCustomPeriodBars(History(), "EURUSD", period::H2, 0, nullptr).status,
              Status::kOk);
    ASSERT_EQ(Read(period::H2, 0).size(), 10u);
    std::vector<BarRecord> fewer(m_minutes.begin(), m_minutes.begin() + 200);
    WriteHst(m_dir / "f.hst", "EURUSD", fewer);
    ASSERT_EQ(BuildPeriodFiles(m_dir / "f.hst", History(), nullptr, {}, 0, CZone(),
                               ImportChoices{.replace = true})
                  .status,
              Status::kOk);
    EXPECT_FALSE(HasCustomPeriodBars(History(), "EURUSD", period::H2, 0));
    EXPECT_TRUE(Read(period::H2, 0).empty());
    for (const auto& entry : files::ListFolder(History() + "EURUSD"))
        EXPECT_EQ(entry.name.find("EURUSDH2."), std::string::npos) << entry.name;
    ASSERT_EQ(BuildCustomPeriodBars(History(), "EURUSD", period::H2, 0, nullptr).status,
              Status::kOk);
    EXPECT_EQ(Read(period::H2, 0), Aggregated(fewer, 120));
}

}  // namespace
