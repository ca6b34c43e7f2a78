// The mouse on the main window's chart: the drawing objects (their logic is
// in chart/ChartMouse), the crosshair's pointer and the stop and target
// lines dragged with the pointer tool.
#include <algorithm>
#include <cmath>

#include "window/LevelDrag.h"
#include "window/TarvelloWindow.h"
#include "window/TradeHover.h"

void CChartControl::OnDeleteKey() {
    m_core.Mouse().DeleteSelectedLines();
    m_core.RedrawChart();
}

// --- mouse on the chart ---

bool CChartControl::ActivateChartAt(int x, int y) {
    const int k = m_run.ChartCount() > 1 ? ChartAt(x, y) : -1;
    if (k < 0 || k == m_run.ActiveChart()) return false;
    ActivateChart(k);
    return true;
}

void CChartControl::OnLButtonDown(int x, int y) {
    // A click in another chart makes it active, and does nothing more.
    if (ActivateChartAt(x, y)) return;
    if (m_nav.Press(x, y)) return;
    if (level_drag::Down(m_core, m_window.Desk(), x, y)) return;
    // A press that draws is the drawing tool's, even when the tool is done
    // with it; one of the pointer on empty chart space scrolls the chart.
    const bool pointer = m_core.m_mouse.nLineTool == kLineToolPointer;
    ApplyMouse(m_core.Mouse().LButtonDown(x, y, m_run.Cursor().GetPeriod()), x, y);
    if (pointer) m_nav.MaybeStartPan(x, y);
}

void CChartControl::OnMouseMove(int x, int y) {
    const bool followed = m_core.m_trainer.m_bCrosshair;
    m_core.m_trainer.m_bMouseIn = true;
    m_core.m_trainer.m_nMouseX = x;
    m_core.m_trainer.m_nMouseY = y;
    if (trade_hover::Move(m_run, x, y) || followed) m_core.RedrawChart();
    if (m_nav.Move(x, y)) return;
    if (level_drag::Move(m_core, x, y)) return;
    ApplyMouse(m_core.Mouse().MouseMove(x, y), x, y);
}

void CChartControl::OnLButtonUp(int x, int y) {
    // A drag on the price scale had no press of the objects; a pan had one,
    // which its release ends.
    if (m_nav.IsDragging() && !m_core.m_mouse.bLButtonDown) {
        m_nav.Release();
        return;
    }
    m_nav.Release();
    if (level_drag::Up(m_core, m_window.Desk(), x, y)) return;
    ApplyMouse(m_core.Mouse().LButtonUp(x, y), x, y);
}

void CChartControl::OnLButtonDblClk(int x, int y) {
    if (ActivateChartAt(x, y)) return;
    if (m_nav.DoubleClick(x, y)) return;
    ApplyMouse(m_core.Mouse().LButtonDblClk(x, y), x, y);
}

void CChartControl::OnRButtonDown(int x, int y) {
    // Its menus are for the chart they are opened on.
    ActivateChartAt(x, y);
    ApplyMouse(m_core.Mouse().RButtonDown(x, y), x, y);
}

void CChartControl::ApplyMouse(const CChartMouse::Outcome& outcome, int x, int y) {
    if (outcome.toolChanged) m_port.StateChanged(CWindowPort::kToolbar);
    if (outcome.askText) {
        m_core.m_mouse.nTextNote = static_cast<int>(m_run.Chart().m_arrDrawing.size()) - 1;
        m_core.RedrawChart();
        // Unanswered now, the note waits for its text.
        if (const std::optional<std::string> text = m_port.AskNoteText()) AnswerNoteText(*text);
    }
    if (outcome.indicatorProperty) {
        OnIndicatorProperty();
        m_port.StateChanged(CWindowPort::kToolbar);
    }
    if (outcome.redraw) m_core.RedrawChart();
    // The chosen command comes back through OnCommand.
    if (outcome.menu != 0) m_port.ShowPopupMenu(outcome.menu, x, y);
}

void CChartControl::OnDeleteLine() {
    m_core.Mouse().DeleteLine();
    m_core.RedrawChart();
}

void CChartControl::OnDeleteAllLines() {
    m_core.Mouse().DeleteAllLines();
    m_core.RedrawChart();
}

void CChartControl::OnLineProperty() {
    std::optional<LineSettings> settings = m_core.Mouse().CurLineSettings();
    if (!settings || !m_port.DoModalLineProperty(*settings)) return;
    if (m_core.Mouse().SetCurLineSettings(*settings)) m_core.RedrawChart();
}

void CChartControl::OnCrosshair() {
    m_core.m_trainer.m_bCrosshair = !m_core.m_trainer.m_bCrosshair;
    m_port.StateChanged(CWindowPort::kTrainer);
    m_core.RedrawChart();
}

void CChartControl::OnMouseLeave() {
    m_core.m_trainer.m_bMouseIn = false;
    if (trade_hover::Leave(m_run) || m_core.m_trainer.m_bCrosshair) m_core.RedrawChart();
}

void CChartControl::OnMouseWheel(int delta, int x, int y, bool ctrl) {
    const Rect& chart = m_core.m_layout.rcChart;
    if (delta == 0 || x < chart.left || x >= chart.right || y < chart.top || y >= chart.bottom)
        return;
    m_nav.Wheel(delta, ctrl);
}
