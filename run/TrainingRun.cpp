// The replay of a training run: its charts, the clock they share, a step, a
// jump and step back.
#include "run/TrainingRun.h"

#include <algorithm>

#include "data/DayStart.h"
#include "data/Period.h"
#include "trainer/DateSearch.h"

CTrainingRun::CTrainingRun(std::string historyFolder) : m_strFolder(std::move(historyFolder)) {
    m_views.push_back(std::make_unique<CChartView>(m_strFolder));
    Attach(*m_views.back());
    m_account.Book().Money().SetHistoryFolder(m_strFolder);
    // Fills and valuations take each minute's spread where the data has it.
    m_account.Book().SetSpreadSource([this](const std::string& symbol, std::int64_t time) {
        return MinuteSpread(symbol, time);
    });
}

// --- the charts ---

void CTrainingRun::SetLayout(int charts) {
    const std::size_t n = charts >= 4 ? 4 : charts >= 2 ? 2 : 1;
    if (n == m_views.size()) return;
    // The switch stays the trainee's: several charts are in true time
    // whatever it says.
    const bool honestSwitch = m_clock.IsHonest();
    if (!IsHonest() && n > 1) EnterTrueTime();
    const ChartClock clock = Clocked();
    while (m_views.size() > n) m_views.pop_back();
    m_nActive = std::min(m_nActive, static_cast<int>(n) - 1);
    while (m_views.size() < n) {
        // The active chart's pair, nothing on it, one period longer than the
        // chart before (so that charts added at once do not repeat one).
        const CChartView& from = Active();
        const int before = m_views.back()->Cursor().GetPeriod();
        auto view = std::make_unique<CChartView>(m_strFolder, from.Symbol());
        Attach(*view);
        view->Chart().TradeMarkers().SetShown(TradeMarkersShown());
        view->SetZoom(from.ZoomLevel());
        view->Chart().SetBoxPoints(from.Chart().BoxPoints());
        view->Chart().SetChartType(from.Chart().GetChartType());
        view->SetPair(from.Pair(), clock);
        const int shown = from.Cursor().GetPeriod();
        const int per =
            period::NextLonger(period::Minutes(before) > period::Minutes(shown) ? before : shown);
        view->SetCursor(view->CursorOfClock(per, Clocked()), per);
        m_views.push_back(std::move(view));
        m_views.back()->Reload(Clocked(), nullptr);
    }
    // Back to one chart the replay stays in true time: a layout never moves
    // the clock (the plain replay, which shows the clock's bar whole, is the
    // honest switch's choice).
    m_clock.SetHonest(n == 1 || honestSwitch);
    if (n == 1) {
        // One chart values its own pair at its bars again.
        Reload();
        m_account.RefreshFloat();
    } else {
        MarkPairs();
        m_account.RefreshFloat();
    }
    m_account.RefreshRows();
}

void CTrainingRun::SetActiveChart(int k) {
    if (k < 0 || k >= ChartCount() || k == m_nActive) return;
    m_nActive = k;
    m_account.Book().SetMarketSymbol(Symbol());
}

void CTrainingRun::SetHistoryFolder(std::string folder) {
    m_strFolder = std::move(folder);
    ForgetQuotes();
    for (auto& view : m_views) view->SetPair(CPairHistory(m_strFolder, view->Symbol()), Clocked());
}

void CTrainingRun::SetPair(const std::string& symbol, bool listed) {
    if (symbol != Symbol()) Active().SetPair(CPairHistory(m_strFolder, symbol), Clocked());
    m_bListed = listed;
}

CTrainingRun::PairStatus CTrainingRun::ChangePair(const std::string& symbol, bool listed) {
    // The trading clock is a minute of the pair: found again in the other's.
    const std::int64_t tradeTime =
        !IsHonest() && m_nTradeMinute >= 0 ? Active().MinuteTime(m_nTradeMinute) : -1;
    SetPair(symbol, listed);
    if (!IsHonest() && m_nTradeMinute >= 0) m_nTradeMinute = MinuteAt(Pair(), tradeTime);
    // The boxes hold the statistics as shown, rounded to 15 digits.
    m_account.RoundStats();
    // The honest replay keeps the time: the cursor is the new pair's bar there.
    const int per = Cursor().GetPeriod();
    if (IsHonest() && m_clock.Time() >= 0) SetCursor(Active().CursorOfClock(per, Clocked()), per);
    Reload();
    if (m_views.size() > 1) MarkPairs();
    return PairAtClock();
}

PairStatus CTrainingRun::PairAtClock() const {
    return Active().PairAtClock(Clocked());
}

std::int64_t CTrainingRun::FirstMinuteTime() const {
    return Active().FirstMinuteTime();
}

std::int64_t CTrainingRun::LastMinuteTime() const {
    return Active().LastMinuteTime();
}

int CTrainingRun::FilePeriod(int period) const {
    return CChartView::FilePeriod(period, Clocked());
}

void CTrainingRun::SetDayStart(int id) {
    const int ds = id >= 0 && id < kMaxDayStartIds ? id : 0;
    if (ds == m_nDayStart) return;
    m_nDayStart = ds;
    if (IsHonest()) ReloadAll();
}

// --- the clock ---

int CTrainingRun::WithinMinutes(int minute) const {
    // The last bar of a period counts the minutes it could hold; trading
    // stands at the pair's last.
    return std::min(minute, static_cast<int>(Pair().Count(period::M1)) - 1);
}

int CTrainingRun::ReplayClock() const {
    if (IsHonest()) return Active().ClockMinute();
    return CReplayClock::LastRecordOf(Cursor().GetIndex(), Cursor().GetPeriod());
}

bool CTrainingRun::IsCursorBarForming() const {
    return Active().IsCursorBarForming(Clocked());
}

std::optional<BarRecord> CTrainingRun::FormingCursorBar() const {
    return Active().FormingCursorBar(Clocked());
}

std::optional<BarRecord> CTrainingRun::ClockMinute() const {
    return Active().ClockMinuteBar(Clocked());
}

// --- the chart ---

void CTrainingRun::Reload() {
    Active().Reload(Clocked(), Marking());
}

void CTrainingRun::ReloadAll() {
    const ChartClock clock = Clocked();
    for (std::size_t k = 0; k < m_views.size(); ++k) {
        CChartView& view = *m_views[k];
        // A rebuild shows each chart as far back as it was scrolled.
        const int scroll = view.Scroll();
        view.LocateClock(clock);
        if (clock.bTrueTime) {
            const int per = view.Cursor().GetPeriod();
            view.SetCursor(view.CursorOfClock(per, clock), per);
        }
        view.Reload(clock, static_cast<int>(k) == m_nActive ? Marking() : nullptr);
        if (scroll > 0) view.ScrollTo(scroll, clock);
    }
    if (m_views.size() > 1) MarkPairs();
}

bool CTrainingRun::ChangePeriod(int per) {
    Active().ChangePeriod(per, Clocked(), Marking());
    // Before the first step trading stands where the replay is shown.
    if (!IsHonest() && m_nTradeMinute < 0) m_nTradeMinute = WithinMinutes(ReplayClock());
    if (!IsTradeHeld()) return false;
    // The open orders are worth what they are at the trading clock.
    m_account.MarkToMarket(TradeBar());
    m_account.RefreshFloat();
    if (m_bToldHeld) return false;
    m_bToldHeld = true;
    return true;
}

void CTrainingRun::EnterTrueTime() {
    // The clock starts at the end of the bar the plain replay shows, or at
    // the last minute there is when that bar lies past the data.
    const CChartView& view = Active();
    // A period switch may have shown an earlier bar than trading stands
    // at: the clock does not go back.
    int clock = std::max(ReplayClock(), m_nTradeMinute);
    if (clock >= 0 && !view.Pair().Empty()) {
        const int minutes = static_cast<int>(view.Pair().Count(period::M1));
        if (minutes > 0) clock = std::min(clock, minutes - 1);
    }
    const std::int64_t time = clock >= 0 ? view.MinuteTime(clock) : -1;
    m_clock.SetHonest(true);
    m_clock.SetTime(time);
    const int per = view.Cursor().GetPeriod();
    const int from = CChartView::FilePeriod(per, {m_bListed, false, m_nDayStart, -1});
    Active().LocateClock(Clocked());
    SetCursor(Active().CursorOfClock(per, Clocked()), per);
    Active().RescaleLines(from, per, Clocked());
    Reload();
}

void CTrainingRun::LeaveTrueTime() {
    // The plain replay has no custom periods: the chart shows the longest of
    // the nine that nests in its period, still at the clock.
    if (period::IsCustom(Cursor().GetPeriod()))
        Active().ChangePeriod(period::BaseOf(Cursor().GetPeriod()), Clocked(), Marking());
    // The cursor stays on the bar that holds the clock, now shown whole.
    const int per = Cursor().GetPeriod();
    const int from = CChartView::FilePeriod(per, {m_bListed, true, m_nDayStart, m_clock.Time()});
    m_clock.SetHonest(false);
    const int minute = Active().ClockMinute();
    if (minute >= 0) SetCursor(CReplayClock::BarOf(minute, per), per);
    // Trading goes on from the clock's minute, not from the end of its bar.
    m_nTradeMinute = minute;
    Active().RescaleLines(from, per, Clocked());
    Reload();
    m_account.RefreshFloat();
}

void CTrainingRun::SetHonest(bool on) {
    if (on == m_clock.IsHonest()) return;
    if (m_views.size() > 1) {
        // Several charts stay in true time; the switch counts on one.
        m_clock.SetHonest(on);
        return;
    }
    if (on) {
        EnterTrueTime();
        m_account.RefreshFloat();
    } else {
        LeaveTrueTime();
    }
    m_account.RefreshRows();
}

// --- moving on ---

void CTrainingRun::StartReplay(bool honest) {
    m_clock.SetHonest(honest);
    m_clock.Reset();
    for (auto& view : m_views) view->SetClockMinute(-1);
    m_steps.Clear();
    m_nTradeMinute = -1;
    m_bToldHeld = false;
}

void CTrainingRun::PushStep() {
    m_steps.Push(TakeState(RunScope::kStep));
}

CTrainingRun::StepOutcome CTrainingRun::Step() {
    if (Pair().Empty()) return {StepStatus::kNoPair};
    if (IsHonest()) return StepInTrueTime();
    BackToNewest();
    CChartView& view = Active();
    const int per = view.Cursor().GetPeriod();
    const unsigned count = view.Pair().Count(per);
    // Unsigned, so that -1 + 1 = 0 passes whenever the file holds a bar.
    const unsigned next = static_cast<unsigned>(view.Cursor().GetIndex() + 1);
    BarRecord bar;
    if (!(next < count) || !view.Pair().Read(bar, static_cast<int>(next), per))
        return {StepStatus::kAtEnd};
    PushStep();
    m_account.Book().SetMarketSymbol(Symbol());
    // The minutes this step replays, over which stops and targets are watched.
    const int lastMinute = CReplayClock::LastRecordOf(static_cast<int>(next), per);
    const int firstMinute = CReplayClock::FirstRecordOf(static_cast<int>(next), per);
    const int selected = m_account.List().GetCurSel();
    view.MutableCursor().Advance();
    view.Chart().AddBar(bar);
    m_account.MarkToMarket(bar);
    const auto cursor = static_cast<std::uint32_t>(view.Cursor().GetIndex());
    view.UpdateIndicators(
        [&](CIndicate& ind) { ind.Compute(view.Pair().Folder(), Symbol(), per, cursor); });
    view.UpdateMinuteBars(Clocked());
    StepOutcome out;
    out.bStopsClosed = SettleFromTradeMinute(firstMinute, lastMinute);
    m_account.RefreshRows();
    if (selected >= 0 && selected < m_account.List().GetCount()) m_account.SelectRow(selected);
    return out;
}

CTrainingRun::JumpOutcome CTrainingRun::Jump(std::int64_t time) {
    if (Pair().Empty()) return {JumpStatus::kNoPair};
    CChartView& view = Active();
    const int per = view.Cursor().GetPeriod();
    const int cursor = view.Cursor().GetIndex();
    // Forward only: a bar already on the chart that is at or after the time
    // means the replay is there.
    if (cursor >= 0 && !view.Chart().Bars().empty() && view.Chart().HasLastBar() &&
        view.Chart().GetLastBar().time >= time)
        return {JumpStatus::kAlreadyPast};
    const int from = IsCursorBarForming() ? cursor : cursor + 1;
    const int file = FilePeriod(per);
    const int count = static_cast<int>(view.Pair().Count(file));
    int target = FindBarAtOrAfter(m_strFolder, Symbol(), file, from, time);
    const bool pastEnd = target < 0;
    // A time past the history takes the replay to its last bar.
    if (pastEnd) target = count - 1;
    if (target < from) return {JumpStatus::kAtEnd};
    PushStep();
    const int selected = m_account.List().GetCurSel();
    const std::int64_t fromTime = m_clock.Time();
    // Stops and targets are watched over every minute the jump passes.
    int firstMinute = CReplayClock::FirstRecordOf(from, per);
    int lastMinute = CReplayClock::LastRecordOf(target, per);
    if (IsHonest()) {
        BarRecord bar;
        firstMinute = view.ClockMinute() + 1;
        lastMinute = per == period::M1                     ? target
                     : view.Pair().Read(bar, target, file) ? CChartView::LastMinuteOf(bar)
                                                           : view.ClockMinute();
        m_clock.SetTime(view.MinuteTime(lastMinute));
        view.SetClockMinute(lastMinute);
    }
    view.SetCursor(target, per);
    Reload();
    for (std::size_t k = 0; k < m_views.size(); ++k)
        if (static_cast<int>(k) != m_nActive) m_views[k]->Follow(Clocked());
    JumpOutcome out;
    out.status = pastEnd ? JumpStatus::kJumpedToEnd : JumpStatus::kJumped;
    out.bStopsClosed = IsHonest() ? Settle(firstMinute, lastMinute, fromTime)
                                  : SettleFromTradeMinute(firstMinute, lastMinute);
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
    for (auto& view : m_views) view->Clear();
    m_account.Reset();
    m_notes.Clear();
    m_clock.Reset();
    m_nTradeMinute = -1;
    m_bToldHeld = false;
    // A challenge starts again with the run, from its first bar.
    if (m_challenge.State().status != ChallengeStatus::kNone) {
        const double deposit = m_account.Book().Deposit();
        m_challenge.Start(m_challenge.State().rules, deposit, deposit, -1, -1);
    }
    m_nChallengeDayEnd = -1;
    // So does a drill: its answers belonged to the run that ended.
    if (m_drill.IsOn()) {
        const DrillState before = m_drill.State();
        m_drill.SetState({});
        m_drill.Start(before.nSeed + before.nDraws + 1, before.nHorizon);
    } else {
        m_drill.SetState({});
    }
}
