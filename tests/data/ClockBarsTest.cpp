#include <gtest/gtest.h>

#include <map>
#include <random>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/DayStart.h"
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
// Monday; 2021-02-28 a Sunday. New York changed to summer time on
// 2021-03-14 and back on 2021-11-07.
TEST(ClockBars, DayWeekAndMonthStartAtTheDayStart) {
    struct Case {
        const char* dayStart;
        std::int64_t t;
        int index;
        std::int64_t start;
    } cases[] = {
        {"00:00", At(2021, 3, 3, 10, 7), period::D1, At(2021, 3, 3, 0, 0)},
        // The week from Sunday: its evening session and Friday's close in one.
        {"00:00", At(2021, 3, 3, 10, 7), period::W1, At(2021, 2, 28, 0, 0)},
        {"00:00", At(2021, 2, 28, 22, 0), period::W1, At(2021, 2, 28, 0, 0)},
        {"00:00", At(2021, 3, 5, 21, 59), period::W1, At(2021, 2, 28, 0, 0)},
        {"00:00", At(2021, 3, 3, 10, 7), period::MN, At(2021, 3, 1, 0, 0)},
        // 22:00: the trading day of the 3rd opens at 22:00 on the 2nd; the
        // week with the Sunday evening session; March on February 28 at 22:00.
        {"22:00", At(2021, 3, 3, 10, 7), period::D1, At(2021, 3, 2, 22, 0)},
        {"22:00", At(2021, 3, 3, 23, 0), period::D1, At(2021, 3, 3, 22, 0)},
        {"22:00", At(2021, 3, 3, 10, 7), period::W1, At(2021, 2, 28, 22, 0)},
        {"22:00", At(2021, 2, 28, 22, 30), period::W1, At(2021, 2, 28, 22, 0)},
        {"22:00", At(2021, 2, 28, 21, 59), period::W1, At(2021, 2, 21, 22, 0)},
        {"22:00", At(2021, 2, 28, 22, 30), period::MN, At(2021, 2, 28, 22, 0)},
        {"22:00", At(2021, 2, 28, 21, 30), period::MN, At(2021, 1, 31, 22, 0)},
        // 17:00 UTC.
        {"17:00", At(2021, 3, 3, 16, 59), period::D1, At(2021, 3, 2, 17, 0)},
        {"17:00", At(2021, 3, 3, 17, 0), period::D1, At(2021, 3, 3, 17, 0)},
        {"17:00", At(2021, 3, 1, 9, 0), period::W1, At(2021, 2, 28, 17, 0)},
        {"17:00", At(2021, 3, 31, 18, 0), period::MN, At(2021, 3, 31, 17, 0)},
        // The New York close: 22:00 UTC in winter, 21:00 in summer.
        {"17:00 America/New_York", At(2021, 3, 3, 21, 59), period::D1, At(2021, 3, 2, 22, 0)},
        {"17:00 America/New_York", At(2021, 3, 3, 22, 0), period::D1, At(2021, 3, 3, 22, 0)},
        {"17:00 America/New_York", At(2021, 3, 16, 21, 0), period::D1, At(2021, 3, 16, 21, 0)},
        {"17:00 America/New_York", At(2021, 3, 15, 10, 0), period::D1, At(2021, 3, 14, 21, 0)},
        {"17:00 America/New_York", At(2021, 3, 19, 20, 59), period::W1, At(2021, 3, 14, 21, 0)},
        {"17:00 America/New_York", At(2021, 11, 8, 3, 0), period::D1, At(2021, 11, 7, 22, 0)},
        {"17:00 America/New_York", At(2021, 4, 15, 3, 0), period::MN, At(2021, 3, 31, 21, 0)},
        // The broker's midnight is the same moment.
        {"00:00 NY+7", At(2021, 3, 16, 21, 0), period::D1, At(2021, 3, 16, 21, 0)},
        {"00:00 NY+7", At(2021, 1, 5, 3, 0), period::D1, At(2021, 1, 4, 22, 0)},
        // Intraday periods ignore the day start.
        {"17:00", At(2021, 3, 3, 10, 7), period::H4, At(2021, 3, 3, 8, 0)},
        {"17:00 America/New_York", At(2021, 3, 3, 10, 7), period::M5, At(2021, 3, 3, 10, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(FormatBarTime(static_cast<std::int32_t>(c.t)) + " " + period::kNames[c.index] +
                     " from " + c.dayStart);
        const int ds = DayStartId(*DayStart::Parse(c.dayStart));
        EXPECT_EQ(FormatBarTime(static_cast<std::int32_t>(ClockBarStart(c.t, c.index, ds))),
                  FormatBarTime(static_cast<std::int32_t>(c.start)));
    }
}

// A year of minutes from the Sunday open (17:00 New York) to the Friday
// close, through both daylight-saving changes: with the New-York close every
// week has five D1 bars, each starting at 17:00 in New York, and the week
// closes with Friday's last minute.
TEST(ClockBars, TheNewYorkCloseGivesFiveDaysAWeekAllYear) {
    const CZone ny = *CZone::Parse("America/New_York");
    std::vector<BarRecord> minutes;
    double price = 1.14;
    for (std::int64_t day = DaysFromCivil(2019, 1, 6); day < DaysFromCivil(2019, 12, 29);
         day += 7) {
        // Sunday 17:00 to Friday 17:00 in New York, every five minutes.
        const std::int64_t open = ny.ToUtc(day * 86400 + 17 * 3600);
        const std::int64_t close = ny.ToUtc((day + 5) * 86400 + 17 * 3600);
        for (std::int64_t t = open; t < close; t += 300) {
            BarRecord b;
            b.time = static_cast<std::int32_t>(t);
            b.open = price;
            price += ((t / 300) % 7 - 3) * 0.00001;
            b.close = price;
            b.low = std::min(b.open, b.close) - 0.0001;
            b.high = std::max(b.open, b.close) + 0.0001;
            minutes.push_back(b);
        }
    }
    const int ds = DayStartId(*DayStart::Parse("17:00 America/New_York"));
    const auto days = TrueTimeBarsOf(minutes, minutes.back().time, period::D1, ds);
    const auto weeks = TrueTimeBarsOf(minutes, minutes.back().time, period::W1, ds);
    ASSERT_EQ(weeks.size(), 51u);
    EXPECT_EQ(days.size(), 5 * weeks.size());
    for (const auto& [start, bar] : days)
        EXPECT_EQ(FormatBarClock(static_cast<std::int32_t>(ny.ToLocal(start))), "17:00")
            << FormatBarTime(bar.time);
    // Each week's close is the close of the last minute before Friday 17:00.
    std::size_t i = 0;
    for (const auto& [start, week] : weeks) {
        while (i + 1 < minutes.size() && minutes[i + 1].time - minutes[i].time < 3600) ++i;
        EXPECT_EQ(week.close, minutes[i].close) << FormatBarTime(week.time);
        EXPECT_EQ(FormatBarClock(static_cast<std::int32_t>(ny.ToLocal(minutes[i].time))), "16:55");
        ++i;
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
    const int newYork = DayStartId(*DayStart::Parse("17:00 America/New_York"));
    const int athens = DayStartId(*DayStart::Parse("00:00 +02:00"));
    // The pair still lists by its nine files.
    EXPECT_EQ(ListPairs(history), std::vector<std::string>{"EURUSD"});
    std::vector<std::string> progress;
    std::size_t sets = 1;
    for (int ds : {22 * 60, 17 * 60, 0, 22 * 60 + 30, 9 * 60 + 5, 21 * 60 + 59, newYork, athens}) {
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
