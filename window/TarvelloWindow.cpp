/*
 * Puts the window together and routes its input. The constructor hooks the online jobs' ad-list
 * notice and the shot taker's picture source to the window. OnInitDialog prepares the history
 * folder and fills the currency box, lot box and caption before the handler groups initialise. The
 * command and key handlers dispatch to the replay, desk and chart groups and the closing handlers
 * to the skill and file groups. Each change is reported to the view through the port's
 * StateChanged, with flags naming what to refresh.
 */
#include "window/TarvelloWindow.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "data/BarTime.h"
#include "data/HistoryFile.h"
#include "data/HistoryLocation.h"
#include "data/ImportGeneration.h"
#include "data/Period.h"
#include "data/SourceFormats.h"
#include "desk/StopLines.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "platform/UserFolders.h"
#include "platform/Version.h"
#include "window/HelpText.h"
#include "window/HistoryScan.h"
#include "window/ImportReport.h"
#include "window/ImportSymbol.h"
#include "window/ImportZone.h"
#include "window/LevelDrag.h"

CTarvelloWindow::CTarvelloWindow(CWindowPort& port, std::string programFolder,
                                 std::string historyFolder, std::optional<std::string> settingsPath)
    : m_core(port, std::move(programFolder), std::move(historyFolder), std::move(settingsPath)) {
    // The online jobs call back here when the advertisement list changes, so the layout can give
    // or take the list's column.
    m_core.m_online.m_fnAdListChanged = [this] { OnAdListChanged(); };
    // The shots show the active chart as the trainee sees it.
    m_core.m_shots.SetSource({[this] {
                                  return std::pair{Run().Chart().m_nWidth, Run().Chart().m_nHeight};
                              },
                              [this](Canvas& image) { m_charts.PaintActiveChart(image); }});
}

CTarvelloWindow::~CTarvelloWindow() {
    // Set first, so that ReleaseWorkers does not tell the view about a cleared progress line while
    // the window is being destroyed.
    m_core.m_bClosing = true;
    ReleaseWorkers();
}

void CTarvelloWindow::OnInitDialog() {
    m_core.m_strBackgroundFile = ProgramFilesFolder(m_core.m_strProgramFolder) + "background.JPG";
    // An empty history folder falls back to the default under the program folder before it is
    // prepared; a preparation error is kept as the start-up error and shown.
    if (m_core.HistoryFolder().empty())
        m_core.m_run.SetHistoryFolder(DefaultHistoryFolder(m_core.m_strProgramFolder));
    m_core.m_strStartupError = PrepareHistoryFolder(m_core.HistoryFolder());
    if (!m_core.m_strStartupError.empty()) m_core.m_port.MessageBox(m_core.m_strStartupError);

    m_files.RefreshCurrencyList();
    // The first currency is preselected when the list holds any.
    if (m_core.m_comboCurrency.GetCount() > 0) m_core.m_comboCurrency.SetCurSel(0);

    m_core.m_mouse.nLineTool = kLineToolPointer;

    m_core.m_comboLots.ResetContent();
    // The lot box lists 0.1 to 0.9, then 1 to 9, then 10 to 90: 27 entries, with 0.1 selected.
    for (int i = 1; i <= 9; ++i) m_core.m_comboLots.AddString(FormatString("%.1f", i / 10.0));
    for (int i = 1; i <= 9; ++i) m_core.m_comboLots.AddString(FormatString("%d", i));
    for (int i = 1; i <= 9; ++i) m_core.m_comboLots.AddString(FormatString("%d", i * 10));
    m_core.m_comboLots.SetCurSel(0);

    m_core.m_mouse.bLButtonDown = 0;
    // No drag is in progress at start: the button is up and the anchor sits at bar 0, price 0.
    m_core.m_mouse.ptDragAnchor = BarPoint{0, 0.0};

    // For example, a program version of 5 gives the caption "Tarvello_V5.0".
    m_core.m_strCaption = "Tarvello" + FormatString("_V%d.0", kProgramVersion);
    // The handler groups initialise after the boxes are filled, and the view then refreshes every
    // part set here in one call.
    m_replay.Init();
    m_charts.Init();
    m_desk.Init();
    m_core.m_port.StateChanged(CWindowPort::kCurrencyList | CWindowPort::kLots |
                               CWindowPort::kStatistics | CWindowPort::kCaption |
                               CWindowPort::kOrderList | CWindowPort::kToolbar);
}

void CTarvelloWindow::LayoutControls(int clientWidth, int clientHeight) {
    WindowLayout& l = m_core.m_layout;
    // The layout is recomputed whole from the client size and from whether the ad list takes a
    // column, and the chart area follows it.
    l = WindowLayout::Compute(clientWidth, clientHeight, AdListShown());
    m_charts.SetChartArea(clientWidth, clientHeight, l.rcChart);
    m_core.m_port.StateChanged(CWindowPort::kLayout | CWindowPort::kChart);
}

bool CTarvelloWindow::AdListShown() const {
    // The list is shown when it does not fold, or when it holds at least one title.
    return !m_bAdListFolds || !m_core.m_online.AdList().m_arrTitle.empty();
}

void CTarvelloWindow::SetAdListFolds(bool folds) {
    m_bAdListFolds = folds;
    OnAdListChanged();
}

void CTarvelloWindow::OnAdListChanged() {
    const WindowLayout& l = m_core.m_layout;
    // Laid out before, and the list comes or goes: the chart gives up or
    // takes its column.
    if (AdListShown() != l.bAdList && (l.nClientWidth > 0 || l.nClientHeight > 0))
        LayoutControls(l.nClientWidth, l.nClientHeight);
}

void CTarvelloWindow::OnOK() {
    // The run is ended into the record before it is saved, and the workers stop before the dialog
    // ends; OK and Cancel close the same way and differ only in the result they give.
    m_skill.EndRun(RunEnd::kClosed);
    m_files.SaveLastRun();  // nothing of the run is lost by closing
    ReleaseWorkers();
    m_core.m_port.EndDialog(IDOK);
}

void CTarvelloWindow::OnCancel() {
    m_skill.EndRun(RunEnd::kClosed);
    m_files.SaveLastRun();
    ReleaseWorkers();
    m_core.m_port.EndDialog(IDCANCEL);
}

void CTarvelloWindow::ReleaseWorkers() {
    m_core.m_online.ReleaseProbe();
    m_core.m_pImportThread.Release();
    m_core.m_online.Release();
    // The progress line is cleared only when one is shown, and the view is told only while the
    // window is not closing.
    if (!m_core.m_strProgress.empty()) {
        m_core.m_strProgress.clear();
        if (!m_core.m_bClosing) m_core.m_port.StateChanged(CWindowPort::kProgress);
    }
}

bool CTarvelloWindow::OnCommand(int id) {
    // Ids are tried in order: periods, drawing tools, chart types, zooms, indicators, lines,
    // position orders, then the trainer's own commands; the first test that claims the id handles
    // it.
    if (int per = PeriodOfCommand(id); per >= 0) {
        m_replay.OnPeriod(per);
    } else if (int tool = ToolOfCommand(id); tool >= 0) {
        m_charts.ChooseTool(tool);  // only the mode: nothing changes on the chart yet
    } else if (int type = ChartTypeOfCommand(id); type >= 0) {
        m_replay.OnChartType(type);
    } else if (id == ID_ZOOM_IN) {
        m_replay.OnZoomIn();
    } else if (id == ID_ZOOM_OUT) {
        m_replay.OnZoomOut();
    } else if (int kind = IndicateTypeOfCommand(id); kind >= 0) {
        m_charts.OnAddIndicator(kind);
    } else if (id == ID_INDICATOR_PROPERTY) {
        m_charts.OnIndicatorProperty();
    } else if (id == ID_INDICATOR_DELETE) {
        m_charts.OnDeleteIndicator();
    } else if (id == ID_INDICATOR_DELETE_ALL) {
        m_charts.OnDeleteAllIndicators();
    } else if (id == ID_DELETE_ALL_INDICATORS_AND_LINES) {
        m_charts.OnDeleteAllIndicatorsLines();
    } else if (id == ID_LINE_DELETE) {
        m_charts.OnDeleteLine();
    } else if (id == ID_LINE_DELETE_ALL) {
        m_charts.OnDeleteAllLines();
    } else if (id == ID_LINE_PROPERTY) {
        m_charts.OnLineProperty();
    } else if (id == ID_POSITION_MARKET || id == ID_POSITION_PENDING) {
        m_desk.PlacePositionOrder(id == ID_POSITION_PENDING);
    } else if (m_replay.OnTrainerCommand(id)) {
    } else {
        return false;
    }
    // Every handled command refreshes the toolbar, since its checks and enables may have changed.
    m_core.m_port.StateChanged(CWindowPort::kToolbar);
    return true;
}

CTarvelloWindow::CommandState CTarvelloWindow::GetCommandState(int id) const {
    CommandState state;
    // Trainer commands report their own state first, ahead of every check below.
    if (auto trainer = m_replay.GetTrainerCommandState(id)) return *trainer;
    if (int per = PeriodOfCommand(id); per >= 0) {
        state.checked = m_core.m_run.Cursor().GetPeriod() == per;
        // The custom periods in true time only.
        state.enabled = !period::IsCustom(per) || m_core.m_run.IsHonest();
    } else if (int tool = ToolOfCommand(id); tool >= 0)
        state.checked = m_core.m_mouse.nLineTool == tool;
    else if (id == ID_TOOL_SHAPES)
        state.checked =
            m_core.m_mouse.nLineTool >= kLineRectangle && m_core.m_mouse.nLineTool < kLineTypeCount;
    else if (int type = ChartTypeOfCommand(id); type >= 0)
        state.checked = m_core.m_run.Chart().GetChartType() == type;
    else if (id == ID_ZOOM_IN)
        state.enabled =
            CChartView::ZoomStepIn(m_core.m_run.VisibleBars()) != m_core.m_run.VisibleBars();
    else if (id == ID_ZOOM_OUT)
        state.enabled =
            CChartView::ZoomStepOut(m_core.m_run.VisibleBars()) != m_core.m_run.VisibleBars();
    // An id matched by no test keeps CommandState's defaults.
    return state;
}

void CTarvelloWindow::OnKey(KeyCommand command) {
    // Each key goes to exactly one handler; a value outside these cases does nothing.
    switch (command) {
        case KeyCommand::kNextBar:
            return m_replay.OnNextBar();
        case KeyCommand::kBuy:
            return m_desk.OnBuy();
        case KeyCommand::kSell:
            return m_desk.OnSell();
        case KeyCommand::kCloseOrder:
            return m_desk.OnCloseOrder();
        case KeyCommand::kBalanceCurve:
            return OnBalanceCurve();
        case KeyCommand::kDeleteLines:
            return m_charts.OnDeleteKey();
        case KeyCommand::kStepBack:
            m_replay.OnStepBack();
            return;
        case KeyCommand::kPlay:
            return m_replay.OnPlay();
        case KeyCommand::kFaster:
            return m_replay.OnPlayFaster();
        case KeyCommand::kSlower:
            return m_replay.OnPlaySlower();
        case KeyCommand::kGotoDate:
            return m_replay.OnGotoDate();
        case KeyCommand::kCrosshair:
            return m_charts.OnCrosshair();
        case KeyCommand::kJournal:
            return m_core.m_port.ShowJournal();
        case KeyCommand::kAnalytics:
            return m_core.m_port.ShowAnalytics();
        case KeyCommand::kScrollBack:
            return m_charts.Navigation().ScrollBack();
        case KeyCommand::kScrollOn:
            return m_charts.Navigation().ScrollOn();
        case KeyCommand::kScrollHome:
            return m_charts.Navigation().ScrollHome();
        case KeyCommand::kScrollEnd:
            return m_charts.Navigation().ScrollEnd();
    }
}

void CTarvelloWindow::OnBalanceCurve() {
    // Toggles by asking the port whether the curve is visible now.
    m_core.m_port.ShowBalanceCurve(!m_core.m_port.IsBalanceCurveVisible());
}

void CTarvelloWindow::OnHelp() {
    // The help text is built anew on each request.
    m_core.m_port.ShowHelp(BuildHelpText());
}

// --- painting ---
