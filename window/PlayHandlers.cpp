// The replay group's play handlers: honest replay, step back, auto-play,
// the jumps to a date or a distance, the read-out and the trainer toolbar.
// The run does the replay's work; this file wires it to the window.
#include "chart/ReadOut.h"
#include "data/BarTime.h"
#include "data/Period.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trainer/ChartOverlay.h"
#include "trainer/TrainerCommands.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

void CReplayControl::InitTrainer() {
    // StartReplay must come before EnsureTrueTimeBars, because that call reads the mode just set.
    // Both the honest replay and auto-pause are on by default.
    m_run.StartReplay(m_core.m_pSettings->GetBool(ts::kSection, ts::kHonestReplay, true));
    // A pair imported before, or another day start: its true-time files.
    m_core.EnsureTrueTimeBars(m_run.IsHonest());
    // Auto-play always starts paused. The speed comes from the settings, or kDefaultSpeed when
    // none is stored.
    m_core.m_trainer.m_play.SetPlaying(false);
    m_core.m_trainer.m_bAutoPause = m_core.m_pSettings->GetBool(ts::kSection, ts::kAutoPause, true);
    m_core.m_trainer.m_play.SetSpeed(
        m_core.m_pSettings->GetInt(ts::kSection, ts::kPlaySpeed, CAutoPlay::kDefaultSpeed));
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CReplayControl::OnHonestReplay() {
    // Several charts are in true time: the button waits for one.
    if (m_run.ChartCount() == 1) SetHonestReplay(!m_run.IsHonest(), true);
}

void CReplayControl::SetHonestReplay(bool on, bool remember) {
    // The setting is saved before any of the early returns. It is kept even when the mode is
    // already `on`, or when the true-time files cannot be built and the mode stays off.
    if (remember) {
        m_core.m_pSettings->SetBool(ts::kSection, ts::kHonestReplay, on);
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    // With several charts only the switch is kept, for when one is left.
    if (m_run.ChartCount() > 1) {
        m_run.SetHonest(on);
        m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kToolbar);
        return;
    }
    if (on == m_run.IsHonest()) return;
    // The true-time files first: the cursor is found in them.
    if (on && !m_core.EnsureTrueTimeBars(true)) return;
    m_run.SetHonest(on);
    // The mode changes what the run has replayed, so the statistics and the order list are
    // refreshed along with the buttons.
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kToolbar | CWindowPort::kStatistics |
                        CWindowPort::kOrderList);
    m_core.RedrawChart();
}

// --- step back ---

bool CReplayControl::OnStepBack() {
    // Auto-play stops even when there is no step to undo.
    m_core.StopPlay();
    if (!m_run.StepBack()) return false;
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve | CWindowPort::kToolbar | CWindowPort::kTrainer);
    m_core.RedrawChart();
    return true;
}

// --- auto-play ---

void CReplayControl::OnPlay() {
    // Acts as a toggle: a second press pauses. A run with no symbol gets the no-symbol message and
    // never starts playing.
    if (m_core.m_trainer.m_play.IsPlaying()) return m_core.StopPlay();
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    m_core.m_trainer.m_play.SetPlaying(true);
    m_port.SetPlayTimer(m_core.m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CReplayControl::OnPlayTimer() {
    // A tick that arrives after StopPlay finds play off and is ignored.
    if (!m_core.m_trainer.m_play.IsPlaying()) return;
    // Each tick steps without messages. Any result other than a step ends play, and only then is
    // the single message shown.
    const StepResult result = NextBar(false);
    if (result == StepResult::kStepped) return;
    // Stopped first, so that the one message does not meet further ticks.
    m_core.StopPlay();
    ReportStep(result);
}

void CReplayControl::OnPlayFaster() {
    m_core.m_trainer.m_play.Faster();
    // Each press stores and saves the speed. The timer is re-armed only while playing; a paused
    // player reads the new interval at its next OnPlay.
    m_core.m_pSettings->SetInt(ts::kSection, ts::kPlaySpeed, m_core.m_trainer.m_play.GetSpeed());
    m_core.m_pSettings->Save();
    if (m_core.m_trainer.m_play.IsPlaying())
        m_port.SetPlayTimer(m_core.m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

void CReplayControl::OnPlaySlower() {
    m_core.m_trainer.m_play.Slower();
    m_core.m_pSettings->SetInt(ts::kSection, ts::kPlaySpeed, m_core.m_trainer.m_play.GetSpeed());
    m_core.m_pSettings->Save();
    if (m_core.m_trainer.m_play.IsPlaying())
        m_port.SetPlayTimer(m_core.m_trainer.m_play.IntervalMs());
    m_port.StateChanged(CWindowPort::kTrainer);
}

// --- jump to a date ---

void CReplayControl::OnGotoDate() {
    // Play is stopped before any dialog opens.
    m_core.StopPlay();
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    // A blind run shows no date here either: the trainee says how far.
    if (IsBlind()) {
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
    // If the chart has no last bar, the first record of the cursor period's file is read instead.
    // If both fail, the dialog starts empty.
    if (!m_run.Chart().Bars().empty() && m_run.Chart().HasLastBar())
        initial = FormatBarTime(m_run.Chart().GetLastBar().time);
    else if (m_run.Pair().Read(first, 0, m_run.FilePeriod(m_run.Cursor().GetPeriod())))
        initial = FormatBarTime(first.time);
    if (const std::optional<std::int64_t> time = AskTime(initial)) GotoTime(*time);
}

std::optional<std::int64_t> CReplayControl::AskTime(const std::string& initial) {
    const std::optional<std::string> answer = m_port.AskDateTime(initial);
    if (!answer) return std::nullopt;
    // The answer is split at its first space into a date part and a time part. An answer with no
    // space gets the format message, just like one ParseBarTime rejects.
    const auto space = answer->find(' ');
    std::int64_t time = 0;
    if (space == std::string::npos ||
        !ParseBarTime(answer->substr(0, space), answer->substr(space + 1), &time)) {
        m_port.MessageBox(Tr("CTarvelloWindow", "日期格式应为 YYYY-MM-DD HH:MM"));
        return std::nullopt;
    }
    return time;
}

bool CReplayControl::GotoTime(std::int64_t time) {
    using Status = CTrainingRun::JumpStatus;
    // The marks are taken before the jump, so ShowMove can report what the market did to the
    // orders during it.
    const AccountMarks before = MarkAccount(m_run.Account());
    const CTrainingRun::JumpOutcome outcome = m_run.Jump(time);
    switch (outcome.status) {
        case Status::kNoPair:
            ReportStep(StepResult::kNoSymbol);
            return false;
        case Status::kAlreadyPast:
            m_port.MessageBox(Tr("CTarvelloWindow", "该时间已经回放过了!"));
            return false;
        // kAtEnd means nothing moved. The run is still recorded as finished, its blind mode is
        // lifted, and the chart is redrawn.
        case Status::kAtEnd:
            ReportStep(StepResult::kAtEnd);
            // The run has ended: into the record, and its dates may be seen.
            m_window.Skill().EndRun(RunEnd::kFinished);
            if (IsBlind()) SetBlind(false);
            m_core.RedrawChart();
            return false;
        default:
            break;
    }
    // Every other status moved the run and is shown. kJumpedToEnd is shown first and then ends the
    // run, as kAtEnd does.
    ShowMove(outcome.bStopsClosed, before);
    if (outcome.status == Status::kJumpedToEnd) {
        ReportStep(StepResult::kAtEnd);
        m_window.Skill().EndRun(RunEnd::kFinished);
        if (IsBlind()) SetBlind(false);
    }
    return true;
}

bool CReplayControl::GotoAhead(int count, CTrainingRun::JumpUnit unit) {
    // Checks the symbol before TimeAhead is asked for a time.
    if (m_run.Symbol().empty()) {
        ReportStep(StepResult::kNoSymbol);
        return false;
    }
    return GotoTime(m_run.TimeAhead(count, unit));
}

// --- where am I ---

std::string CReplayControl::GetReadoutText() const {
    const CKbar& chart = m_run.Chart();
    // Returns an empty string when there are no bars or no last bar.
    if (chart.Bars().empty() || !chart.HasLastBar()) return "";
    // The current bar, also while the chart is scrolled back.
    std::string text = FormatBarReadout(m_run.Cursor().GetPeriod(), chart.GetLastBar(), IsBlind(),
                                        chart.PricePoint());
    // Adds the clock minute when the run has one, shown in the display zone through ShownTime.
    if (const std::optional<BarRecord> minute = m_run.ClockMinute())
        text += FormatReadoutMinute(m_core.ShownTime(minute->time));
    return text;
}

// --- the trainer's toolbar ---

bool CReplayControl::OnTrainerCommand(int id) {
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
            m_window.Charts().OnCrosshair();
            return true;
        case ID_TRAINER_LAYOUT:
            // One, two, four, and round again.
            m_window.Charts().SetChartLayout(m_run.ChartCount() == 1   ? 2
                                             : m_run.ChartCount() == 2 ? 4
                                                                       : 1,
                                             true);
            return true;
        case ID_TRAINER_MAGNET:
            // Toggles the magnet and remembers it in the settings.
            m_window.Charts().SetMagnet(!m_window.Charts().IsMagnet(), true);
            return true;
        default:
            return false;
    }
}

std::optional<CommandState> CReplayControl::GetTrainerCommandState(int id) const {
    CommandState state;
    switch (id) {
        case ID_TRAINER_HONEST:
            state.checked = m_run.IsHonest();
            state.enabled = m_run.ChartCount() == 1;
            break;
        case ID_TRAINER_BACK:
            // Step back is enabled only while the run has recorded steps.
            state.enabled = !m_run.Steps().Empty();
            break;
        case ID_TRAINER_PLAY:
            state.checked = m_core.m_trainer.m_play.IsPlaying();
            break;
        case ID_TRAINER_SLOWER:
            // Slower is disabled at kMinSpeed and faster at kMaxSpeed, so neither key can push the
            // speed out of range.
            state.enabled = m_core.m_trainer.m_play.GetSpeed() > CAutoPlay::kMinSpeed;
            break;
        case ID_TRAINER_FASTER:
            state.enabled = m_core.m_trainer.m_play.GetSpeed() < CAutoPlay::kMaxSpeed;
            break;
        case ID_TRAINER_GOTO:
            // The goto button keeps CommandState's defaults.
            break;
        case ID_TRAINER_CROSSHAIR:
            state.checked = m_core.m_trainer.m_bCrosshair;
            break;
        case ID_TRAINER_MAGNET:
            state.checked = m_window.Charts().IsMagnet();
            break;
        default:
            // Returning nullopt says the id is not one of the trainer's buttons.
            return std::nullopt;
    }
    return state;
}

void CReplayControl::Init() {
    // The day start before the replay mode: turning the honest replay on
    // builds the true-time files of that day start.
    InitTrueTime();
    InitTrainer();
}

void CReplayControl::SetAutoPause(bool on, bool remember) {
    // The flag takes effect before the save, so it applies even when the settings cannot be
    // written.
    m_core.m_trainer.m_bAutoPause = on;
    if (remember) {
        m_core.m_pSettings->SetBool(ts::kSection, ts::kAutoPause, on);
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    m_port.StateChanged(CWindowPort::kTrainer);
}
