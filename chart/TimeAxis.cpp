#include "chart/TimeAxis.h"

#include <algorithm>
#include <array>
#include <map>

#include "data/BarTime.h"
#include "data/DayStart.h"
#include "data/Period.h"
#include "platform/Format.h"

namespace {

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// Where a moment falls: the display zone's clock, and the (trading) day,
// week, month and year it belongs to.
struct When {
    std::int64_t local = 0;
    std::int64_t day = 0;
    std::int64_t week = 0;
    std::int64_t month = 0;  // months since year 0
    std::int64_t year = 0;
};

enum class Unit { kClock, kDay, kWeek, kMonth, kYear };

struct Step {
    const char* name;
    Unit unit;
    int count;             // seconds of a clock step, else days, weeks, months or years
    std::int64_t seconds;  // about how long it is
};

constexpr std::int64_t kMonthSeconds = 2629746;  // a twelfth of a Gregorian year
constexpr std::int64_t kYearSeconds = 31556952;

constexpr std::array<Step, 21> kLadder = {{
    {"1min", Unit::kClock, 60, 60},
    {"2min", Unit::kClock, 120, 120},
    {"3min", Unit::kClock, 180, 180},
    {"5min", Unit::kClock, 300, 300},
    {"10min", Unit::kClock, 600, 600},
    {"15min", Unit::kClock, 900, 900},
    {"30min", Unit::kClock, 1800, 1800},
    {"1h", Unit::kClock, 3600, 3600},
    {"2h", Unit::kClock, 7200, 7200},
    {"3h", Unit::kClock, 10800, 10800},
    {"4h", Unit::kClock, 14400, 14400},
    {"6h", Unit::kClock, 21600, 21600},
    {"12h", Unit::kClock, 43200, 43200},
    {"1d", Unit::kDay, 1, 86400},
    {"1w", Unit::kWeek, 1, 604800},
    {"1mo", Unit::kMonth, 1, kMonthSeconds},
    {"3mo", Unit::kMonth, 3, 3 * kMonthSeconds},
    {"1y", Unit::kYear, 1, kYearSeconds},
    {"2y", Unit::kYear, 2, 2 * kYearSeconds},
    {"5y", Unit::kYear, 5, 5 * kYearSeconds},
    {"10y", Unit::kYear, 10, 10 * kYearSeconds},
}};

std::int64_t Bucket(const Step& step, const When& w) {
    switch (step.unit) {
        case Unit::kClock:
            return FloorDiv(w.local, step.count);
        case Unit::kDay:
            return w.day;
        case Unit::kWeek:
            return w.week;
        case Unit::kMonth:
            return FloorDiv(w.month, step.count);
        case Unit::kYear:
            return FloorDiv(w.year, step.count);
    }
    return 0;
}

// The bars that are the first at or after a round time of the step: the
// first bar only when it lies on one itself (`before` is the moment just
// before it). A clock that goes back (daylight saving ends) labels nothing
// twice.
std::vector<std::size_t> Ticks(const Step& step, const When& before, const std::vector<When>& at) {
    std::vector<std::size_t> ticks;
    std::int64_t reached = Bucket(step, before);
    for (std::size_t i = 0; i < at.size(); ++i) {
        const std::int64_t b = Bucket(step, at[i]);
        if (b > reached) ticks.push_back(i);
        reached = std::max(reached, b);
    }
    return ticks;
}

int MedianGap(const std::vector<int>& xs) {
    if (xs.size() < 2) return 1 << 30;
    std::vector<int> gaps;
    for (std::size_t i = 1; i < xs.size(); ++i) gaps.push_back(xs[i] - xs[i - 1]);
    auto mid = gaps.begin() + static_cast<std::ptrdiff_t>(gaps.size() / 2);
    std::nth_element(gaps.begin(), mid, gaps.end());
    return *mid;
}

std::string DayText(std::int64_t day) {
    std::int64_t y = 0;
    int m = 0, d = 0;
    CivilFromDays(day, &y, &m, &d);
    return FormatString("%02d-%02d", m, d);
}

std::string ClockText(std::int64_t local) {
    const std::int64_t secs = local - FloorDiv(local, 86400) * 86400;
    return FormatString("%02d:%02d", static_cast<int>(secs / 3600),
                        static_cast<int>(secs % 3600 / 60));
}

}  // namespace

CTimeAxis::Layout CTimeAxis::Compute(const Input& in) {
    Layout out;
    if (in.times.empty() || !in.xOf || !in.widthOf) return out;
    const TimeAxisSetting& s = in.setting;
    const CZone zone = DisplayZone();
    // Without a day start the display zone's midnight starts the days.
    const CTradingDays days(s.dayStart >= 0 ? DayStartOfId(s.dayStart) : DayStart{0, zone});
    auto whenOf = [&](std::int64_t t) {
        When w;
        w.local = zone.ToLocal(t);
        w.day = days.DayOf(t);
        w.week = days.WeekOf(w.day);
        std::int64_t y = 0;
        int m = 0, d = 0;
        CivilFromDays(w.day, &y, &m, &d);
        w.month = y * 12 + (m - 1);
        w.year = y;
        return w;
    };
    const When before = whenOf(in.times.front() - 1);
    std::vector<When> at;
    std::vector<int> xs;
    at.reserve(in.times.size());
    xs.reserve(in.times.size());
    for (std::size_t i = 0; i < in.times.size(); ++i) {
        at.push_back(whenOf(in.times[i]));
        xs.push_back(in.xOf(i));
    }
    const std::int64_t periodSeconds = std::int64_t{period::Minutes(s.period)} * 60;

    // The step: the shortest whose labels keep apart at the usual distance
    // of its round times (weekends and gaps aside).
    const Step* chosen = nullptr;
    std::vector<std::size_t> ticks;
    for (const Step& step : kLadder) {
        if (step.seconds < periodSeconds) continue;
        // Bars of a clock period fall on its multiples only: a step of 6
        // hours would label H4 bars at 08:00 for 06:00.
        if (step.unit == Unit::kClock && step.seconds % periodSeconds != 0) continue;
        // Blind training names no day.
        if (s.hideDate && step.unit != Unit::kClock) break;
        int width = 0;
        switch (step.unit) {
            case Unit::kClock:
                width = std::max(in.widthOf("00:00"), s.hideDate ? 0 : in.widthOf("00-00"));
                break;
            case Unit::kDay:
            case Unit::kWeek:
                width = std::max(in.widthOf("00-00"), in.widthOf("0000"));
                break;
            case Unit::kMonth:
                width = in.widthOf("0000-00");
                break;
            case Unit::kYear:
                width = in.widthOf("0000");
                break;
        }
        chosen = &step;
        ticks = Ticks(step, before, at);
        std::vector<int> tickXs;
        for (std::size_t i : ticks) tickXs.push_back(xs[i]);
        if (MedianGap(tickXs) >= width + kTextGap + kSpace) break;
    }

    if (chosen) {
        out.step = chosen->name;
        std::vector<Label> labels;
        const When* last = &before;
        for (std::size_t i : ticks) {
            const When& w = at[i];
            Label l;
            l.bar = i;
            l.x = xs[i];
            switch (chosen->unit) {
                case Unit::kClock:
                    l.bStrong = w.day != last->day;
                    l.text = l.bStrong && !s.hideDate ? DayText(w.day) : ClockText(w.local);
                    break;
                case Unit::kDay:
                case Unit::kWeek:
                    l.bStrong = w.year != last->year;
                    l.text = l.bStrong ? FormatString("%04lld", static_cast<long long>(w.year))
                                       : DayText(w.day);
                    break;
                case Unit::kMonth:
                    l.bStrong = w.year != last->year;
                    l.text = FormatString("%04lld-%02d", static_cast<long long>(w.year),
                                          static_cast<int>(w.month - w.year * 12 + 1));
                    break;
                case Unit::kYear:
                    l.text = FormatString("%04lld", static_cast<long long>(w.year));
                    break;
            }
            l.width = in.widthOf(l.text);
            labels.push_back(std::move(l));
            last = &w;
        }
        // Where labels crowd (a weekend's gap, a short session), those that
        // start a day go first, then the others left to right.
        std::vector<std::size_t> order(labels.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return labels[a].bStrong && !labels[b].bStrong;
        });
        std::map<int, int> placed;  // left -> right of the texts kept
        std::vector<bool> keep(labels.size(), false);
        for (std::size_t k : order) {
            const int left = labels[k].x + kTextGap, right = left + labels[k].width;
            if (left < 0 || right > in.right) continue;
            auto next = placed.lower_bound(left);
            if (next != placed.end() && next->first < right + kSpace) continue;
            if (next != placed.begin() && std::prev(next)->second + kSpace > left) continue;
            placed.emplace(left, right);
            keep[k] = true;
        }
        for (std::size_t k = 0; k < labels.size(); ++k)
            if (keep[k]) out.labels.push_back(std::move(labels[k]));
    }

    // Week and month starts, where they stand apart; a month's start is not
    // shown in blind training (with the weekdays it would tell the date).
    const bool weeks = periodSeconds < std::int64_t{period::kMinutes[period::W1]} * 60;
    const bool months =
        periodSeconds < std::int64_t{period::kMinutes[period::MN]} * 60 && !s.hideDate;
    std::vector<std::size_t> weekBars, monthBars;
    for (std::size_t i = 0; i < at.size(); ++i) {
        const When& prev = i == 0 ? before : at[i - 1];
        if (at[i].week > prev.week) weekBars.push_back(i);
        if (at[i].month > prev.month) monthBars.push_back(i);
    }
    auto apart = [&](const std::vector<std::size_t>& bars) {
        std::vector<int> marksX;
        for (std::size_t i : bars) marksX.push_back(xs[i]);
        return MedianGap(marksX) >= kMarkSpace;
    };
    const bool showWeeks = weeks && apart(weekBars);
    const bool showMonths = months && apart(monthBars);
    std::size_t w = 0, m = 0;
    for (std::size_t i = 0; i < at.size(); ++i) {
        while (w < weekBars.size() && weekBars[w] < i) ++w;
        while (m < monthBars.size() && monthBars[m] < i) ++m;
        const bool monthStart = showMonths && m < monthBars.size() && monthBars[m] == i;
        const bool weekStart = showWeeks && w < weekBars.size() && weekBars[w] == i;
        if (monthStart)
            out.marks.push_back(MarkAt{i, xs[i], Mark::kMonth});
        else if (weekStart)
            out.marks.push_back(MarkAt{i, xs[i], Mark::kWeek});
    }
    return out;
}
