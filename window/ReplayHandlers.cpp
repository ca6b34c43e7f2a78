// The replay's handlers of the main window: the next bar, the pair, the
// period, the zoom and the chart type. The run does the work; this file
// turns what came of it into the window's messages and repaints.
#include <cstdlib>
#include <optional>
#include <string>

#include "chart/types/ChartTypeTable.h"
#include "data/HistoryFile.h"
#include "data/Period.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Settings.h"
#include "platform/Translate.h"
#include "trainer/Trainer.h"
#include "window/TarvelloWindow.h"

void CReplayControl::OnNextBar() {
    NextBar(true);
}

bool CReplayControl::StepNextBar() {
    return NextBar(true) == StepResult::kStepped;
}

CReplayControl::StepResult CReplayControl::NextBar(bool report) {
    using Status = CTrainingRun::StepStatus;
    const AccountMarks before = MarkAccount(m_run.Account());
    const CTrainingRun::StepOutcome outcome = m_run.Step();
    if (outcome.status == Status::kNoPair) {
        if (report) ReportStep(StepResult::kNoSymbol);
        return StepResult::kNoSymbol;
    }
    if (outcome.status == Status::kAtEnd) {
        // A file that cannot be read is no end of the history: it is named.
        if (report && !ReportPeriodFile(m_run.Symbol(), m_run.Cursor().GetPeriod()))
            ReportStep(StepResult::kAtEnd);
        // The run has ended: into the record, and its dates may be seen.
        m_window.Skill().EndRun(RunEnd::kFinished);
        if (IsBlind()) SetBlind(false);
        m_core.RedrawChart();
        return StepResult::kAtEnd;
    }
    ShowMove(outcome.bStopsClosed, before);
    return StepResult::kStepped;
}

void CReplayControl::ShowMove(bool stopsClosed, const AccountMarks& before) {
    if (stopsClosed) m_port.StateChanged(CWindowPort::kBalanceCurve);
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList);
    m_core.RedrawChart();
    const std::vector<MoveEvent> events = EventsSince(m_run.Account(), before);
    if (!events.empty()) m_port.EventsHappened(events, m_run.IsBlind());
    // A challenge's outcome after what brought it; the drill's question.
    m_window.Skill().Judge();
    m_window.Skill().DrillAfterMove();
    if (events.empty()) return;
    // Auto-play waits where the market acted, so that the trainee sees it.
    if (m_core.m_trainer.m_bAutoPause) m_core.StopPlay();
}

void CReplayControl::ReportStep(StepResult result) {
    if (result == StepResult::kNoSymbol)
        m_port.MessageBox(Tr("CTarvelloWindow", "请选择货币或者载入货币历史数据！"));
    if (result == StepResult::kAtEnd) m_port.MessageBox(Tr("CTarvelloWindow", "已经到结尾!"));
}

bool CReplayControl::ReportPeriodFile(const std::string& symbol, int period) {
    if (symbol.empty()) return false;
    // The file the replay reads the period from; in true time that is built
    // from the minutes, whose fault is then the one to name.
    const int file = m_run.FilePeriod(period);
    std::string message;
    if (period::IsClock(file))
        message = PeriodFileFaultMessage(m_core.HistoryFolder(), symbol, period::M1);
    if (message.empty()) message = PeriodFileFaultMessage(m_core.HistoryFolder(), symbol, file);
    if (!message.empty()) m_port.MessageBox(message);
    return !message.empty();
}

void CReplayControl::ReportPeriodFiles() {
    // The shown period, and the minutes that stops and the clock go by.
    const int per = m_run.Cursor().GetPeriod();
    if (!ReportPeriodFile(m_run.Symbol(), per) && per != 0) ReportPeriodFile(m_run.Symbol(), 0);
}

void CReplayControl::ReloadChart() {
    m_run.Reload();
}

void CReplayControl::OnSelchangeCurrency(int index) {
    m_core.m_comboCurrency.SetCurSel(index);
    // Also when the pair is chosen for the trainee (after an import): the
    // box shows the pair that trades.
    m_port.StateChanged(CWindowPort::kCurrencyList);
    m_core.EnsureTrueTimeBars(m_run.IsHonest(), m_core.GetSelectedSymbol(),
                              m_run.Cursor().GetPeriod());
    const CTrainingRun::PairStatus status =
        m_run.ChangePair(m_core.GetSelectedSymbol(), m_core.m_comboCurrency.GetCount() > 0);
    m_core.RedrawChart();
    ReportPeriodFiles();
    ReportPairAtClock(status);
}

void CReplayControl::OnPeriod(int per) {
    if (!period::IsValid(per)) return;
    if (period::IsCustom(per)) {
        // Bars on the clock have no counted file: the plain replay has none.
        if (!m_run.IsHonest()) {
            m_port.MessageBox(FormatString(
                Tr("CTarvelloWindow", "%s周期只在诚实回放（真实时间）中使用，请先打开诚实回放。")
                    .c_str(),
                period::Name(per)));
            return;
        }
        // Its file the first time the pair is shown in it.
        if (!m_core.EnsureTrueTimeBars(true, m_run.Symbol(), per)) return;
    }
    const bool tell = m_run.ChangePeriod(per);
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList);
    m_core.RedrawChart();
    if (ReportPeriodFile(m_run.Symbol(), per) || !tell) return;
    // Once a run: the chart went back, trading did not.
    m_port.MessageBox(FormatString(Tr("CTarvelloWindow",
                                      "经典回放：换周期后图表显示的K线早于交易已到的 %s。"
                                      "平仓、止损和止盈仍在这一分钟及以后进行，不回到过去。")
                                       .c_str(),
                                   m_core.ShownTime(m_run.TradeMinuteTime()).c_str()));
}

void CReplayControl::OnZoomIn() {
    m_run.SetVisibleBars(CChartView::ZoomStepIn(m_run.VisibleBars()));
    m_core.RedrawChart();
}

void CReplayControl::OnZoomOut() {
    m_run.SetVisibleBars(CChartView::ZoomStepOut(m_run.VisibleBars()));
    m_core.RedrawChart();
}

namespace {

// The box size of a chart type that takes one, asked in a small dialog
// that starts from the size last chosen; remembered when it is good.
// nullopt when cancelled or refused (after saying why).
std::optional<int> AskBoxPoints(CWindowPort& port, CSettings& settings, int current) {
    namespace ts = trainer_settings;
    const int last = settings.GetInt(ts::kSection, ts::kBoxPoints, current);
    const std::optional<std::string> text =
        port.AskText(Tr("CTarvelloWindow", "砖形图"), Tr("CTarvelloWindow", "每块砖的大小（点）："),
                     FormatString("%d", last));
    if (!text) return std::nullopt;
    char* end = nullptr;
    const long points = std::strtol(text->c_str(), &end, 10);
    if (text->empty() || *end != '\0' || points < CChartType::kMinBox ||
        points > CChartType::kMaxBox) {
        port.MessageBox(
            FormatString(Tr("CTarvelloWindow", "砖的大小应为%d到%d之间的整数（点）。").c_str(),
                         CChartType::kMinBox, CChartType::kMaxBox));
        return std::nullopt;
    }
    settings.SetInt(ts::kSection, ts::kBoxPoints, static_cast<int>(points));
    std::string error;
    if (!settings.Save(&error)) DebugLog("window: settings not saved: " + error + "\n");
    return static_cast<int>(points);
}

}  // namespace

void CReplayControl::OnChartType(int type, int boxPoints) {
    const CChartType* chosen = FindChartType(type);
    if (chosen && chosen->TakesBox() && boxPoints <= 0) {
        const std::optional<int> box =
            AskBoxPoints(m_port, *m_core.m_pSettings, m_run.Chart().BoxPoints());
        if (!box) return;
        boxPoints = *box;
    }
    m_run.SetChartType(type, boxPoints);
    m_core.RedrawChart();
}
