// The trainer's handlers of the main window: honest replay, step back,
// auto-play, the jump to a date, the crosshair and the read-out. The run
// does the replay's work; this file wires it to the window.
#include "data/BarTime.h"
#include "data/Period.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trainer/ChartOverlay.h"
#include "trainer/ReadOut.h"
#include "trainer/TrainerCommands.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

void CTarvelloWindow::InitTrainer() {
    // The honest setting defaults to on when it was never saved. The files are ensured after the
    // run has taken the setting, and for the run's current pair.
    m_run.StartReplay(m_pSettings->GetBool(ts::kSection, ts::kHonestReplay, true));
    // A pair imported before, or another day start: its true-time files.
    EnsureTrueTimeBars(m_run.IsHonest());
    // Play always starts paused. Only the speed is restored, defaulting to kDefaultSpeed.
    m_trainer.m_play.SetPlaying(false);
    m_trainer.m_play.SetSpeed(
        m_pSettings->GetInt(ts::kSection, ts::kPlaySpeed, CAutoPlay::kDefaultSpeed));
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CTarvelloWindow::OnHonestReplay() {
    // Several charts are in true time: the button waits for one.
    if (m_run.ChartCount() == 1) SetHonestReplay(!m_run.IsHonest(), true);
}

void CTarvelloWindow::SetHonestReplay(bool on, bool remember) {
    // The choice is saved before any early return below. It is kept even when the run is left
    // unchanged, or when the true-time files cannot be built.
    if (remember) {
        m_pSettings->SetBool(ts::kSection, ts::kHonestReplay, on);
        std::string error;
        if (!m_pSettings->Save(&error)) DebugLog("trainer: settings not saved: " + error + "\n");
    }
    // With several charts only the switch is kept, for when one is left.
    if (m_run.ChartCount() > 1) {
        // With several charts the run only stores the flag. Statistics, the order list and the
        // chart are not refreshed here.
        m_run.SetHonest(on);
        m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kToolbar);
        return;
    }
    if (on == m_run.IsHonest()) return;
    // The true-time files first: the cursor is found in them.
    if (on && !EnsureTrueTimeBars(true)) return;
    m_run.SetHonest(on);
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kToolbar | CWindowPort::kStatistics |
                        CWindowPort::kOrderList);
    RedrawChart();
}

// --- step back ---

bool CTarvelloWindow::OnStepBack() {
    // Auto-play stops even when there is no step to undo. On false, nothing is refreshed.
    StopPlay();
    if (!m_run.StepBack()) return false;
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve | CWindowPort::kToolbar | CWindowPort::kTrainer);
    RedrawChart();
    return true;
}

// --- auto-play ---

void CTarvelloWindow::OnPlay() {
    if (m_trainer.m_play.IsPlaying()) return StopPlay();
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    m_trainer.m_play.SetPlaying(true);
    // The timer runs at the interval of the current speed. StopPlay sets it to 0.
    m_port.SetPlayTimer(m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CTarvelloWindow::StopPlay() {
    if (!m_trainer.m_play.IsPlaying()) return;
    m_trainer.m_play.SetPlaying(false);
    m_port.SetPlayTimer(0);
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CTarvelloWindow::OnPlayTimer() {
    // A tick that arrives after play stopped is ignored.
    if (!m_trainer.m_play.IsPlaying()) return;
    const StepResult result = NextBar(false);
    if (result == StepResult::kStepped) return;
    // Stopped first, so that the one message does not meet further ticks.
    StopPlay();
    ReportStep(result);
}

void CTarvelloWindow::OnPlayFaster() {
    m_trainer.m_play.Faster();
    // Each speed change is saved at once. A running timer gets the new interval, while a paused
    // one stays off.
    m_pSettings->SetInt(ts::kSection, ts::kPlaySpeed, m_trainer.m_play.GetSpeed());
    m_pSettings->Save();
    if (m_trainer.m_play.IsPlaying()) m_port.SetPlayTimer(m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CTarvelloWindow::OnPlaySlower() {
    // The mirror of OnPlayFaster. The toolbar disables it once the speed reaches kMinSpeed.
    m_trainer.m_play.Slower();
    m_pSettings->SetInt(ts::kSection, ts::kPlaySpeed, m_trainer.m_play.GetSpeed());
    m_pSettings->Save();
    if (m_trainer.m_play.IsPlaying()) m_port.SetPlayTimer(m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

// --- jump to a date ---

void CTarvelloWindow::OnGotoDate() {
    StopPlay();
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    // A blind run shows no date here either: the trainee says how far.
    if (IsBlind()) {
        // The period's name lets the dialog count in bars of the cursor's period. A cancelled
        // dialog leaves the run where it is.
        const std::string per = period::Name(m_run.Cursor().GetPeriod());
        if (const std::optional<CWindowPort::Distance> d = m_port.AskDistance(per))
            GotoAhead(d->nCount, d->unit == CWindowPort::Distance::kDays
                                     ? CTrainingRun::JumpUnit::kDays
                                     : CTrainingRun::JumpUnit::kBars);
        return;
    }
    // The current bar's time, or before the first step the history's first.
    BarRecord first;
    std::string initial;
    // The dialog opens at the last bar shown. Before the first step it opens at the first bar of
    // the pair's file for the cursor's period, and it opens empty when neither exists.
    if (!m_run.Chart().Bars().empty())
        initial = FormatBarTime(m_run.Chart().Bars().back().time);
    else if (m_run.Pair().Read(first, 0, m_run.FilePeriod(m_run.Cursor().GetPeriod())))
        initial = FormatBarTime(first.time);
    if (const std::optional<std::int64_t> time = AskTime(initial)) GotoTime(*time);
}

std::optional<std::int64_t> CTarvelloWindow::AskTime(const std::string& initial) {
    const std::optional<std::string> answer = m_port.AskDateTime(initial);
    // A cancelled dialog returns nothing, without a message.
    if (!answer) return std::nullopt;
    // The answer is split at its first space, so "2020-03-05 14:30" gives "2020-03-05" and
    // "14:30". An answer with no space is rejected like one that fails to parse.
    const auto space = answer->find(' ');
    std::int64_t time = 0;
    if (space == std::string::npos ||
        !ParseBarTime(answer->substr(0, space), answer->substr(space + 1), &time)) {
        m_port.MessageBox(Tr("CTarvelloWindow", "日期格式应为 YYYY-MM-DD HH:MM"));
        return std::nullopt;
    }
    return time;
}

bool CTarvelloWindow::GotoTime(std::int64_t time) {
    using Status = CTrainingRun::JumpStatus;
    const CTrainingRun::JumpOutcome outcome = m_run.Jump(time);
    // Each failing status returns false after its own message. Every other status counts as a move
    // and is shown.
    switch (outcome.status) {
        case Status::kNoPair:
            ReportStep(StepResult::kNoSymbol);
            return false;
        case Status::kAlreadyPast:
            m_port.MessageBox(Tr("CTarvelloWindow", "该时间已经回放过了!"));
            return false;
        case Status::kAtEnd:
            ReportStep(StepResult::kAtEnd);
            // The run has ended: its dates may be seen.
            if (IsBlind()) SetBlind(false);
            RedrawChart();
            return false;
        default:
            break;
    }
    // ShowMove is told whether stops or targets closed trades during the jump. A jump past the
    // data's end is shown first, then reported as the end, and the blind mask is lifted.
    ShowMove(outcome.bStopsClosed);
    if (outcome.status == Status::kJumpedToEnd) {
        ReportStep(StepResult::kAtEnd);
        if (IsBlind()) SetBlind(false);
    }
    return true;
}

bool CTarvelloWindow::GotoAhead(int count, CTrainingRun::JumpUnit unit) {
    if (m_run.Symbol().empty()) {
        ReportStep(StepResult::kNoSymbol);
        return false;
    }
    // The target time is reckoned by the run, `count` units past the current bar. It then goes
    // through all of GotoTime's checks.
    return GotoTime(m_run.TimeAhead(count, unit));
}

// --- where am I ---

std::string CTarvelloWindow::GetReadoutText() const {
    const CKbar& chart = m_run.Chart();
    // Before the first bar there is no read-out.
    if (chart.Bars().empty()) return "";
    std::string text = FormatBarReadout(m_run.Cursor().GetPeriod(), chart.Bars().back(), IsBlind(),
                                        chart.PricePoint());
    // When the run has a clock minute, its time is appended through ShownTime, so the blind mode
    // hides it.
    if (const std::optional<BarRecord> minute = m_run.ClockMinute())
        text += FormatReadoutMinute(ShownTime(minute->time));
    return text;
}

void CTarvelloWindow::OnCrosshair() {
    m_trainer.m_bCrosshair = !m_trainer.m_bCrosshair;
    m_port.StateChanged(CWindowPort::kTrainer);
    RedrawChart();
}

void CTarvelloWindow::OnMouseLeave() {
    // Once the pointer leaves, the overlay draws no crosshair, and a redraw is needed only if one
    // was showing.
    m_trainer.m_bMouseIn = false;
    if (m_trainer.m_bCrosshair) RedrawChart();
}

void CTarvelloWindow::OnMouseWheel(int delta, int x, int y) {
    const Rect& chart = m_layout.rcChart;
    // The right and bottom edges lie outside the chart. The wheel's sign alone chooses zoom in or
    // zoom out, so a delta of 120 and one of 360 both zoom once.
    if (delta == 0 || x < chart.left || x >= chart.right || y < chart.top || y >= chart.bottom)
        return;
    if (delta > 0)
        OnZoomIn();
    else
        OnZoomOut();
    m_port.StateChanged(CWindowPort::kToolbar);
}

void CTarvelloWindow::PaintTrainerOverlay(Canvas& client) {
    if (!m_trainer.m_bCrosshair) return;
    const int x = m_trainer.m_nMouseX, y = m_trainer.m_nMouseY;
    // The chart under the pointer has the crosshair; the others a line at
    // the time under it, with their bar there.
    const int under = m_trainer.m_bMouseIn ? ChartAt(x, y) : -1;
    const std::int64_t time =
        under >= 0 ? CChartOverlay::TimeAt(m_run.View(under).Chart(), x, y) : -1;
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        CChartView& view = m_run.View(k);
        const int per = view.Cursor().GetPeriod();
        // Every chart gets its time axis. The day start is passed only in honest replay, and -1
        // otherwise.
        CChartOverlay::PaintTimeAxis(client, view.Chart(), per, IsBlind(),
                                     m_run.IsHonest() ? m_run.DayStart() : -1);
        if (k == under)
            CChartOverlay::PaintCrosshair(client, view.Chart(), per, x, y, IsBlind());
        else if (time >= 0)
            CChartOverlay::PaintTimeLine(client, view.Chart(), per, time, IsBlind());
    }
}

// --- the trainer's toolbar ---

bool CTarvelloWindow::OnTrainerCommand(int id) {
    switch (id) {
        case ID_TRAINER_HONEST:
            OnHonestReplay();
            return true;
        case ID_TRAINER_BACK:
            OnStepBack();
            return true;
        case ID_TRAINER_PLAY:
            OnPlay();
            return true;
        case ID_TRAINER_SLOWER:
            OnPlaySlower();
            return true;
        case ID_TRAINER_FASTER:
            OnPlayFaster();
            return true;
        case ID_TRAINER_GOTO:
            OnGotoDate();
            return true;
        case ID_TRAINER_CROSSHAIR:
            OnCrosshair();
            return true;
        case ID_TRAINER_LAYOUT:
            // One, two, four, and round again.
            SetChartLayout(m_run.ChartCount() == 1 ? 2 : m_run.ChartCount() == 2 ? 4 : 1, true);
            return true;
        default:
            return false;
    }
}

std::optional<CTarvelloWindow::CommandState> CTarvelloWindow::GetTrainerCommandState(int id) const {
    CommandState state;
    // Returning nullopt marks an id that is not a trainer command. Where a case sets neither
    // field, as for GOTO, both keep their default values.
    switch (id) {
        case ID_TRAINER_HONEST:
            state.checked = m_run.IsHonest();
            state.enabled = m_run.ChartCount() == 1;
            break;
        case ID_TRAINER_BACK:
            // Stepping back is enabled only while there are recorded steps to undo.
            state.enabled = !m_run.Steps().Empty();
            break;
        case ID_TRAINER_PLAY:
            state.checked = m_trainer.m_play.IsPlaying();
            break;
        case ID_TRAINER_SLOWER:
            state.enabled = m_trainer.m_play.GetSpeed() > CAutoPlay::kMinSpeed;
            break;
        case ID_TRAINER_FASTER:
            state.enabled = m_trainer.m_play.GetSpeed() < CAutoPlay::kMaxSpeed;
            break;
        case ID_TRAINER_GOTO:
            break;
        case ID_TRAINER_CROSSHAIR:
            state.checked = m_trainer.m_bCrosshair;
            break;
        default:
            return std::nullopt;
    }
    return state;
}
