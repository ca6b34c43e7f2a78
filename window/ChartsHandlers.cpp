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
#include "trainer/ChartOverlay.h"
#include "trainer/Trainer.h"
#include "window/LevelDrag.h"
#include "window/TarvelloWindow.h"

namespace ts = trainer_settings;

namespace {

// Between charts: the area's background.
constexpr int kChartGap = 4;
constexpr Color kGapColor = RGB(64, 64, 64);
constexpr int kFrameWidth = 2;

}  // namespace

void CChartControl::Init() {
    const int charts = m_core.m_pSettings->GetInt(ts::kSection, ts::kCharts, 1);
    SetChartLayout(charts == 2 || charts == 4 ? charts : 1, false);
    m_core.m_chartMouse.SetMagnet(m_core.m_pSettings->GetBool(ts::kSection, ts::kMagnet, false));
}

void CChartControl::SetChartLayout(int charts, bool remember) {
    charts = charts >= 4 ? 4 : charts >= 2 ? 2 : 1;
    if (remember) {
        m_core.m_pSettings->SetInt(ts::kSection, ts::kCharts, charts);
        std::string error;
        if (!m_core.m_pSettings->Save(&error))
            DebugLog("trainer: settings not saved: " + error + "\n");
    }
    if (charts == m_run.ChartCount()) return;
    m_core.StopPlay();
    // Several charts replay in true time: the pair's files for it first.
    if (charts > 1 && !m_core.EnsureChartsTrueTimeBars(true)) return;
    m_run.SetLayout(charts);
    AfterChartsChanged();
}

void CChartControl::ActivateChart(int k) {
    if (k < 0 || k >= m_run.ChartCount() || k == m_run.ActiveChart()) return;
    m_run.SetActiveChart(k);
    AfterChartsChanged();
}

void CChartControl::AfterChartsChanged() {
    PlaceCharts();
    m_core.m_chartMouse.SetChart(m_run.Chart());
    // The choices of the mouse were made on another chart.
    m_core.m_mouse.nCurLine = -1;
    m_core.m_mouse.nCurIndicator = -1;
    m_core.m_mouse.bLButtonDown = 0;
    m_core.m_mouse.stopDrag = stop_lines::Drag{};
    m_core.m_mouse.pendingDrag = pending_lines::Drag{};
    m_core.m_mouse.nTextNote = -1;
    // The currency box shows the active chart's pair (selecting the pair the
    // run already shows changes nothing).
    for (int i = 0; i < m_core.m_comboCurrency.GetCount(); ++i)
        if (m_core.m_comboCurrency.GetLBText(i) == m_run.Symbol() &&
            i != m_core.m_comboCurrency.GetCurSel())
            m_core.m_comboCurrency.SetCurSel(i);
    m_port.StateChanged(CWindowPort::kCurrencyList | CWindowPort::kToolbar | CWindowPort::kTrainer |
                        CWindowPort::kStatistics | CWindowPort::kOrderList | CWindowPort::kDesk);
    m_core.RedrawChart();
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

Rect CChartControl::ChartRect(int k) const {
    return ChartRectIn(m_core.m_layout.rcChart, m_run.ChartCount(), k);
}

int CChartControl::ChartAt(int x, int y) const {
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        const Rect r = ChartRect(k);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return k;
    }
    return -1;
}

void CChartControl::SetChartArea(int clientWidth, int clientHeight, const Rect& area) {
    m_core.m_layout.nClientWidth = clientWidth;
    m_core.m_layout.nClientHeight = clientHeight;
    m_core.m_layout.rcChart = area;
    PlaceCharts();
}

void CChartControl::PlaceCharts() {
    if (m_core.m_layout.nClientWidth == 0 && m_core.m_layout.nClientHeight == 0) {
        // Never laid out (a script that set no size): the area the first
        // chart has.
        const CKbar& first = m_run.View(0).Chart();
        const Point o = first.m_ptOrigin;
        m_core.m_layout.rcChart = Rect{o.x, o.y, o.x + first.m_nWidth, o.y + first.m_nHeight};
        m_core.m_layout.nClientWidth = m_core.m_layout.rcChart.right;
        m_core.m_layout.nClientHeight = m_core.m_layout.rcChart.bottom;
    }
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        const Rect r = ChartRect(k);
        m_run.View(k).Chart().SetChartArea(m_core.m_layout.nClientWidth,
                                           m_core.m_layout.nClientHeight, r.left, r.top, r.Width(),
                                           r.Height());
    }
}

void CChartControl::UpdateEmptyNotes() {
    for (int k = 0; k < m_run.ChartCount(); ++k) {
        CChartView& view = m_run.View(k);
        std::string note;
        if (m_run.IsHonest() && m_run.PairAtClock(k) == PairStatus::kStartsLater) {
            // The chart is empty until the clock gets there, or the trainee
            // starts the pair where it begins.
            note = FormatString(Tr("CTarvelloWindow", "%s 的历史从 %s(UTC)开始").c_str(),
                                view.Symbol().c_str(),
                                m_core.ShownTime(view.FirstMinuteTime()).c_str());
            if (k == m_run.ActiveChart())
                note += Tr("CTarvelloWindow", "：按空格键或“下根K线”从那里开始");
        }
        view.Chart().SetEmptyNote(note);
    }
}

void CChartControl::PaintCharts(Canvas& client) {
    UpdateEmptyNotes();
    const int charts = m_run.ChartCount();
    if (charts > 1) client.FillSolidRect(m_core.m_layout.rcChart, kGapColor);
    PrepareChartAxes();
    for (int k = 0; k < charts; ++k) {
        CChartView& view = m_run.View(k);
        CKbar& chart = view.Chart();
        chart.SetPositionLots(
            [this](const CLine& position) { return m_window.Desk().PositionLots(position); });
        chart.Draw(client);
        stop_lines::Paint(client, chart);
        pending_lines::Paint(client, chart, m_run.Account().Pending());
    }
    m_nav.Paint(client);
    if (charts == 1) return;
    // The active chart's frame, in the colour of its bars.
    const Rect r = ChartRect(m_run.ActiveChart());
    const Color color = m_run.Chart().m_clrBar;
    client.FillSolidRect(Rect{r.left, r.top, r.right, r.top + kFrameWidth}, color);
    client.FillSolidRect(Rect{r.left, r.bottom - kFrameWidth, r.right, r.bottom}, color);
    client.FillSolidRect(Rect{r.left, r.top, r.left + kFrameWidth, r.bottom}, color);
    client.FillSolidRect(Rect{r.right - kFrameWidth, r.top, r.right, r.bottom}, color);
}

void CChartControl::PaintChartArea(Canvas& image) {
    const Rect& area = m_core.m_layout.rcChart;
    auto client = image.CreateCompatible(area.right, area.bottom);
    PaintCharts(*client);
    image.BitBlt(0, 0, area.Width(), area.Height(), *client, area.left, area.top);
}

void CChartControl::PaintActiveChart(Canvas& image) {
    PrepareChartAxes();
    m_run.Chart().DrawImage(image);
}

void CChartControl::PrepareChartAxes() {
    CChartOverlay::Pointer pointer;
    pointer.bOn = m_core.m_trainer.m_bCrosshair;
    pointer.x = m_core.m_trainer.m_nMouseX;
    pointer.y = m_core.m_trainer.m_nMouseY;
    pointer.nUnder =
        pointer.bOn && m_core.m_trainer.m_bMouseIn ? ChartAt(pointer.x, pointer.y) : -1;
    if (pointer.nUnder >= 0)
        pointer.nTime =
            CChartOverlay::TimeAt(m_run.View(pointer.nUnder).Chart(), pointer.x, pointer.y);
    const int charts = m_run.ChartCount();
    for (int k = 0; k < charts; ++k) {
        CChartView& view = m_run.View(k);
        TimeAxisSetting time;
        time.period = view.Cursor().GetPeriod();
        time.hideDate = m_run.IsBlind();
        time.dayStart = m_run.IsHonest() ? m_run.DayStart() : -1;
        // With several charts each says which pair it shows.
        std::string title = charts > 1 ? view.Symbol() : std::string();
        view.Chart().SetAxisState(
            CChartOverlay::StateOf(view.Chart(), k, time, std::move(title), pointer));
    }
}

bool CChartControl::CancelToolOrDrag() {
    // A drag first: a stop, target or entry order's line, or a drawing
    // object, goes back where the press found it.
    if (level_drag::Cancel(m_core)) return true;
    if (m_core.Mouse().CancelDrag()) {
        m_core.RedrawChart();
        return true;
    }
    if (m_core.m_mouse.nLineTool == kLineToolPointer) return false;
    m_core.m_mouse.nLineTool = kLineToolPointer;
    m_port.StateChanged(CWindowPort::kToolbar);
    return true;
}

void CChartControl::PaintChart(Canvas& client) {
    PaintCharts(client);
    FontDesc font;
    font.face = "华文彩云";
    font.height = 20;
    font.weight = 40;
    client.SetFont(font);
    client.SetBkOpaque(false);
    client.SetTextColor(RGB(0, 128, 128));
    // Above the advertisement list, while it is shown.
    if (m_core.m_layout.bAdList)
        client.TextOut(m_core.m_layout.nClientWidth - 120, m_core.m_layout.ptChartOrigin.y,
                       Tr("CTarvelloWindow", "广告位"));
    client.SetFont(FontDesc{});
    m_core.m_online.PaintVersionNotice(client, m_core.m_layout.ptChartOrigin);
}
