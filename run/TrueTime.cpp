// The honest replay in true time: the clock is the time of the newest
// replayed minute, the bars are those of the true-time periods (their
// intervals from 00:00 UTC or the day start), the cursor's bar is built from
// its minutes up to the clock, and another pair is shown at the same time.
#include <algorithm>
#include <random>

#include "data/ClockBars.h"
#include "data/Period.h"
#include "run/TrainingRun.h"
#include "trainer/BarRange.h"

namespace {

// The last index of 0..count-1 whose key is at or below `key`, for keys that
// never go down; -1 when the first is already above it.
template <typename KeyOf>
int LastAtOrBelow(int count, std::int64_t key, const KeyOf& keyOf) {
    int lo = 0, hi = count - 1, found = -1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        const std::int64_t k = keyOf(mid);
        if (k <= key) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return found;
}

}  // namespace

std::int64_t CTrainingRun::MinuteTime(int minute) const {
    BarRecord bar;
    return minute >= 0 && m_pair.Read(bar, minute, period::M1) ? bar.time : -1;
}

std::int64_t CTrainingRun::FirstMinuteTime() const {
    return MinuteTime(0);
}

std::int64_t CTrainingRun::LastMinuteTime() const {
    return MinuteTime(static_cast<int>(m_pair.Count(period::M1)) - 1);
}

void CTrainingRun::LocateClock() {
    m_nClockMinute = -1;
    const std::int64_t clock = m_clock.Time();
    if (clock < 0 || m_pair.Empty()) return;
    const int minutes = static_cast<int>(m_pair.Count(period::M1));
    m_nClockMinute =
        LastAtOrBelow(minutes, clock, [this](int i) { return static_cast<std::int64_t>(MinuteTime(i)); });
}

int CTrainingRun::CursorOfClock(int period) const {
    if (m_nClockMinute < 0) return -1;
    if (period == period::M1) return m_nClockMinute;
    // The bar whose minutes reach past the clock's minute: the first whose
    // count of minutes up to its end is above it.
    const int file = FilePeriod(period);
    const int count = static_cast<int>(m_pair.Count(file));
    const int before = LastAtOrBelow(count, m_nClockMinute, [&](int i) {
        BarRecord bar;
        return m_pair.Read(bar, i, file) ? static_cast<std::int64_t>(LastMinuteOf(bar)) : 0;
    });
    // `before` ends at or before the clock's minute: the bar after it holds
    // it, unless `before` ends exactly there.
    BarRecord bar;
    if (before >= 0 && m_pair.Read(bar, before, file) && LastMinuteOf(bar) == m_nClockMinute)
        return before;
    return std::min(before + 1, count - 1);
}

int CTrainingRun::FirstMinuteOf(int index, int filePeriod) const {
    if (index <= 0) return 0;
    BarRecord before;
    return m_pair.Read(before, index - 1, filePeriod) ? LastMinuteOf(before) + 1 : 0;
}

std::optional<BarRecord> CTrainingRun::TrueTimeFormingBar() const {
    const int per = m_cursor.GetPeriod();
    const int file = FilePeriod(per);
    BarRecord whole;
    if (!m_pair.Read(whole, m_cursor.GetIndex(), file)) return std::nullopt;
    const int first = FirstMinuteOf(m_cursor.GetIndex(), file);
    const std::vector<BarRecord> minutes = ReadBarRange(
        m_pair.Folder(), Symbol(), period::M1, first, m_nClockMinute - first + 1);
    if (minutes.empty()) return std::nullopt;
    BarRecord bar = AggregateBars(minutes);
    // A true-time bar is named by its interval's start.
    bar.time = whole.time;
    return bar;
}

void CTrainingRun::FilesChanged() {
    if (IsHonest()) {
        LocateClock();
        if (m_clock.Time() >= 0) m_cursor.Init(CursorOfClock(m_cursor.GetPeriod()), m_cursor.GetPeriod());
    }
    Reload();
}

bool CTrainingRun::StartAt(std::int64_t time) {
    const int per = m_cursor.GetPeriod();
    const int file = FilePeriod(per);
    // The last bar that begins before the time, in the shown period.
    const int count = static_cast<int>(m_pair.Count(file));
    const int bar = LastAtOrBelow(count, time - 1, [&](int i) {
        BarRecord b;
        return m_pair.Read(b, i, file) ? std::int64_t{b.time} : std::int64_t{0};
    });
    if (bar < 0) return false;
    Retrain();
    if (IsHonest()) {
        // The clock at the last minute before the time.
        const int minutes = static_cast<int>(m_pair.Count(period::M1));
        const int minute = LastAtOrBelow(minutes, time - 1, [this](int i) { return MinuteTime(i); });
        m_clock.SetTime(MinuteTime(minute));
        LocateClock();
        m_cursor.Init(CursorOfClock(per), per);
    } else {
        m_cursor.Init(bar, per);
    }
    Reload();
    m_account.RefreshFloat();
    m_steps.Clear();
    return true;
}

std::int64_t CTrainingRun::RandomStart(unsigned seed) const {
    const int file = FilePeriod(m_cursor.GetPeriod());
    const int count = static_cast<int>(m_pair.Count(file));
    constexpr int kBefore = 300;
    constexpr std::int64_t kAfter = 30 * 86400;
    BarRecord first;
    if (count <= kBefore || !m_pair.Read(first, kBefore, file)) return -1;
    const std::int64_t latest = LastMinuteTime() - kAfter;
    if (latest < first.time) return -1;
    // A minute drawn from those allowed, so that the day has trading in it
    // (never a weekend).
    const int minutes = static_cast<int>(m_pair.Count(period::M1));
    const int lo =
        LastAtOrBelow(minutes, first.time - 1, [this](int i) { return MinuteTime(i); }) + 1;
    const int hi = LastAtOrBelow(minutes, latest, [this](int i) { return MinuteTime(i); });
    if (hi < lo) return -1;
    std::mt19937_64 rng(seed);
    const int pick = lo + static_cast<int>(rng() % static_cast<std::uint64_t>(hi - lo + 1));
    // The day start of its day, unless that lies before the first allowed time.
    const std::int64_t day = ClockBarStart(MinuteTime(pick), period::D1, m_nDayStart);
    return std::max(day, std::int64_t{first.time});
}

CTrainingRun::PairStatus CTrainingRun::PairAtClock() const {
    if (!IsHonest() || m_clock.Time() < 0 || m_pair.Empty()) return PairStatus::kShown;
    if (m_nClockMinute < 0) return PairStatus::kStartsLater;
    return m_clock.Time() > LastMinuteTime() ? PairStatus::kEnded : PairStatus::kShown;
}

CTrainingRun::StepOutcome CTrainingRun::StepInTrueTime() {
    const int per = m_cursor.GetPeriod();
    const int file = FilePeriod(per);
    const int count = static_cast<int>(m_pair.Count(file));
    const int minutes = static_cast<int>(m_pair.Count(period::M1));
    const int cursor = m_cursor.GetIndex();
    const bool completing = IsCursorBarForming();
    // The minute the clock moves to, and the bar that then ends the chart.
    int target = -1, next = -1;
    BarRecord bar;
    if (m_clock.Time() < 0) {
        // The first step: the first bar whole.
        if (count == 0 || !m_pair.Read(bar, 0, file)) return {StepStatus::kAtEnd};
        next = 0;
        target = per == period::M1 ? 0 : LastMinuteOf(bar);
    } else if (m_nClockMinute < 0) {
        // A pair that begins after the clock starts at its first minute.
        if (minutes == 0) return {StepStatus::kAtEnd};
        target = 0;
    } else if (completing) {
        if (!m_pair.Read(bar, cursor, file)) return {StepStatus::kAtEnd};
        next = cursor;
        target = LastMinuteOf(bar);
    } else {
        if (cursor + 1 >= count || !m_pair.Read(bar, cursor + 1, file)) return {StepStatus::kAtEnd};
        next = cursor + 1;
        target = per == period::M1 ? cursor + 1 : LastMinuteOf(bar);
    }
    const std::int64_t time = MinuteTime(target);
    if (time < 0) return {StepStatus::kAtEnd};
    PushStep();
    m_account.Book().SetMarketSymbol(Symbol());
    // The minutes this step replays, over which stops and targets are watched.
    const int firstMinute = m_nClockMinute + 1;
    m_clock.SetTime(time);
    m_nClockMinute = target;
    const int selected = m_account.List().GetCurSel();
    if (next == cursor + 1 && cursor >= 0 && !completing) {
        // One whole bar on, as the plain replay steps.
        if (period::IsClock(file)) bar.volume = 0.0;
        m_cursor.Advance();
        m_chart.AddBar(bar);
        m_account.MarkToMarket(bar);
        const auto at = static_cast<std::uint32_t>(m_cursor.GetIndex());
        UpdateIndicators([&](CIndicate& ind) { ind.Compute(m_pair.Folder(), Symbol(), file, at); });
    } else {
        m_cursor.Init(next >= 0 ? next : CursorOfClock(per), per);
        Reload();
    }
    StepOutcome out;
    out.bStopsClosed = Settle(firstMinute, target);
    m_account.RefreshRows();
    if (selected >= 0 && selected < m_account.List().GetCount()) m_account.SelectRow(selected);
    return out;
}

void CTrainingRun::RescaleLines(int fromFilePeriod, int toPeriod) {
    const int to = FilePeriod(toPeriod);
    if (!period::IsClock(fromFilePeriod) && !period::IsClock(to)) {
        // Counted periods: bar indices scale by the periods' lengths.
        ::RescaleLines(m_chart.m_arrDrawing, toPeriod);
        return;
    }
    // True-time bars do not scale: an anchor goes to the bar that holds the
    // time of its bar.
    if (fromFilePeriod == to) return;
    const int count = static_cast<int>(m_pair.Count(to));
    for (CLine& line : m_chart.m_arrDrawing) {
        std::vector<BarPoint> anchors;
        line.GetAnchors(anchors);
        for (BarPoint& p : anchors) {
            BarRecord bar;
            if (!m_pair.Read(bar, p.nIndex, fromFilePeriod)) continue;
            p.nIndex = std::max(0, LastAtOrBelow(count, bar.time, [&](int i) {
                                    BarRecord b;
                                    return m_pair.Read(b, i, to) ? std::int64_t{b.time} : 0;
                                }));
        }
        line.SetAnchors(anchors);
        line.m_nAnchorPeriod = toPeriod;
        std::vector<BarPoint> handles;
        line.GetHandles(handles);
        if (!handles.empty()) line.SetHandles(CLine::HandlesOf(anchors));
    }
}
