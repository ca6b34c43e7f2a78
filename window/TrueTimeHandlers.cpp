// The honest replay in true time, as the window offers it: the day start of
// the daily bars, the true-time files built on first use, another pair shown
// at the same time, a run started at a date, and the blind mode.
#include <random>
#include <set>

#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/CustomPeriodBars.h"
#include "data/DayStart.h"
#include "data/Period.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trainer/Trainer.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

void CReplayControl::InitTrueTime() {
    const int ds =
        ParseDayStart(m_core.m_pSettings->GetString(ts::kSection, ts::kDayStart, "00:00"));
    m_run.SetDayStart(ds < 0 ? 0 : ds);
    const auto zone =
        CZone::Parse(m_core.m_pSettings->GetString(ts::kSection, ts::kDisplayZone, "UTC"));
    ::SetDisplayZone(zone ? *zone : CZone::Utc());
    m_core.EnsureTrueTimeBars(m_run.IsHonest());
}

void CReplayControl::SetDayStart(int id, bool remember) {
    if (remember) {
        m_core.m_pSettings->SetString(ts::kSection, ts::kDayStart, FormatDayStart(id));
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    // The files of the new day start first, then the chart from them.
    m_run.SetDayStart(id);
    m_core.EnsureChartsTrueTimeBars(m_run.IsHonest());
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kStatistics);
    m_core.RedrawChart();
}

void CReplayControl::SetDisplayZone(const CZone& zone, bool remember) {
    if (remember) {
        m_core.m_pSettings->SetString(ts::kSection, ts::kDisplayZone, zone.Name());
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    ::SetDisplayZone(zone);
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kOrderList | CWindowPort::kChart);
    m_core.RedrawChart();
}

void CReplayControl::ReportPairAtClock(CTrainingRun::PairStatus status) {
    // A pair that begins later says so on its chart (UpdateEmptyNotes).
    if (status == CTrainingRun::PairStatus::kEnded) ReportStep(StepResult::kAtEnd);
}

// --- a run started where the trainee wants ---

bool CReplayControl::StartAt(std::int64_t time) {
    if (m_run.Symbol().empty()) {
        ReportStep(StepResult::kNoSymbol);
        return false;
    }
    // A new run: the one it replaces is kept among the saved ones, and in
    // the record.
    m_window.Skill().EndRun(RunEnd::kClosed);
    m_window.Files().SaveLastRun();
    m_core.StopPlay();
    m_core.m_mouse.nCurLine = -1;
    m_core.m_mouse.nCurIndicator = -1;
    if (!m_run.StartAt(time)) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "%s 在 %s 之前没有历史数据").c_str(),
                                       m_run.Symbol().c_str(), m_core.ShownTime(time).c_str()));
        return false;
    }
    m_window.Skill().BeginRun(m_bStartingRandom);
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve | CWindowPort::kToolbar | CWindowPort::kTrainer);
    m_core.RedrawChart();
    return true;
}

bool CReplayControl::StartRandom(unsigned seed) {
    if (m_run.Symbol().empty()) {
        ReportStep(StepResult::kNoSymbol);
        return false;
    }
    const std::int64_t time = m_run.RandomStart(seed);
    if (time < 0) {
        m_port.MessageBox(
            Tr("CTarvelloWindow",
               "历史数据太短：随机开始需要当前周期300根K线之前的历史和之后一个月的数据。"));
        return false;
    }
    m_bStartingRandom = true;
    const bool started = StartAt(time);
    m_bStartingRandom = false;
    return started;
}

void CReplayControl::OnStartAtDate() {
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    const std::int64_t first = m_run.FirstMinuteTime();
    if (const std::optional<std::int64_t> time =
            AskTime(FormatBarTime(static_cast<std::int32_t>(first < 0 ? 0 : first))))
        StartAt(*time);
}

void CReplayControl::OnStartRandom() {
    StartRandom(std::random_device{}());
}

// --- blind mode ---

void CReplayControl::SetBlind(bool on) {
    m_run.SetBlind(on);
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kOrderList | CWindowPort::kDesk);
    m_core.RedrawChart();
}
