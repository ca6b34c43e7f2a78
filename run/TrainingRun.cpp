// The replay of a training run: the pair, the cursor and the clock, the
// chart rebuilt around them, a step, a jump and step back.
#include "run/TrainingRun.h"

#include <algorithm>

#include "data/Period.h"
#include "trainer/DateSearch.h"

CTrainingRun::CTrainingRun(std::string historyFolder) : m_pair(std::move(historyFolder), "") {
    // Nothing replayed, in H4.
    m_cursor.Init(-1, period::H4);
    m_chart.SetBook(&m_account.Book());
    m_chart.SetVisibleCount(m_nVisibleBars);
    m_chart.SetChartType(kChartCandle);
}

void CTrainingRun::SetHistoryFolder(std::string folder) {
    m_pair = CPairHistory(std::move(folder), m_pair.Symbol());
}

void CTrainingRun::SetPair(const std::string& symbol, bool listed) {
    if (symbol != m_pair.Symbol()) {
        m_pair = CPairHistory(m_pair.Folder(), symbol);
        LocateClock();
    }
    m_bListed = listed;
}

CTrainingRun::PairStatus CTrainingRun::ChangePair(const std::string& symbol, bool listed) {
    SetPair(symbol, listed);
    // The boxes hold the statistics as shown, rounded to 15 digits.
    m_account.RoundStats();
    // The honest replay keeps the time: the cursor is the new pair's bar there.
    if (IsHonest() && m_clock.Time() >= 0)
        m_cursor.Init(CursorOfClock(m_cursor.GetPeriod()), m_cursor.GetPeriod());
    Reload();
    return PairAtClock();
}

int CTrainingRun::FilePeriod(int period) const {
    return IsHonest() ? period::Clock(period, m_nDayStart) : period;
}

void CTrainingRun::SetDayStart(int minutes) {
    const int ds = ((minutes % 1440) + 1440) % 1440;
    if (ds == m_nDayStart) return;
    m_nDayStart = ds;
    if (!IsHonest()) return;
    m_cursor.Init(CursorOfClock(m_cursor.GetPeriod()), m_cursor.GetPeriod());
    Reload();
}

// --- the clock ---

int CTrainingRun::ReplayClock() const {
    if (IsHonest()) return m_nClockMinute;
    return CReplayClock::LastRecordOf(m_cursor.GetIndex(), m_cursor.GetPeriod());
}

bool CTrainingRun::IsCursorBarForming() const {
    const int per = m_cursor.GetPeriod();
    const int cursor = m_cursor.GetIndex();
    if (!IsHonest() || m_nClockMinute < 0 || cursor < 0 || per == period::M1) return false;
    BarRecord bar;
    return m_pair.Read(bar, cursor, FilePeriod(per)) && m_nClockMinute < LastMinuteOf(bar);
}

std::optional<BarRecord> CTrainingRun::FormingCursorBar() const {
    if (!IsCursorBarForming() || m_pair.Empty()) return std::nullopt;
    return TrueTimeFormingBar();
}

std::optional<BarRecord> CTrainingRun::ClockMinute() const {
    BarRecord minute;
    if (!IsCursorBarForming() || !m_pair.Read(minute, m_nClockMinute, period::M1))
        return std::nullopt;
    return minute;
}

// --- the chart ---

void CTrainingRun::Reload() {
    m_chart.ResetChart();
    if (!m_bListed) {
        m_cursor.ResetIndex();
        return;
    }
    m_nVisibleBars = kZoomBars[m_nZoomLevel];
    m_chart.SetVisibleCount(m_nVisibleBars);
    // Nothing selected reads nothing, as no pair does.
    if (m_pair.Empty()) return;
    // The bars below value only this pair's orders.
    m_account.Book().SetMarketSymbol(Symbol());
    const int cursor = m_cursor.GetIndex();
    const int per = m_cursor.GetPeriod();
    // The honest replay reads the true-time bars, and shows the cursor's
    // only as far as the clock.
    const int file = FilePeriod(per);
    const std::optional<BarRecord> forming = FormingCursorBar();
    if (cursor != -1) {
        const int k = std::min(m_nVisibleBars - 1, cursor);
        // Counted up by AddBar, so that the chart knows each held bar's index.
        m_chart.SetLastIndex(cursor - k - 1);
        for (int j = k; j >= 0; --j) {
            BarRecord bar;
            if (j == 0 && forming) {
                bar = *forming;
            } else if (!m_pair.Read(bar, cursor - j, file)) {
                // Only bars the file holds: after a change of pair or period
                // the cursor may lie beyond its end.
                continue;
            }
            // A true-time bar's volume counts minutes; the chart shows none.
            if (period::IsClock(file)) bar.volume = 0.0;
            m_chart.AddBar(bar);
            m_account.MarkToMarket(bar);
        }
    }
    m_chart.RecalcLayout();
    m_chart.SetLastIndex(cursor);
    UpdateIndicators([&](CIndicate& ind) {
        ind.Recompute(m_pair.Folder(), Symbol(), file, static_cast<std::uint32_t>(cursor),
                      forming ? &*forming : nullptr);
    });
}

void CTrainingRun::UpdateIndicators(const std::function<void(CIndicate&)>& update) {
    // Each indicator is changed on a copy that is then stored back.
    for (int k = 0; k < m_chart.GetIndicateCount(); ++k) {
        CIndicate ind;
        ind.Assign(m_chart.GetIndicate(k));
        update(ind);
        m_chart.SetIndicate(k, ind);
    }
}

void CTrainingRun::ChangePeriod(int per) {
    const int from = FilePeriod(m_cursor.GetPeriod());
    // In the honest replay the cursor is the bar that holds the clock.
    if (IsHonest())
        m_cursor.Init(CursorOfClock(per), per);
    else
        m_cursor.ChangePeriod(per);
    Reload();
    RescaleLines(from, per);
}

void CTrainingRun::SetZoomLevel(int level) {
    m_nZoomLevel = std::clamp(level, 0, kZoomLevels - 1);
    Reload();
}

void CTrainingRun::SetHonest(bool on) {
    if (on == IsHonest()) return;
    const int per = m_cursor.GetPeriod();
    const int from = FilePeriod(per);
    if (on) {
        // The clock starts at the end of the bar the plain replay shows, or
        // at the last minute there is when that bar lies past the data.
        int clock = ReplayClock();
        if (clock >= 0 && !m_pair.Empty()) {
            const int minutes = static_cast<int>(m_pair.Count(period::M1));
            if (minutes > 0) clock = std::min(clock, minutes - 1);
        }
        m_clock.SetTime(clock >= 0 ? MinuteTime(clock) : -1);
        m_clock.SetHonest(true);
        LocateClock();
        m_cursor.Init(CursorOfClock(per), per);
    } else {
        // The cursor stays on the bar that holds the clock, now shown whole.
        m_clock.SetHonest(false);
        if (m_nClockMinute >= 0) m_cursor.Init(CReplayClock::BarOf(m_nClockMinute, per), per);
    }
    RescaleLines(from, per);
    Reload();
    m_account.RefreshFloat();
    m_account.RefreshRows();
}

// --- moving on ---

void CTrainingRun::StartReplay(bool honest) {
    m_clock.SetHonest(honest);
    m_clock.Reset();
    m_nClockMinute = -1;
    m_steps.Clear();
}

void CTrainingRun::PushStep() {
    m_steps.Push(TakeState(RunScope::kStep));
}

bool CTrainingRun::Settle(int firstMinute, int lastMinute) {
    const bool closed = ApplyStops(firstMinute, lastMinute);
    if (!closed) m_account.RefreshFloat();
    return closed;
}

CTrainingRun::StepOutcome CTrainingRun::Step() {
    if (m_pair.Empty()) return {StepStatus::kNoPair};
    if (IsHonest()) return StepInTrueTime();
    const int per = m_cursor.GetPeriod();
    const unsigned count = m_pair.Count(per);
    // The honest replay first completes a bar still forming.
    const bool completing = IsCursorBarForming();
    // Unsigned, so that -1 + 1 = 0 passes whenever the file holds a bar.
    const unsigned next = static_cast<unsigned>(m_cursor.GetIndex() + (completing ? 0 : 1));
    BarRecord bar;
    if (!(next < count) || !m_pair.Read(bar, static_cast<int>(next), per))
        return {StepStatus::kAtEnd};
    PushStep();
    m_account.Book().SetMarketSymbol(Symbol());
    // The minutes this step replays, over which stops and targets are watched.
    const int lastMinute = CReplayClock::LastRecordOf(static_cast<int>(next), per);
    const int firstMinute = CReplayClock::FirstRecordOf(static_cast<int>(next), per);
    const int selected = m_account.List().GetCurSel();
    if (completing) {
        // The forming bar and the indicator points computed from it are replaced.
        Reload();
    } else {
        m_cursor.Advance();
        m_chart.AddBar(bar);
        m_account.MarkToMarket(bar);
        const auto cursor = static_cast<std::uint32_t>(m_cursor.GetIndex());
        UpdateIndicators([&](CIndicate& ind) { ind.Compute(m_pair.Folder(), Symbol(), per, cursor); });
    }
    StepOutcome out;
    out.bStopsClosed = Settle(firstMinute, lastMinute);
    m_account.RefreshRows();
    if (selected >= 0 && selected < m_account.List().GetCount()) m_account.SelectRow(selected);
    return out;
}

CTrainingRun::JumpOutcome CTrainingRun::Jump(std::int64_t time) {
    if (m_pair.Empty()) return {JumpStatus::kNoPair};
    const int per = m_cursor.GetPeriod();
    const int cursor = m_cursor.GetIndex();
    // Forward only: a bar already on the chart that is at or after the time
    // means the replay is there.
    if (cursor >= 0 && !m_chart.Bars().empty() && m_chart.Bars().back().time >= time)
        return {JumpStatus::kAlreadyPast};
    const int from = IsCursorBarForming() ? cursor : cursor + 1;
    const int file = FilePeriod(per);
    const int count = static_cast<int>(m_pair.Count(file));
    int target = FindBarAtOrAfter(m_pair.Folder(), Symbol(), file, from, time);
    const bool pastEnd = target < 0;
    // A time past the history takes the replay to its last bar.
    if (pastEnd) target = count - 1;
    if (target < from) return {JumpStatus::kAtEnd};
    PushStep();
    const int selected = m_account.List().GetCurSel();
    // Stops and targets are watched over every minute the jump passes.
    int firstMinute = CReplayClock::FirstRecordOf(from, per);
    int lastMinute = CReplayClock::LastRecordOf(target, per);
    if (IsHonest()) {
        BarRecord bar;
        firstMinute = m_nClockMinute + 1;
        lastMinute = per == period::M1 ? target
                     : m_pair.Read(bar, target, file) ? LastMinuteOf(bar)
                                                      : m_nClockMinute;
        m_clock.SetTime(MinuteTime(lastMinute));
        m_nClockMinute = lastMinute;
    }
    m_cursor.Init(target, per);
    Reload();
    JumpOutcome out;
    out.status = pastEnd ? JumpStatus::kJumpedToEnd : JumpStatus::kJumped;
    out.bStopsClosed = Settle(firstMinute, lastMinute);
    m_account.RefreshRows();
    if (selected >= 0 && selected < m_account.List().GetCount()) m_account.SelectRow(selected);
    return out;
}

bool CTrainingRun::StepBack() {
    if (m_steps.Empty()) return false;
    ApplyState(m_steps.Pop(), RunScope::kStep);
    return true;
}

void CTrainingRun::Retrain() {
    m_chart.ResetChart();
    m_account.Reset();
    m_cursor.ResetIndex();
    m_clock.Reset();
    m_nClockMinute = -1;
    m_chart.m_arrDrawing.clear();
    m_chart.RemoveAllIndicates();
}

// --- the run as a state ---

CRunState CTrainingRun::TakeState(RunScope scope) const {
    CRunState s;
    s.nIndex = m_cursor.GetIndex();
    s.nPeriod = m_cursor.GetPeriod();
    s.bHasLastBar = m_chart.HasLastBar();
    s.lastBar = m_chart.GetLastBar();
    if (scope == RunScope::kStep) {
        s.nClock = ReplayClock();
        s.nClockTime = m_clock.Time();
        // Lists that did not change since the state before are shared with it.
        s.account = m_account.Take(m_steps.Empty() ? nullptr : &m_steps.Newest().account);
        return s;
    }
    s.account = m_account.Take();
    // The file keeps the clock as the pair's minute, and in the honest
    // replay the counted bar that holds it.
    s.nClock = IsHonest() ? m_nClockMinute : -1;
    if (IsHonest() && m_nClockMinute >= 0)
        s.nIndex = CReplayClock::BarOf(m_nClockMinute, m_cursor.GetPeriod());
    s.strSymbol = Symbol();
    s.nZoomLevel = m_nZoomLevel;
    s.nChartType = m_chart.GetChartType();
    s.bHonest = IsHonest();
    s.nSpread = Spread();
    s.bExact = IsExact();
    for (const CIndicate& ind : m_chart.m_arrIndicate)
        s.arrIndicators.push_back(CRunState::Indicator::Of(ind));
    for (const CLine& line : m_chart.m_arrDrawing) s.arrLines.push_back(CRunState::Drawing::Of(line));
    s.fNextStopLoss = m_desk.m_fNextStopLoss;
    s.fNextTakeProfit = m_desk.m_fNextTakeProfit;
    return s;
}

void CTrainingRun::ApplyState(const CRunState& s, RunScope scope) {
    const int shownPeriod = m_cursor.GetPeriod();
    if (scope == RunScope::kStep) {
        const int from = FilePeriod(shownPeriod);
        if (IsHonest()) {
            // The clock is the position; the period the trainee looks at stays.
            m_clock.SetTime(s.nClockTime);
            LocateClock();
            m_cursor.Init(CursorOfClock(shownPeriod), shownPeriod);
        } else {
            m_cursor.Init(s.nIndex, s.nPeriod);
        }
        Reload();
        if (m_cursor.GetPeriod() != shownPeriod) RescaleLines(from, m_cursor.GetPeriod());
    } else {
        m_steps.Clear();
        m_nZoomLevel = std::clamp(s.nZoomLevel, 0, kZoomLevels - 1);
        m_chart.SetChartType(s.nChartType);
        m_clock.SetHonest(s.bHonest);
        m_clock.SetTime(s.bHonest && s.nClock >= 0 ? MinuteTime(s.nClock) : -1);
        LocateClock();
        m_cursor.Init(s.bHonest ? CursorOfClock(s.nPeriod) : s.nIndex, s.nPeriod);
        m_chart.RemoveAllIndicates();
        m_chart.m_arrDrawing.clear();
        Reload();
        for (const CRunState::Indicator& saved : s.arrIndicators) AddIndicator(saved.Make());
        for (const CRunState::Drawing& saved : s.arrLines) m_chart.m_arrDrawing.push_back(saved.Make());
        SetSpread(s.nSpread);
        // Set, not switched: the account below comes valued as it was kept.
        m_account.Book().SetExact(s.bExact);
        m_desk.m_fNextStopLoss = s.fNextStopLoss;
        m_desk.m_fNextTakeProfit = s.fNextTakeProfit;
    }
    // The account as kept, after the rebuild has valued the present one.
    m_account.Apply(s.account);
    m_chart.RestoreLastBar(s.bHasLastBar, s.lastBar);
}
