// The mouse on the main window's chart: the drawing objects (their logic is
// in chart/ChartMouse), the crosshair's pointer and the stop and target
// lines dragged with the pointer tool.
#include <algorithm>
#include <cmath>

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
    if (StopDragDown(x, y) || PendingDragDown(x, y)) return;
    ApplyMouse(Mouse().LButtonDown(x, y, m_run.Cursor().GetPeriod()), x, y);
}

void CTarvelloWindow::OnMouseMove(int x, int y) {
    const bool followed = m_trainer.m_bCrosshair;
    m_trainer.m_bMouseIn = true;
    m_trainer.m_nMouseX = x;
    m_trainer.m_nMouseY = y;
    if (followed) RedrawChart();
    if (StopDragMove(x, y) || PendingDragMove(x, y)) return;
    ApplyMouse(Mouse().MouseMove(x, y), x, y);
}

void CTarvelloWindow::OnLButtonUp(int x, int y) {
    if (StopDragUp(x, y) || PendingDragUp(x, y)) return;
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

double CTarvelloWindow::PriceAtPointer(int x, int y) {
    // On whole points, as levels are typed.
    const double price = std::max(0.0, m_run.Chart().PointToBarPoint(x, y).fValue);
    return price > 0.0 ? std::round(price / PointSize(price)) * PointSize(price) : 0.0;
}

bool CTarvelloWindow::StopDragDown(int x, int y) {
    if (m_mouse.nLineTool != kLineToolPointer) return false;
    bool stop = true;
    const int row = stop_lines::HitTest(m_run.Chart(), x, y, &stop);
    if (row < 0) return false;
    const OrderRecord order = m_run.Account().Book().GetOpenOrder(row);
    m_mouse.stopDrag = {row, stop, stop ? order.StopLoss() : order.TakeProfit()};
    SelectOrderRow(row);
    return true;
}

bool CTarvelloWindow::StopDragMove(int x, int y) {
    const stop_lines::Drag& drag = m_mouse.stopDrag;
    if (!drag.IsDragging()) return false;
    const int row = drag.nRow;
    COrder& book = m_run.Account().Book();
    if (row >= book.GetOpenOrderCount()) return false;
    const OrderRecord order = book.GetOpenOrder(row);
    // The line follows the pointer; the level is checked when it is let go.
    // On whole points, as levels are typed.
    const double price = PriceAtPointer(x, y);
    book.SetOrderStops(row, drag.bStop ? price : order.StopLoss(),
                       drag.bStop ? order.TakeProfit() : price);
    RedrawChart();
    return true;
}

bool CTarvelloWindow::StopDragUp(int x, int y) {
    if (!m_mouse.stopDrag.IsDragging()) return false;
    StopDragMove(x, y);
    const stop_lines::Drag drag = m_mouse.stopDrag;
    m_mouse.stopDrag = stop_lines::Drag{};
    COrder& book = m_run.Account().Book();
    if (drag.nRow >= book.GetOpenOrderCount()) return true;
    const OrderRecord order = book.GetOpenOrder(drag.nRow);
    const double sl = order.StopLoss(), tp = order.TakeProfit();
    // Put back first, so that a refused level leaves the order as it was.
    book.SetOrderStops(drag.nRow, drag.bStop ? drag.fBefore : sl, drag.bStop ? tp : drag.fBefore);
    if (!SetOrderStops(drag.nRow, sl, tp)) RedrawChart();
    return true;
}

bool CTarvelloWindow::PendingDragDown(int x, int y) {
    if (m_mouse.nLineTool != kLineToolPointer) return false;
    const std::vector<PendingOrder>& pending = m_run.Account().Pending();
    const int k = pending_lines::HitTest(m_run.Chart(), pending, x, y);
    if (k < 0) return false;
    m_mouse.pendingDrag = {k, pending[static_cast<std::size_t>(k)].fPrice};
    return true;
}

bool CTarvelloWindow::PendingDragMove(int x, int y) {
    const pending_lines::Drag& drag = m_mouse.pendingDrag;
    if (!drag.IsDragging()) return false;
    // The line follows the pointer; the price is checked when it is let go.
    const double price = PriceAtPointer(x, y);
    if (price > 0.0) m_run.Account().SetPendingPrice(drag.nOrder, price);
    RedrawChart();
    return true;
}

bool CTarvelloWindow::PendingDragUp(int x, int y) {
    if (!m_mouse.pendingDrag.IsDragging()) return false;
    PendingDragMove(x, y);
    const pending_lines::Drag drag = m_mouse.pendingDrag;
    m_mouse.pendingDrag = pending_lines::Drag{};
    const std::vector<PendingOrder>& pending = m_run.Account().Pending();
    if (drag.nOrder >= static_cast<int>(pending.size())) return true;
    const double price = pending[static_cast<std::size_t>(drag.nOrder)].fPrice;
    // Put back first, so that a refused price leaves the order as it was.
    m_run.Account().SetPendingPrice(drag.nOrder, drag.fBefore);
    if (price == drag.fBefore || !MovePending(drag.nOrder, price)) RedrawChart();
    return true;
}
