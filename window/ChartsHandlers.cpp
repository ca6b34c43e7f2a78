// The charts of the main window: one, two side by side or four in a 2 x 2
// grid in the chart area, one of them active (framed; the controls, the
// mouse and the trades act on it), each painted with its orders and the
// note of a pair whose history begins after the clock.
#include <algorithm>
#include <set>

#include "data/Period.h"
#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trainer/Trainer.h"
#include "window/ShapeOrders.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

namespace {

// Between charts: the area's background.
constexpr int kChartGap = 4;
constexpr Color kGapColor = RGB(64, 64, 64);
constexpr int kFrameWidth = 2;
constexpr Color kTitleColor = RGB(192, 192, 192);

}  // namespace

void CTarvelloWindow::InitCharts() {
    const int charts = m_pSettings->GetInt(ts::kSection, ts::kCharts, 1);
    SetChartLayout(charts == 2 || charts == 4 ? charts : 1, false);
}

void CTarvelloWindow::SetChartLayout(int charts, bool remember) {
    charts = charts >= 4 ? 4 : charts >= 2 ? 2 : 1;
    if (remember) {
        m_pSettings->SetInt(ts::kSection, ts::kCharts, charts);
        std::string error;
        if (!m_pSettings->Save(&error)) DebugLog("trainer: settings not saved: " + error + "\n");
    }
    if (charts == m_run.ChartCount()) return;
    StopPlay();
    // Several charts replay in true time: the pair's files for it first.
    if (charts > 1 && !EnsureChartsTrueTimeBars(true)) return;
    m_run.SetLayout(charts);
    AfterChartsChanged();
}

void CTarvelloWindow::ActivateChart(int k) {
    if (k < 0 || k >= m_run.ChartCount() || k == m_run.ActiveChart()) return;
    m_run.SetActiveChart(k);
    AfterChartsChanged();
}

void CTarvelloWindow::AfterChartsChanged() {
    PlaceCharts();
    m_chartMouse.SetChart(m_run.Chart());
    // The choices of the mouse were made on another chart.
    m_mouse.nCurLine = -1;
    m_mouse.nCurIndicator = -1;
    m_mouse.bLButtonDown = 0;
    m_mouse.stopDrag = stop_lines::Drag{};
    m_mouse.pendingDrag = pending_lines::Drag{};
    m_mouse.nTextNote = -1;
    // The currency box shows the active chart's pair (selecting the pair the
    // run already shows changes nothing).
    for (int i = 0; i < m_comboCurrency.GetCount(); ++i)
        if (m_comboCurrency.GetLBText(i) == m_run.Symbol() && i != m_comboCurrency.GetCurSel())
            m_comboCurrency.SetCurSel(i);
    m_port.StateChanged(CWindowPort::kCurrencyList | CWindowPort::kToolbar | CWindowPort::kTrainer |
                        CWindowPort::kStatistics | CWindowPort::kOrderList | CWindowPort::kDesk);
    RedrawChart();
}

bool CTarvelloWindow::EnsureChartsTrueTimeBars(bool forHonest) {
    std::set<std::string> pairs;
    for (int k = 0; k < m_run.ChartCount(); ++k) pairs.insert(m_run.View(k).Symbol());
    bool ok = true;
    for (const std::string& pair : pairs) ok = EnsureTrueTimeBars(forHonest, pair) && ok;
    return ok;
}

Rect ChartRectIn(const Rect& area, int charts, int k) {
    if (charts <= 1) return area;
    const int columns = 2, rows = charts == 4 ? 2 : 1;
    const int w = (area.Width() - kChartGap * (columns - 1)) / columns;
    const int h = (area.Height() - kChartGap * (rows - 1)) / rows;
    const int left = area.left + (k % columns) * (w + kChartGap);
    const int top = area.top + (k / columns) * (h + kChartGap);
    return Rect{left, top, left + std::max(w, 1), top + std::max(h, 1)};
}

Rect CTarvelloWindow::ChartRect(int k) const {
    return ChartRectIn(m_layout.rcChart, m_run.ChartCount(), k);
}

int CTarvelloWindow::ChartAt(int x, int y) const {
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        const Rect r = ChartRect(k);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return k;
    }
    return -1;
}

void CTarvelloWindow::SetChartArea(int clientWidth, int clientHeight, const Rect& area) {
    m_layout.nClientWidth = clientWidth;
    m_layout.nClientHeight = clientHeight;
    m_layout.rcChart = area;
    PlaceCharts();
}

void CTarvelloWindow::PlaceCharts() {
    if (m_layout.nClientWidth == 0 && m_layout.nClientHeight == 0) {
        // Never laid out (a script that set no size): the area the first
        // chart has.
        const CKbar& first = m_run.View(0).Chart();
        const Point o = first.m_ptOrigin;
        m_layout.rcChart = Rect{o.x, o.y, o.x + first.m_nWidth, o.y + first.m_nHeight};
        m_layout.nClientWidth = m_layout.rcChart.right;
        m_layout.nClientHeight = m_layout.rcChart.bottom;
    }
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        const Rect r = ChartRect(k);
        m_run.View(k).Chart().SetChartArea(m_layout.nClientWidth, m_layout.nClientHeight, r.left,
                                           r.top, r.Width(), r.Height());
    }
}

void CTarvelloWindow::UpdateEmptyNotes() {
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        CChartView& view = m_run.View(k);
        std::string note;
        if (m_run.IsHonest() && m_run.PairAtClock(k) == PairStatus::kStartsLater) {
            // The chart is empty until the clock gets there, or the trainee
            // starts the pair where it begins.
            note = FormatString(Tr("CTarvelloWindow", "%s 的历史从 %s(UTC)开始").c_str(),
                                view.Symbol().c_str(), ShownTime(view.FirstMinuteTime()).c_str());
            if (k == m_run.ActiveChart())
                note += Tr("CTarvelloWindow", "：按空格键或“下根K线”从那里开始");
        }
        view.Chart().SetEmptyNote(note);
    }
}

void CTarvelloWindow::PaintCharts(Canvas& client) {
    UpdateEmptyNotes();
    const int charts = m_run.ChartCount();
    if (charts > 1) client.FillSolidRect(m_layout.rcChart, kGapColor);
    for (int k = 0; k < charts; ++k) {
        CChartView& view = m_run.View(k);
        CKbar& chart = view.Chart();
        chart.SetPositionLots(
            [this](const CLine& position) { return PositionLots(*this, position); });
        chart.Draw(client);
        stop_lines::Paint(client, chart);
        pending_lines::Paint(client, chart, m_run.Account().Pending());
        if (charts > 1 && !view.Symbol().empty()) {
            // Which pair and period: top left, clear of the captions.
            client.SetFont(FontDesc{});
            client.SetBkOpaque(false);
            client.SetTextColor(kTitleColor);
            client.TextOut(chart.m_ptOrigin.x + 4, chart.m_ptOrigin.y + 2,
                           view.Symbol() + " " + period::Name(view.Cursor().GetPeriod()));
        }
    }
    PaintTrainerOverlay(client);
    if (charts == 1) return;
    // The active chart's frame, in the colour of its bars.
    const Rect r = ChartRect(m_run.ActiveChart());
    const Color color = m_run.Chart().m_clrBar;
    client.FillSolidRect(Rect{r.left, r.top, r.right, r.top + kFrameWidth}, color);
    client.FillSolidRect(Rect{r.left, r.bottom - kFrameWidth, r.right, r.bottom}, color);
    client.FillSolidRect(Rect{r.left, r.top, r.left + kFrameWidth, r.bottom}, color);
    client.FillSolidRect(Rect{r.right - kFrameWidth, r.top, r.right, r.bottom}, color);
}

void CTarvelloWindow::PaintChartArea(Canvas& image) {
    const Rect& area = m_layout.rcChart;
    auto client = image.CreateCompatible(area.right, area.bottom);
    PaintCharts(*client);
    image.BitBlt(0, 0, area.Width(), area.Height(), *client, area.left, area.top);
}
