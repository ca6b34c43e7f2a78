#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "chart/TimeAxis.h"
#include "data/BarTime.h"
#include "data/DayStart.h"
#include "data/Period.h"

namespace {

std::int64_t At(int y, int m, int d, int hh = 0, int mm = 0) {
    return DaysFromCivil(y, m, d) * 86400 + hh * 3600 + mm * 60;
}

// Weekday of a moment in UTC, 0 = Sunday.
int Weekday(std::int64_t t) {
    return static_cast<int>(((t / 86400 + 4) % 7 + 7) % 7);
}

// `count` bars of `seconds` from `start`. Intraday bars skip the market's
// weekend (Friday 22:00 to Sunday 22:00 UTC); daily bars Saturday and Sunday.
std::vector<std::int64_t> Bars(std::int64_t start, int count, std::int64_t seconds,
                               bool weekends = false) {
    std::vector<std::int64_t> times;
    for (std::int64_t t = start; static_cast<int>(times.size()) < count; t += seconds) {
        if (weekends) {
            times.push_back(t);
            continue;
        }
        const int wd = Weekday(t);
        const int hour = static_cast<int>(t % 86400 / 3600);
        if (seconds < 86400 && ((wd == 5 && hour >= 22) || wd == 6 || (wd == 0 && hour < 22)))
            continue;
        if (seconds == 86400 && (wd == 6 || wd == 0)) continue;
        times.push_back(t);
    }
    return times;
}

std::vector<std::int64_t> Months(int year, int month, int count) {
    std::vector<std::int64_t> times;
    for (int i = 0; i < count; ++i) {
        const int m = month - 1 + i;
        times.push_back(At(year + m / 12, m % 12 + 1, 1));
    }
    return times;
}

struct Zone {
    explicit Zone(const char* name) { SetDisplayZone(*CZone::Parse(name)); }
    ~Zone() { SetDisplayZone(CZone::Utc()); }
};

CTimeAxis::Layout Compute(const std::vector<std::int64_t>& times, double spacing, int period,
                          bool hideDate = false, int dayStart = -1) {
    CTimeAxis::Input in;
    in.times = times;
    in.xOf = [spacing](std::size_t i) { return static_cast<int>(i * spacing + spacing * 0.4); };
    in.widthOf = [](const std::string& text) { return static_cast<int>(text.size()) * 6; };
    in.right = static_cast<int>(times.size() * spacing) + 100;
    in.setting = TimeAxisSetting{period, hideDate, dayStart};
    return CTimeAxis::Compute(in);
}

std::vector<std::string> Texts(const CTimeAxis::Layout& layout) {
    std::vector<std::string> texts;
    for (const auto& l : layout.labels) texts.push_back(l.text);
    return texts;
}

bool Has(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

void ExpectApart(const CTimeAxis::Layout& layout, const std::string& name) {
    for (std::size_t i = 1; i < layout.labels.size(); ++i) {
        const auto& a = layout.labels[i - 1];
        const auto& b = layout.labels[i];
        EXPECT_GE(b.x + CTimeAxis::kTextGap,
                  a.x + CTimeAxis::kTextGap + a.width + CTimeAxis::kSpace)
            << name << ": " << a.text << " touches " << b.text;
    }
}

TEST(TimeAxis, StepAndLabelsPerPeriodAndZoom) {
    const int ny = DayStartId(*DayStart::Parse("17:00 America/New_York"));
    struct Case {
        const char* name;
        std::vector<std::int64_t> times;
        double spacing;
        int period;
        int dayStart;
        const char* step;
        std::vector<std::string> first;  // the first labels, in order
        std::vector<std::string> has;    // labels found further on
    } cases[] = {
        {"M1 at 20 bars",
         Bars(At(2026, 1, 5, 10), 20, 60),
         40,
         period::M1,
         -1,
         "1min",
         {"10:00", "10:01", "10:02"},
         {"10:19"}},
        // 2,000 minutes, half a pixel each: an hour is 30 pixels, two are 60.
        {"M1 at 2000 bars",
         Bars(At(2026, 1, 5), 2000, 60),
         0.5,
         period::M1,
         -1,
         "2h",
         {"01-05", "02:00", "04:00"},
         {"01-06"}},
        // From Wednesday over the weekend: Sunday's session is a day of its own.
        {"H1 at 120 bars",
         Bars(At(2026, 1, 7), 120, 3600),
         5,
         period::H1,
         -1,
         "12h",
         {"01-07", "12:00", "01-08", "12:00", "01-09"},
         {"01-11"}},
        // The New-York close: Sunday's session is Monday's day.
        {"H1 true time",
         Bars(At(2026, 1, 7), 120, 3600),
         5,
         period::H1,
         ny,
         "12h",
         {"00:00", "12:00", "01-08"},
         {"01-12"}},
        {"D1 at 20 bars",
         Bars(At(2026, 1, 5), 20, 86400),
         45,
         period::D1,
         -1,
         "1d",
         {"01-05", "01-06", "01-07"},
         {"01-30"}},
        // Weeks start on Sunday: Monday the 5th is no week's first bar here.
        {"D1 at 120 bars",
         Bars(At(2026, 1, 5), 120, 86400),
         9,
         period::D1,
         -1,
         "1w",
         {"01-12", "01-19", "01-26"},
         {"02-02"}},
        {"D1 at 300 bars",
         Bars(At(2025, 2, 3), 300, 86400),
         2,
         period::D1,
         -1,
         "3mo",
         {"2025-04", "2025-07", "2025-10"},
         {"2026-01"}},
        {"W1",
         Bars(At(2020, 1, 5), 120, 7 * 86400),
         5,
         period::W1,
         -1,
         "3mo",
         {"2020-04", "2020-07"},
         {"2022-04"}},
        {"MN", Months(2010, 1, 120), 5, period::MN, -1, "1y", {"2010", "2011", "2012"}, {"2019"}},
        // Custom periods in true time: steps that their bars fall on.
        {"H4 true time",
         Bars(At(2026, 1, 5), 30, 4 * 3600),
         25,
         period::H4,
         0,
         "12h",
         {"01-05", "12:00", "01-06"},
         {}},
        {"H2 true time",
         Bars(At(2026, 1, 5), 60, 2 * 3600),
         10,
         period::H2,
         0,
         "12h",
         {"01-05", "12:00", "01-06"},
         {}},
        {"M2",
         Bars(At(2026, 1, 5, 9), 40, 120),
         8,
         period::M2,
         -1,
         "10min",
         {"09:00", "09:10", "09:20"},
         {}},
    };
    for (const Case& c : cases) {
        const CTimeAxis::Layout layout = Compute(c.times, c.spacing, c.period, false, c.dayStart);
        EXPECT_EQ(layout.step, c.step) << c.name;
        const std::vector<std::string> texts = Texts(layout);
        ASSERT_GE(texts.size(), c.first.size()) << c.name;
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(texts[i], c.first[i]) << c.name;
        for (const std::string& text : c.has)
            EXPECT_TRUE(Has(texts, text)) << c.name << " " << text;
        ExpectApart(layout, c.name);
    }
}

TEST(TimeAxis, LabelStandsAtTheFirstBarAtOrAfterItsTime) {
    // H1 from Friday into the next week: the day after the weekend is
    // labelled at Sunday's first bar, 22:00, the first of its day.
    const auto times = Bars(At(2026, 1, 9, 12), 20, 3600);
    const CTimeAxis::Layout layout = Compute(times, 40, period::H1);
    EXPECT_EQ(layout.step, "1h");
    const auto sunday = std::find(times.begin(), times.end(), At(2026, 1, 11, 22));
    ASSERT_NE(sunday, times.end());
    bool found = false;
    for (const auto& l : layout.labels)
        if (l.text == "01-11") {
            found = true;
            EXPECT_EQ(l.bar, static_cast<std::size_t>(sunday - times.begin()));
            EXPECT_TRUE(l.bStrong);
        }
    EXPECT_TRUE(found);
    // A first bar off the round time is not labelled: its round time lies
    // before the chart.
    const CTimeAxis::Layout off = Compute(Bars(At(2026, 1, 5, 10, 30), 6, 3600), 60, period::H1);
    ASSERT_FALSE(off.labels.empty());
    EXPECT_EQ(off.labels.front().text, "11:30");
    EXPECT_EQ(off.labels.front().bar, 1u);
}

TEST(TimeAxis, DaylightSavingInTheDisplayZone) {
    Zone zone("America/New_York");
    // Bars around the clock (the change falls on a Sunday, when the market
    // is closed). Spring forward on 8 March 2026 at 02:00: no 02:00; 00:00
    // starts the day.
    const auto spring = Compute(Bars(At(2026, 3, 8, 5), 5, 3600, true), 60, period::H1);
    EXPECT_EQ(Texts(spring),
              (std::vector<std::string>{"03-08", "01:00", "03:00", "04:00", "05:00"}));
    // Fall back on 1 November 2026: 01:00 comes twice and is labelled once.
    const auto fall = Compute(Bars(At(2026, 11, 1, 4), 4, 3600, true), 60, period::H1);
    EXPECT_EQ(Texts(fall), (std::vector<std::string>{"11-01", "01:00", "02:00"}));
}

TEST(TimeAxis, BlindTrainingNamesNoDay) {
    const auto minutes = Compute(Bars(At(2026, 1, 5), 2000, 60), 0.5, period::M1, true);
    EXPECT_EQ(minutes.step, "2h");
    ASSERT_FALSE(minutes.labels.empty());
    for (const auto& l : minutes.labels) EXPECT_EQ(l.text.find('-'), std::string::npos) << l.text;
    ExpectApart(minutes, "blind M1");
    // Days and longer: no label at all, and no month's start.
    const auto days = Compute(Bars(At(2025, 2, 3), 300, 86400), 2, period::D1, true);
    EXPECT_TRUE(days.labels.empty());
    EXPECT_EQ(days.step, "");
    for (const auto& m : days.marks) EXPECT_NE(m.kind, CTimeAxis::Mark::kMonth);
}

TEST(TimeAxis, WeekAndMonthStartsWhereTheyStandApart) {
    // H1 over a weekend: the week's first bar is Sunday's 22:00.
    const auto times = Bars(At(2026, 1, 28), 120, 3600);
    const auto hours = Compute(times, 5, period::H1);
    std::vector<std::int64_t> weeks, months;
    for (const auto& m : hours.marks)
        (m.kind == CTimeAxis::Mark::kWeek ? weeks : months).push_back(times[m.bar]);
    EXPECT_EQ(months, (std::vector<std::int64_t>{At(2026, 2, 1, 22)}));  // also the week's
    EXPECT_TRUE(weeks.empty());
    // D1 at 300 bars: weeks 10 pixels apart are left out, months are shown.
    const auto days = Compute(Bars(At(2025, 2, 3), 300, 86400), 2, period::D1);
    ASSERT_FALSE(days.marks.empty());
    for (const auto& m : days.marks) EXPECT_EQ(m.kind, CTimeAxis::Mark::kMonth);
    // W1 and MN mark no week start.
    EXPECT_TRUE(Compute(Months(2010, 1, 40), 20, period::MN).marks.empty());
    EXPECT_TRUE(Compute({}, 5, period::H1).labels.empty());
}

}  // namespace
