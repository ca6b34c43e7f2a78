// The honest replay in true time: the clock is the time of the newest
// replayed minute, the bars are those of the true-time periods (their
// intervals from 00:00 UTC or the day start), each chart's cursor bar is
// built from its minutes up to the clock, and another pair is shown at the
// same time.
#include <algorithm>
#include <random>

#include "data/ClockBars.h"
#include "data/Period.h"
#include "run/TrainingRun.h"

void CTrainingRun::FilesChanged() {
    ForgetQuotes();
    for (auto& view : m_views) view->UpdatePoint();
    ReloadAll();
}

bool CTrainingRun::StartAt(std::int64_t time) {
    CChartView& view = Active();
    const int per = view.Cursor().GetPeriod();
    const int file = FilePeriod(per);
    // The last bar that begins before the time, in the shown period.
    const int count = static_cast<int>(view.Pair().Count(file));
    const int bar = LastAtOrBelow(count, time - 1, [&](int i) {
        BarRecord b;
        return view.Pair().Read(b, i, file) ? std::int64_t{b.time} : std::int64_t{0};
    });
    if (bar < 0) return false;
    Retrain();
    if (IsHonest()) {
        // The clock at the last minute before the time.
        const int minutes = static_cast<int>(view.Pair().Count(period::M1));
        const int minute =
            LastAtOrBelow(minutes, time - 1, [&](int i) { return view.MinuteTime(i); });
        m_clock.SetTime(view.MinuteTime(minute));
        ReloadAll();
    } else {
        view.SetCursor(bar, per);
        Reload();
        // Trading starts at the end of the first bar shown.
        m_nTradeMinute = WithinMinutes(ReplayClock());
    }
    m_account.RefreshFloat();
    m_steps.Clear();
    return true;
}

std::int64_t CTrainingRun::RandomStart(unsigned seed) const {
    const CChartView& view = Active();
    const int file = FilePeriod(view.Cursor().GetPeriod());
    const int count = static_cast<int>(view.Pair().Count(file));
    constexpr int kBefore = 300;
    constexpr std::int64_t kAfter = 30 * 86400;
    BarRecord first;
    if (count <= kBefore || !view.Pair().Read(first, kBefore, file)) return -1;
    const std::int64_t latest = LastMinuteTime() - kAfter;
    if (latest < first.time) return -1;
    // A minute drawn from those allowed, so that the day has trading in it
    // (never a weekend).
    const int minutes = static_cast<int>(view.Pair().Count(period::M1));
    auto timeOf = [&](int i) { return view.MinuteTime(i); };
    const int lo = LastAtOrBelow(minutes, first.time - 1, timeOf) + 1;
    const int hi = LastAtOrBelow(minutes, latest, timeOf);
    if (hi < lo) return -1;
    std::mt19937_64 rng(seed);
    const int pick = lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    // The day start of its day, unless that lies before the first allowed time.
    const std::int64_t day = ClockBarStart(view.MinuteTime(pick), period::D1, m_nDayStart);
    return std::max(day, std::int64_t{first.time});
}

CTrainingRun::StepOutcome CTrainingRun::StepInTrueTime() {
    CChartView& view = Active();
    const ChartClock clock = Clocked();
    const int per = view.Cursor().GetPeriod();
    const int file = FilePeriod(per);
    const CPairHistory& pair = view.Pair();
    const int count = static_cast<int>(pair.Count(file));
    const int minutes = static_cast<int>(pair.Count(period::M1));
    const int cursor = view.Cursor().GetIndex();
    const bool completing = view.IsCursorBarForming(clock);
    // The minute the clock moves to, and the bar that then ends the chart.
    int target = -1, next = -1;
    BarRecord bar;
    if (m_clock.Time() < 0) {
        // The first step: the first bar whole.
        if (count == 0 || !pair.Read(bar, 0, file)) return {StepStatus::kAtEnd};
        next = 0;
        target = per == period::M1 ? 0 : CChartView::LastMinuteOf(bar);
    } else if (view.ClockMinute() < 0) {
        // A pair that begins after the clock starts at its first minute.
        if (minutes == 0) return {StepStatus::kAtEnd};
        target = 0;
    } else if (completing) {
        if (!pair.Read(bar, cursor, file)) return {StepStatus::kAtEnd};
        next = cursor;
        target = CChartView::LastMinuteOf(bar);
    } else {
        if (cursor + 1 >= count || !pair.Read(bar, cursor + 1, file)) return {StepStatus::kAtEnd};
        next = cursor + 1;
        target = per == period::M1 ? cursor + 1 : CChartView::LastMinuteOf(bar);
    }
    const std::int64_t time = view.MinuteTime(target);
    if (time < 0) return {StepStatus::kAtEnd};
    PushStep();
    m_account.Book().SetMarketSymbol(Symbol());
    // The minutes this step replays, over which stops and targets are watched.
    const int firstMinute = view.ClockMinute() + 1;
    const std::int64_t from = m_clock.Time();
    m_clock.SetTime(time);
    view.SetClockMinute(target);
    const int selected = m_account.List().GetCurSel();
    if (next == cursor + 1 && cursor >= 0 && !completing) {
        // One whole bar on, as the plain replay steps.
        if (period::IsClock(file)) bar.volume = 0.0;
        view.MutableCursor().Advance();
        view.Chart().AddBar(bar);
        if (m_views.size() == 1) m_account.MarkToMarket(bar);
        const auto at = static_cast<std::uint32_t>(view.Cursor().GetIndex());
        view.UpdateIndicators(
            [&](CIndicate& ind) { ind.Compute(m_strFolder, Symbol(), file, at); });
        view.UpdateMinuteBars(Clocked());
    } else {
        view.SetCursor(next >= 0 ? next : view.CursorOfClock(per, Clocked()), per);
        Reload();
    }
    // The other charts up to the clock.
    for (std::size_t k = 0; k < m_views.size(); ++k)
        if (static_cast<int>(k) != m_nActive) m_views[k]->Follow(Clocked());
    StepOutcome out;
    out.bStopsClosed = Settle(firstMinute, target, from);
    m_account.RefreshRows();
    if (selected >= 0 && selected < m_account.List().GetCount()) m_account.SelectRow(selected);
    return out;
}
