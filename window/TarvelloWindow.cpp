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
#include "window/ShapeOrders.h"

namespace {

// `folder` ending in "/"; "" stays "".
std::string AsFolder(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

CTarvelloWindow::CTarvelloWindow(CWindowPort& port, std::string programFolder,
                                 std::string historyFolder, std::optional<std::string> settingsPath)
    : m_strProgramFolder(AsFolder(programFolder.empty() ? GetProgramFolder() : programFolder)),
      m_run(AsFolder(std::move(historyFolder))),
      m_port(port),
      m_pSettings(std::make_unique<CSettings>(
          settingsPath ? *settingsPath : CSettings::DefaultPath(m_strProgramFolder))),
      m_online(port, *m_pSettings, ProgramFilesFolder(m_strProgramFolder)) {
    // The run replays whatever pair the currency box has selected.
    m_comboCurrency.SetOnChange([this] { SyncPair(); });
}

CTarvelloWindow::~CTarvelloWindow() {
    m_bClosing = true;
    ReleaseWorkers();
}

void CTarvelloWindow::OnInitDialog() {
    m_strBackgroundFile = ProgramFilesFolder(m_strProgramFolder) + "background.JPG";
    if (HistoryFolder().empty()) m_run.SetHistoryFolder(DefaultHistoryFolder(m_strProgramFolder));
    m_strStartupError = PrepareHistoryFolder(HistoryFolder());
    if (!m_strStartupError.empty()) m_port.MessageBox(m_strStartupError);

    RefreshCurrencyList();
    if (m_comboCurrency.GetCount() > 0) m_comboCurrency.SetCurSel(0);

    m_mouse.nLineTool = kLineToolPointer;

    m_comboLots.ResetContent();
    for (int i = 1; i <= 9; ++i) m_comboLots.AddString(FormatString("%.1f", i / 10.0));
    for (int i = 1; i <= 9; ++i) m_comboLots.AddString(FormatString("%d", i));
    for (int i = 1; i <= 9; ++i) m_comboLots.AddString(FormatString("%d", i * 10));
    m_comboLots.SetCurSel(0);

    m_mouse.bLButtonDown = 0;
    m_mouse.ptDragAnchor = BarPoint{0, 0.0};

    m_strCaption = "Tarvello" + FormatString("_V%d.0", kProgramVersion);
    // The day start before the trainer: turning the honest replay on builds
    // the true-time files of that day start.
    InitTrueTime();
    InitTrainer();
    InitCharts();
    InitDesk();
    m_port.StateChanged(CWindowPort::kCurrencyList | CWindowPort::kLots | CWindowPort::kStatistics |
                        CWindowPort::kCaption | CWindowPort::kOrderList | CWindowPort::kToolbar);
}

void CTarvelloWindow::LayoutControls(int clientWidth, int clientHeight) {
    const int w = clientWidth;
    const int h = clientHeight - 100 - 10;
    Layout& l = m_layout;
    l.ptChartOrigin = Point{10, 100};
    l.nChartWidth = w - 200;
    l.nChartHeight = h;
    l.rcChart = Rect{10, 100, 10 + (w - 200), 100 + h * 3 / 4};
    // The lists keep their places but end 10 pixels above the client's
    // bottom, as the chart's area does: no part of them lies outside.
    const int listTop = 100 + h * 3 / 4 + 5;
    const int bottom = std::max(clientHeight - 10, 0);
    l.rcOrderList = Rect{10, listTop, 10 + (w - 200), std::max(listTop, bottom)};
    l.rcAdList = Rect{w - 185, 120, w - 185 + 180, std::max(120, bottom)};
    SetChartArea(clientWidth, clientHeight, l.rcChart);
    m_port.StateChanged(CWindowPort::kLayout | CWindowPort::kChart);
}

void CTarvelloWindow::RefreshCurrencyList() {
    m_treeHistory.DeleteAllItems();
    const std::vector<std::string> pairs = ListPairs(HistoryFolder(), &m_treeHistory.Root());
    m_comboCurrency.ResetContent();
    for (const std::string& pair : pairs) m_comboCurrency.AddString(pair);
    m_port.StateChanged(CWindowPort::kCurrencyList);
}

std::string CTarvelloWindow::GetSelectedSymbol() const {
    int sel = m_comboCurrency.GetCurSel();
    if (sel < 0) return "";
    return m_comboCurrency.GetLBText(sel);
}

void CTarvelloWindow::SyncPair() {
    EnsureTrueTimeBars(m_run.IsHonest(), GetSelectedSymbol());
    m_run.SetPair(GetSelectedSymbol(), m_comboCurrency.GetCount() > 0);
}

void CTarvelloWindow::OnOK() {
    SaveLastRun();  // nothing of the run is lost by closing
    ReleaseWorkers();
    m_port.EndDialog(IDOK);
}

void CTarvelloWindow::OnCancel() {
    SaveLastRun();
    ReleaseWorkers();
    m_port.EndDialog(IDCANCEL);
}

bool CTarvelloWindow::CancelToolOrDrag() {
    // A drag first: a stop, target or entry order's line, or a drawing
    // object, goes back where the press found it.
    if (level_drag::Cancel(*this)) return true;
    if (Mouse().CancelDrag()) {
        RedrawChart();
        return true;
    }
    if (m_mouse.nLineTool == kLineToolPointer) return false;
    m_mouse.nLineTool = kLineToolPointer;
    m_port.StateChanged(CWindowPort::kToolbar);
    return true;
}

void CTarvelloWindow::ReleaseWorkers() {
    m_online.ReleaseProbe();
    m_pImportThread.Release();
    m_online.Release();
    if (!m_strProgress.empty()) {
        m_strProgress.clear();
        if (!m_bClosing) m_port.StateChanged(CWindowPort::kProgress);
    }
}

void CTarvelloWindow::PaintProgress(Canvas& canvas) const {
    if (m_strProgress.empty()) return;
    canvas.SetFont(FontDesc{});
    canvas.SetTextColor(RGB(0, 0, 0));
    canvas.SetBkColor(RGB(255, 255, 255));
    canvas.SetBkOpaque(true);
    canvas.TextOut(40, 100, m_strProgress);
}

std::string CTarvelloWindow::GetStatText(int id) const {
    switch (id) {
        case IDC_TOTAL_MONEY:
            return FormatStatDouble(m_run.Account().Stats().fTotalMoney);
        case IDC_TOTAL_PROFIT:
            return FormatStatDouble(m_run.Account().Stats().fTotalProfit);
        case IDC_FLOAT_PROFIT:
            return FormatStatDouble(m_run.Account().Stats().fFloatProfit);
        case IDC_PROFIT_RATE:
            return FormatStatDouble(m_run.Account().Stats().fProfitRate);
        case IDC_WIN_ORDERS:
            return FormatString("%d", m_run.Account().Stats().nWinOrders);
        case IDC_LOSS_ORDERS:
            return FormatString("%d", m_run.Account().Stats().nLossOrders);
        default:
            return "";
    }
}

void CTarvelloWindow::UpdateStatistics() {
    m_port.StateChanged(CWindowPort::kStatistics);
}

bool CTarvelloWindow::OnCommand(int id) {
    if (int per = PeriodOfCommand(id); per >= 0) {
        OnPeriod(per);
    } else if (int tool = ToolOfCommand(id); tool >= 0) {
        m_mouse.nLineTool = tool;  // only the mode: nothing changes on the chart yet
    } else if (int type = ChartTypeOfCommand(id); type >= 0) {
        OnChartType(type);
    } else if (id == ID_ZOOM_IN) {
        OnZoomIn();
    } else if (id == ID_ZOOM_OUT) {
        OnZoomOut();
    } else if (int kind = IndicateTypeOfCommand(id); kind >= 0) {
        OnAddIndicator(kind);
    } else if (id == ID_INDICATOR_PROPERTY) {
        OnIndicatorProperty();
    } else if (id == ID_INDICATOR_DELETE) {
        OnDeleteIndicator();
    } else if (id == ID_INDICATOR_DELETE_ALL) {
        OnDeleteAllIndicators();
    } else if (id == ID_DELETE_ALL_INDICATORS_AND_LINES) {
        OnDeleteAllIndicatorsLines();
    } else if (id == ID_LINE_DELETE) {
        OnDeleteLine();
    } else if (id == ID_LINE_DELETE_ALL) {
        OnDeleteAllLines();
    } else if (id == ID_LINE_PROPERTY) {
        OnLineProperty();
    } else if (id == ID_POSITION_MARKET || id == ID_POSITION_PENDING) {
        PlacePositionOrder(*this, id == ID_POSITION_PENDING);
    } else if (OnTrainerCommand(id)) {
    } else {
        return false;
    }
    m_port.StateChanged(CWindowPort::kToolbar);
    return true;
}

CTarvelloWindow::CommandState CTarvelloWindow::GetCommandState(int id) const {
    CommandState state;
    if (auto trainer = GetTrainerCommandState(id)) return *trainer;
    if (int per = PeriodOfCommand(id); per >= 0) {
        state.checked = m_run.Cursor().GetPeriod() == per;
        // The custom periods in true time only.
        state.enabled = !period::IsCustom(per) || m_run.IsHonest();
    } else if (int tool = ToolOfCommand(id); tool >= 0)
        state.checked = m_mouse.nLineTool == tool;
    else if (id == ID_TOOL_SHAPES)
        state.checked = m_mouse.nLineTool >= kLineRectangle && m_mouse.nLineTool < kLineTypeCount;
    else if (int type = ChartTypeOfCommand(id); type >= 0)
        state.checked = m_run.Chart().GetChartType() == type;
    else if (id == ID_ZOOM_IN)
        state.enabled = m_run.ZoomLevel() != 0;
    else if (id == ID_ZOOM_OUT)
        state.enabled = m_run.ZoomLevel() != CTrainingRun::kZoomLevels - 1;
    return state;
}

void CTarvelloWindow::OnKey(KeyCommand command) {
    switch (command) {
        case KeyCommand::kNextBar:
            return OnNextBar();
        case KeyCommand::kBuy:
            return OnBuy();
        case KeyCommand::kSell:
            return OnSell();
        case KeyCommand::kCloseOrder:
            return OnCloseOrder();
        case KeyCommand::kBalanceCurve:
            return OnBalanceCurve();
        case KeyCommand::kDeleteLines:
            return OnDeleteKey();
        case KeyCommand::kStepBack:
            OnStepBack();
            return;
        case KeyCommand::kPlay:
            return OnPlay();
        case KeyCommand::kFaster:
            return OnPlayFaster();
        case KeyCommand::kSlower:
            return OnPlaySlower();
        case KeyCommand::kGotoDate:
            return OnGotoDate();
        case KeyCommand::kCrosshair:
            return OnCrosshair();
        case KeyCommand::kJournal:
            return m_port.ShowJournal();
    }
}

void CTarvelloWindow::OnBalanceCurve() {
    m_port.ShowBalanceCurve(!m_port.IsBalanceCurveVisible());
}

void CTarvelloWindow::OnHelp() {
    m_port.ShowHelp(BuildHelpText());
}

// --- painting ---

void CTarvelloWindow::RedrawChart() {
    m_online.ClearVersionNotice();
    m_port.StateChanged(CWindowPort::kChart);
}

void CTarvelloWindow::PaintChart(Canvas& client) {
    PaintCharts(client);
    FontDesc font;
    font.face = "华文彩云";
    font.height = 20;
    font.weight = 40;
    client.SetFont(font);
    client.SetBkOpaque(false);
    client.SetTextColor(RGB(0, 128, 128));
    client.TextOut(m_layout.nClientWidth - 120, m_layout.ptChartOrigin.y,
                   Tr("CTarvelloWindow", "广告位"));
    client.SetFont(FontDesc{});
    m_online.PaintVersionNotice(client, m_layout.ptChartOrigin);
}
