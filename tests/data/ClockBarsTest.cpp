#include <gtest/gtest.h>

#include <map>
#include <random>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/HistoryFile.h"
#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "support/TestSupport.h"
#include "window/HistoryScan.h"

namespace {

std::int64_t At(int y, int m, int d, int hh, int mm) {
    return DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60;
}

// Where D1, W1 and MN bars begin for the usual day starts. 2021-03-01 is a
// Monday; 2021-02-28 a Sunday.
TEST(ClockBars, DayWeekAndMonthStartAtTheDayStart) {
    struct Case {
        int dayStart;  // minutes
        std::int64_t t;
        int index;
        std::int64_t start;
    } cases[] = {
        {0, At(2021, 3, 3, 10, 7), period::D1, At(2021, 3, 3, 0, 0)},
        {0, At(2021, 3, 3, 10, 7), period::W1, At(2021, 3, 1, 0, 0)},
        {0, At(2021, 3, 3, 10, 7), period::MN, At(2021, 3, 1, 0, 0)},
        {0, At(2021, 3, 7, 23, 59), period::W1, At(2021, 3, 1, 0, 0)},
        // 22:00: the trading day of the 3rd opens at 22:00 on the 2nd; the
        // week with the Sunday evening session; March on February 28 at 22:00.
        {22 * 60, At(2021, 3, 3, 10, 7), period::D1, At(2021, 3, 2, 22, 0)},
        {22 * 60, At(2021, 3, 3, 23, 0), period::D1, At(2021, 3, 3, 22, 0)},
        {22 * 60, At(2021, 3, 3, 10, 7), period::W1, At(2021, 2, 28, 22, 0)},
        {22 * 60, At(2021, 2, 28, 22, 30), period::W1, At(2021, 2, 28, 22, 0)},
        {22 * 60, At(2021, 2, 28, 21, 59), period::W1, At(2021, 2, 21, 22, 0)},
        {22 * 60, At(2021, 2, 28, 22, 30), period::MN, At(2021, 2, 28, 22, 0)},
        {22 * 60, At(2021, 2, 28, 21, 30), period::MN, At(2021, 1, 31, 22, 0)},
        // 17:00, the New York close.
        {17 * 60, At(2021, 3, 3, 16, 59), period::D1, At(2021, 3, 2, 17, 0)},
        {17 * 60, At(2021, 3, 3, 17, 0), period::D1, At(2021, 3, 3, 17, 0)},
        {17 * 60, At(2021, 3, 1, 9, 0), period::W1, At(2021, 2, 28, 17, 0)},
        {17 * 60, At(2021, 3, 31, 18, 0), period::MN, At(2021, 3, 31, 17, 0)},
        // Intraday periods ignore the day start.
        {17 * 60, At(2021, 3, 3, 10, 7), period::H4, At(2021, 3, 3, 8, 0)},
        {17 * 60, At(2021, 3, 3, 10, 7), period::M5, At(2021, 3, 3, 10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatBarTime(static_cast<std::int32_t>(c.t)) + " " + period::kNames[c.index] +
                     " from " + std::to_string(c.dayStart));
        EXPECT_EQ(FormatBarTime(static_cast<std::int32_t>(ClockBarStart(c.t, c.index, c.dayStart))),
                  FormatBarTime(static_cast<std::int32_t>(c.start)));
    }
}

// Minutes of two months with weekends, a holiday and single gaps.
std::vector<BarRecord> MinutesWithGaps(unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<BarRecord> bars;
    double price = 1.1;
    for (std::int64_t t = At(2021, 2, 26, 20, 0); t < At(2021, 4, 6, 0, 0); t += 60) {
        std::int64_t days = t / 86400;
        const int weekday = static_cast<int>((days + 4) % 7);  // 0 Sunday
        const int hour = static_cast<int>(t / 3600 % 24);
        if ((weekday == 6) || (weekday == 0 && hour < 21) || (weekday == 5 && hour >= 22)) continue;
        if (t >= At(2021, 3, 17, 0, 0) && t < At(2021, 3, 18, 0, 0)) continue;  // a holiday
        if (rng() % 50 == 0) continue;                                         // a lost minute
        BarRecord b;
        b.time = static_cast<std::int32_t>(t);
        const double move = (static_cast<int>(rng() % 21) - 10) * 0.00001;
        b.open = price;
        price += move;
        b.close = price;
        b.low = std::min(b.open, b.close) - 0.00002;
        b.high = std::max(b.open, b.close) + 0.00003;
        b.volume = 3;
        bars.push_back(b);
    }
    return bars;
}

// Every true-time bar is the aggregation of the minutes of its interval, and
// its volume tells where the next bar's minutes begin; no interval with
// minutes lacks its bar. Built at import and again from M1 for other day
// starts (the days built from H4, H1, M30, M5 bars or from the minutes), each
// set beside the ones before: all are of the same minutes, and another window
// may be reading one.
TEST(ClockBars, EveryBarHoldsTheMinutesOfItsInterval) {
    TempDir dir;
    const std::vector<BarRecord> minutes = MinutesWithGaps(7);
    WriteHst(dir / "e.hst", "EURUSD", minutes);
    files::CreateFolder(dir / "history");
    const std::string history = dir.Path() + "/history/";
    ASSERT_EQ(BuildPeriodFiles(dir / "e.hst", history, nullptr, {}, 22 * 60).status,
              ImportResult::Status::kOk);
    EXPECT_TRUE(HasClockBars(history, "EURUSD", 22 * 60));
    // The pair still lists by its nine files.
    EXPECT_EQ(ListPairs(history), std::vector<std::string>{"EURUSD"});
    std::vector<std::string> progress;
    std::size_t sets = 1;
    for (int ds : {22 * 60, 17 * 60, 0, 22 * 60 + 30, 9 * 60 + 5, 21 * 60 + 59}) {
        SCOPED_TRACE("day start " + std::to_string(ds));
        if (ds != 22 * 60) {
            ASSERT_EQ(BuildClockBars(history, "EURUSD", ds,
                                     [&](const std::string& p) { progress.push_back(p); })
                          .status,
                      ImportResult::Status::kOk);
            EXPECT_FALSE(progress.empty());
            ++sets;
            EXPECT_TRUE(HasClockBars(history, "EURUSD", 22 * 60));
            EXPECT_EQ(files::ListFolder(history + "EURUSD").size(), 9 + 8 * sets);
        }
        for (int k = period::M5; k < period::kCount; ++k) {
            SCOPED_TRACE(period::kNames[k]);
            std::map<std::int64_t, BarRecord> expected;
            std::map<std::int64_t, std::size_t> lastMinute;
            for (std::size_t i = 0; i < minutes.size(); ++i) {
                const BarRecord& m = minutes[i];
                const std::int64_t start = ClockBarStart(m.time, k, ds);
                auto [it, fresh] = expected.try_emplace(start, m);
                BarRecord& b = it->second;
                if (fresh) {
                    b.time = static_cast<std::int32_t>(start);
                } else {
                    b.low = std::min(b.low, m.low);
                    b.high = std::max(b.high, m.high);
                    b.close = m.close;
                }
                b.volume = static_cast<double>(i + 1);
            }
            const int file = period::Clock(k, ds);
            ASSERT_EQ(GetBarCount(history, "EURUSD", file), expected.size());
            int i = 0;
            for (const auto& [start, bar] : expected) {
                BarRecord got;
                ASSERT_TRUE(ReadBar(got, i++, history, "EURUSD", file));
                EXPECT_EQ(got, bar) << FormatBarTime(bar.time);
            }
        }
    }
}

}  // namespace
