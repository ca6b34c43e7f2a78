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

void CTarvelloWindow::InitTrueTime() {
    const int ds = ParseDayStart(m_pSettings->GetString(ts::kSection, ts::kDayStart, "00:00"));
    m_run.SetDayStart(ds < 0 ? 0 : ds);
    const auto zone = CZone::Parse(m_pSettings->GetString(ts::kSection, ts::kDisplayZone, "UTC"));
    ::SetDisplayZone(zone ? *zone : CZone::Utc());
    EnsureTrueTimeBars(m_run.IsHonest());
}

void CTarvelloWindow::SetDayStart(int id, bool remember) {
    if (remember) {
        m_pSettings->SetString(ts::kSection, ts::kDayStart, FormatDayStart(id));
        std::string error;
        if (!m_pSettings->Save(&error)) DebugLog("trainer: settings not saved: " + error + "\n");
    }
    // The files of the new day start first, then the chart from them.
    m_run.SetDayStart(id);
    EnsureChartsTrueTimeBars(m_run.IsHonest());
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kStatistics);
    RedrawChart();
}

void CTarvelloWindow::SetDisplayZone(const CZone& zone, bool remember) {
    if (remember) {
        m_pSettings->SetString(ts::kSection, ts::kDisplayZone, zone.Name());
        std::string error;
        if (!m_pSettings->Save(&error)) DebugLog("trainer: settings not saved: " + error + "\n");
    }
    ::SetDisplayZone(zone);
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kOrderList | CWindowPort::kChart);
    RedrawChart();
}

bool CTarvelloWindow::EnsureTrueTimeBars(bool forHonest, const std::string& symbol, int per) {
    if (!forHonest || symbol.empty()) return true;
    const std::string folder = HistoryFolder();
    const int dayStart = m_run.DayStart();
    // The custom periods the pair is shown in, or is about to be.
    std::set<int> custom;
    if (period::IsCustom(per)) custom.insert(per);
    for (int k = 0; k < m_run.ChartCount(); ++k)
        if (const int shown = m_run.View(k).Cursor().GetPeriod();
            m_run.View(k).Symbol() == symbol && period::IsCustom(shown))
            custom.insert(shown);
    std::erase_if(custom, [&](int p) { return HasCustomPeriodBars(folder, symbol, p, dayStart); });
    const bool hasSet = HasClockBars(folder, symbol, dayStart);
    if (hasSet && custom.empty()) return true;
    // A pair imported before, or another day start: built now from its
    // minutes, with the progress line; a custom period's file the first
    // time the pair is shown in it, from the bars of the set.
    const auto progress = [this](const std::string& text) {
        m_strProgress = text;
        m_port.StateChanged(CWindowPort::kProgress);
        m_port.RepaintNow();
    };
    ImportResult built;
    built.status = ImportResult::Status::kOk;
    if (!hasSet) built = BuildClockBars(folder, symbol, dayStart, progress);
    for (int p : custom)
        if (built.status == ImportResult::Status::kOk)
            built = BuildCustomPeriodBars(folder, symbol, p, dayStart, progress);
    m_strProgress.clear();
    m_port.StateChanged(CWindowPort::kProgress);
    if (built.status != ImportResult::Status::kOk) {
        if (!built.message.empty()) m_port.MessageBox(built.message);
        return false;
    }
    for (int k = 0; k < m_run.ChartCount(); ++k)
        if (m_run.View(k).Symbol() == symbol) {
            m_run.FilesChanged();
            break;
        }
    return true;
}

void CTarvelloWindow::ReportPairAtClock(CTrainingRun::PairStatus status) {
    // A pair that begins later says so on its chart (UpdateEmptyNotes).
    if (status == CTrainingRun::PairStatus::kEnded) ReportStep(StepResult::kAtEnd);
}

// --- a run started where the trainee wants ---

bool CTarvelloWindow::StartAt(std::int64_t time) {
    if (m_run.Symbol().empty()) {
        ReportStep(StepResult::kNoSymbol);
        return false;
    }
    // A new run: the one it replaces is kept among the saved ones.
    SaveLastRun();
    StopPlay();
    m_mouse.nCurLine = -1;
    m_mouse.nCurIndicator = -1;
    if (!m_run.StartAt(time)) {
        m_port.MessageBox(FormatString(Tr("CTarvelloWindow", "%s 在 %s 之前没有历史数据").c_str(),
                                       m_run.Symbol().c_str(), ShownTime(time).c_str()));
        return false;
    }
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve | CWindowPort::kToolbar | CWindowPort::kTrainer);
    RedrawChart();
    return true;
}

bool CTarvelloWindow::StartRandom(unsigned seed) {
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
    return StartAt(time);
}

void CTarvelloWindow::OnStartAtDate() {
    if (m_run.Symbol().empty()) return ReportStep(StepResult::kNoSymbol);
    const std::int64_t first = m_run.FirstMinuteTime();
    if (const std::optional<std::int64_t> time =
            AskTime(FormatBarTime(static_cast<std::int32_t>(first < 0 ? 0 : first))))
        StartAt(*time);
}

void CTarvelloWindow::OnStartRandom() {
    StartRandom(std::random_device{}());
}

// --- blind mode ---

void CTarvelloWindow::SetBlind(bool on) {
    m_run.SetBlind(on);
    m_port.StateChanged(CWindowPort::kTrainer | CWindowPort::kOrderList | CWindowPort::kDesk);
    RedrawChart();
}

std::string CTarvelloWindow::ShownTime(std::int64_t time) const {
    return ShownBarTime(static_cast<std::int32_t>(time), IsBlind());
}
