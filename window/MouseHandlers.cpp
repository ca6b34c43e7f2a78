// The mouse on the main window's chart: the drawing objects (their logic is
// in chart/ChartMouse), the crosshair's pointer and the stop and target
// lines dragged with the pointer tool.
#include <algorithm>
#include <cmath>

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
    if (LevelDragDown(x, y)) return;
    ApplyMouse(Mouse().LButtonDown(x, y, m_run.Cursor().GetPeriod()), x, y);
}

void CTarvelloWindow::OnMouseMove(int x, int y) {
    const bool followed = m_trainer.m_bCrosshair;
    m_trainer.m_bMouseIn = true;
    m_trainer.m_nMouseX = x;
    m_trainer.m_nMouseY = y;
    if (followed) RedrawChart();
    if (LevelDragMove(x, y)) return;
    ApplyMouse(Mouse().MouseMove(x, y), x, y);
}

void CTarvelloWindow::OnLButtonUp(int x, int y) {
    if (LevelDragUp(x, y)) return;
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

// --- dragging a stop, target or entry order's line ---

namespace {

// The price under the pointer on the active chart, on whole points, as
// levels are typed.
double PriceAtPointer(CTarvelloWindow& w, int x, int y) {
    const double price = std::max(0.0, w.m_run.Chart().PointToBarPoint(x, y).fValue);
    return price > 0.0 ? RoundToPoints(price, w.m_run.PricePoint()) : 0.0;
}

bool StopDragDown(CTarvelloWindow& w, int x, int y) {
    bool stop = true;
    const int row = stop_lines::HitTest(w.m_run.Chart(), x, y, &stop);
    if (row < 0) return false;
    const OrderRecord order = w.m_run.Account().Book().GetOpenOrder(row);
    w.m_mouse.stopDrag = {row, stop, stop ? order.StopLoss() : order.TakeProfit()};
    w.SelectOrderRow(row);
    return true;
}

bool PendingDragDown(CTarvelloWindow& w, int x, int y) {
    const std::vector<PendingOrder>& pending = w.m_run.Account().Pending();
    const int k = pending_lines::HitTest(w.m_run.Chart(), pending, x, y);
    if (k < 0) return false;
    w.m_mouse.pendingDrag = {k, pending[static_cast<std::size_t>(k)].fPrice};
    return true;
}

// The line follows the pointer; the level is checked when it is let go.
void StopDragMove(CTarvelloWindow& w, int x, int y) {
    const stop_lines::Drag& drag = w.m_mouse.stopDrag;
    COrder& book = w.m_run.Account().Book();
    if (drag.nRow >= book.GetOpenOrderCount()) return;
    const OrderRecord order = book.GetOpenOrder(drag.nRow);
    const double price = PriceAtPointer(w, x, y);
    book.SetOrderStops(drag.nRow, drag.bStop ? price : order.StopLoss(),
                       drag.bStop ? order.TakeProfit() : price);
}

void PendingDragMove(CTarvelloWindow& w, int x, int y) {
    const double price = PriceAtPointer(w, x, y);
    if (price > 0.0) w.m_run.Account().SetPendingPrice(w.m_mouse.pendingDrag.nOrder, price);
}

// Put back first, so that a refused level leaves the order as it was; then
// given as the trainee would type it.
bool StopDragUp(CTarvelloWindow& w, const stop_lines::Drag& drag) {
    COrder& book = w.m_run.Account().Book();
    if (drag.nRow >= book.GetOpenOrderCount()) return false;
    const OrderRecord order = book.GetOpenOrder(drag.nRow);
    const double sl = order.StopLoss(), tp = order.TakeProfit();
    book.SetOrderStops(drag.nRow, drag.bStop ? drag.fBefore : sl, drag.bStop ? tp : drag.fBefore);
    return w.SetOrderStops(drag.nRow, sl, tp);
}

bool PendingDragUp(CTarvelloWindow& w, const pending_lines::Drag& drag) {
    const std::vector<PendingOrder>& pending = w.m_run.Account().Pending();
    if (drag.nOrder >= static_cast<int>(pending.size())) return false;
    const double price = pending[static_cast<std::size_t>(drag.nOrder)].fPrice;
    w.m_run.Account().SetPendingPrice(drag.nOrder, drag.fBefore);
    return price != drag.fBefore && w.MovePending(drag.nOrder, price);
}

}  // namespace

bool CTarvelloWindow::LevelDragDown(int x, int y) {
    if (m_mouse.nLineTool != kLineToolPointer) return false;
    return StopDragDown(*this, x, y) || PendingDragDown(*this, x, y);
}

bool CTarvelloWindow::LevelDragMove(int x, int y) {
    if (m_mouse.stopDrag.IsDragging())
        StopDragMove(*this, x, y);
    else if (m_mouse.pendingDrag.IsDragging())
        PendingDragMove(*this, x, y);
    else
        return false;
    RedrawChart();
    return true;
}

bool CTarvelloWindow::LevelDragUp(int x, int y) {
    if (!LevelDragMove(x, y)) return false;
    const stop_lines::Drag stop = m_mouse.stopDrag;
    const pending_lines::Drag pending = m_mouse.pendingDrag;
    m_mouse.stopDrag = stop_lines::Drag{};
    m_mouse.pendingDrag = pending_lines::Drag{};
    // A refused or unchanged level is drawn where it is back.
    const bool shown = stop.IsDragging() ? StopDragUp(*this, stop) : PendingDragUp(*this, pending);
    if (!shown) RedrawChart();
    return true;
}
