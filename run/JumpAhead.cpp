// A jump that names no date, as a blind run asks for one: so many bars of the
// shown period on, or so many trading days.
#include <cstdint>
#include <limits>

#include "data/DayStart.h"
#include "data/Period.h"
#include "run/TrainingRun.h"

std::int64_t CTrainingRun::TimeAhead(int count, JumpUnit unit) const {
    // Past every history: a jump there goes to the last bar.
    constexpr std::int64_t kPastEnd = std::numeric_limits<std::int32_t>::max();
    const CChartView& view = Active();
    const CPairHistory& pair = view.Pair();
    if (count < 1) count = 1;
    if (unit == JumpUnit::kBars) {
        // Counted from the cursor's bar (before the first step from before
        // the first bar): "in 1 bar" is the next bar, as one step shows it.
        const int file = FilePeriod(view.Cursor().GetPeriod());
        const long long target = static_cast<long long>(view.Cursor().GetIndex()) + count;
        BarRecord bar;
        if (target >= static_cast<long long>(pair.Count(file)) ||
            !pair.Read(bar, static_cast<int>(target), file))
            return kPastEnd;
        return bar.time;
    }
    // Trading days, not 24 hours of the calendar: a trader who skips "two
    // days" on a Thursday means Monday, not the weekend's Saturday (whose
    // jump would land on Sunday's open, half a day on). A day counts when
    // the pair traded in it, by the run's day start, so holidays are skipped
    // too. The jump lands at the same time of day as the current bar.
    const CTradingDays days(DayStartOfId(m_nDayStart));
    const std::int64_t from = !view.Chart().Bars().empty() && view.Chart().HasLastBar()
                                  ? view.Chart().GetLastBar().time
                                  : view.FirstMinuteTime();
    if (from < 0) return kPastEnd;
    std::int64_t day = days.DayOf(from);
    const std::int64_t timeOfDay = from - days.DayBegin(day);
    const int minutes = static_cast<int>(pair.Count(period::M1));
    const auto timeOf = [&view](int i) { return view.MinuteTime(i); };
    for (int i = 0; i < count; ++i) {
        // The first minute from the next day's start on: its day is the next
        // trading day.
        const int next = LastAtOrBelow(minutes, days.DayBegin(day + 1) - 1, timeOf) + 1;
        const std::int64_t time = next < minutes ? view.MinuteTime(next) : -1;
        if (time < 0) return kPastEnd;
        day = days.DayOf(time);
    }
    return days.DayBegin(day) + timeOfDay;
}
