// The mouse on the main window's chart: the drawing objects (their logic is
// in chart/ChartMouse), the crosshair's pointer and the stop and target
// lines dragged with the pointer tool.
#include <algorithm>
#include <cmath>

#include "window/LevelDrag.h"
#include "window/ShapeOrders.h"
#include "window/TarvelloWindow.h"

void CTarvelloWindow::OnDeleteKey() {
    Mouse().DeleteSelectedLines();
    RedrawChart();
}

// --- mouse on the chart ---

bool CTarvelloWindow::ActivateChartAt(int x, int y) {
    const int k = m_run.ChartCount() > 1 ? ChartAt(x, y) : -1;
    if (k < 0 || k == m_run.ActiveChart()) return false;
    ActivateChart(k);
    return true;
}

void CTarvelloWindow::OnLButtonDown(int x, int y) {
    // A click in another chart makes it active, and does nothing more.
    if (ActivateChartAt(x, y)) return;
    if (level_drag::Down(*this, x, y)) return;
    ApplyMouse(Mouse().LButtonDown(x, y, m_run.Cursor().GetPeriod()), x, y);
}

void CTarvelloWindow::OnMouseMove(int x, int y) {
    const bool followed = m_trainer.m_bCrosshair;
    m_trainer.m_bMouseIn = true;
    m_trainer.m_nMouseX = x;
    m_trainer.m_nMouseY = y;
    if (followed) RedrawChart();
    if (level_drag::Move(*this, x, y)) return;
    ApplyMouse(Mouse().MouseMove(x, y), x, y);
}

void CTarvelloWindow::OnLButtonUp(int x, int y) {
    if (level_drag::Up(*this, x, y)) return;
    ApplyMouse(Mouse().LButtonUp(x, y), x, y);
}

void CTarvelloWindow::OnLButtonDblClk(int x, int y) {
    if (ActivateChartAt(x, y)) return;
    ApplyMouse(Mouse().LButtonDblClk(x, y), x, y);
}

void CTarvelloWindow::OnRButtonDown(int x, int y) {
    // Its menus are for the chart they are opened on.
    ActivateChartAt(x, y);
    ApplyMouse(Mouse().RButtonDown(x, y), x, y);
}

void CTarvelloWindow::ApplyMouse(const CChartMouse::Outcome& outcome, int x, int y) {
    if (outcome.toolChanged) m_port.StateChanged(CWindowPort::kToolbar);
    if (outcome.askText) {
        m_mouse.nTextNote = static_cast<int>(m_run.Chart().m_arrDrawing.size()) - 1;
        RedrawChart();
        // Unanswered now, the note waits for its text.
        if (const std::optional<std::string> text = m_port.AskNoteText())
            AnswerNoteText(*this, *text);
    }
    if (outcome.indicatorProperty) OnCommand(ID_INDICATOR_PROPERTY);
    if (outcome.redraw) RedrawChart();
    // The chosen command comes back through OnCommand.
    if (outcome.menu != 0) m_port.ShowPopupMenu(outcome.menu, x, y);
}

void CTarvelloWindow::OnDeleteLine() {
    Mouse().DeleteLine();
    RedrawChart();
}

void CTarvelloWindow::OnDeleteAllLines() {
    Mouse().DeleteAllLines();
    RedrawChart();
}

void CTarvelloWindow::OnLineProperty() {
    std::optional<LineSettings> settings = Mouse().CurLineSettings();
    if (!settings || !m_port.DoModalLineProperty(*settings)) return;
    if (Mouse().SetCurLineSettings(*settings)) RedrawChart();
}
