// A stop, target or entry order's line dragged with the pointer tool: the
// line follows the pointer, and the level is checked as if typed when it is
// let go (or put back when the drag is cancelled).
#include "window/LevelDrag.h"

#include <algorithm>

#include "window/DeskControl.h"

namespace {

// The price under the pointer on the active chart, on whole points, as
// levels are typed.
double PriceAtPointer(CWindowCore& w, int x, int y) {
    const double price = std::max(0.0, w.m_run.Chart().PointToBarPoint(x, y).fValue);
    return price > 0.0 ? RoundToPoints(price, w.m_run.PricePoint()) : 0.0;
}

bool StopDragDown(CWindowCore& w, CDeskControl& desk, int x, int y) {
    bool stop = true;
    const int row = stop_lines::HitTest(w.m_run.Chart(), x, y, &stop);
    if (row < 0) return false;
    const OrderRecord order = w.m_run.Account().Book().GetOpenOrder(row);
    w.m_mouse.stopDrag = {row, stop, stop ? order.StopLoss() : order.TakeProfit()};
    desk.SelectOrderRow(row);
    return true;
}

bool PendingDragDown(CWindowCore& w, int x, int y) {
    const std::vector<PendingOrder>& pending = w.m_run.Account().Pending();
    const int k = pending_lines::HitTest(w.m_run.Chart(), pending, x, y);
    if (k < 0) return false;
    w.m_mouse.pendingDrag = {k, pending[static_cast<std::size_t>(k)].fPrice};
    return true;
}

// The line follows the pointer; the level is checked when it is let go.
void StopDragMove(CWindowCore& w, int x, int y) {
    const stop_lines::Drag& drag = w.m_mouse.stopDrag;
    COrder& book = w.m_run.Account().Book();
    if (drag.nRow >= book.GetOpenOrderCount()) return;
    const OrderRecord order = book.GetOpenOrder(drag.nRow);
    const double price = PriceAtPointer(w, x, y);
    book.SetOrderStops(drag.nRow, drag.bStop ? price : order.StopLoss(),
                       drag.bStop ? order.TakeProfit() : price);
}

void PendingDragMove(CWindowCore& w, int x, int y) {
    const double price = PriceAtPointer(w, x, y);
    if (price > 0.0) w.m_run.Account().SetPendingPrice(w.m_mouse.pendingDrag.nOrder, price);
}

// Put back first, so that a refused level leaves the order as it was; then
// given as the trainee would type it.
bool StopDragUp(CWindowCore& w, CDeskControl& desk, const stop_lines::Drag& drag) {
    COrder& book = w.m_run.Account().Book();
    if (drag.nRow >= book.GetOpenOrderCount()) return false;
    const OrderRecord order = book.GetOpenOrder(drag.nRow);
    const double sl = order.StopLoss(), tp = order.TakeProfit();
    book.SetOrderStops(drag.nRow, drag.bStop ? drag.fBefore : sl, drag.bStop ? tp : drag.fBefore);
    return desk.SetOrderStops(drag.nRow, sl, tp);
}

bool PendingDragUp(CWindowCore& w, CDeskControl& desk, const pending_lines::Drag& drag) {
    const std::vector<PendingOrder>& pending = w.m_run.Account().Pending();
    if (drag.nOrder >= static_cast<int>(pending.size())) return false;
    const double price = pending[static_cast<std::size_t>(drag.nOrder)].fPrice;
    w.m_run.Account().SetPendingPrice(drag.nOrder, drag.fBefore);
    return price != drag.fBefore && desk.MovePending(drag.nOrder, price);
}

}  // namespace

namespace level_drag {

bool Down(CWindowCore& w, CDeskControl& desk, int x, int y) {
    if (w.m_mouse.nLineTool != kLineToolPointer) return false;
    return StopDragDown(w, desk, x, y) || PendingDragDown(w, x, y);
}

bool Move(CWindowCore& w, int x, int y) {
    if (w.m_mouse.stopDrag.IsDragging())
        StopDragMove(w, x, y);
    else if (w.m_mouse.pendingDrag.IsDragging())
        PendingDragMove(w, x, y);
    else
        return false;
    w.RedrawChart();
    return true;
}

bool Up(CWindowCore& w, CDeskControl& desk, int x, int y) {
    if (!Move(w, x, y)) return false;
    const stop_lines::Drag stop = w.m_mouse.stopDrag;
    const pending_lines::Drag pending = w.m_mouse.pendingDrag;
    w.m_mouse.stopDrag = stop_lines::Drag{};
    w.m_mouse.pendingDrag = pending_lines::Drag{};
    // A refused or unchanged level is drawn where it is back.
    const bool shown =
        stop.IsDragging() ? StopDragUp(w, desk, stop) : PendingDragUp(w, desk, pending);
    if (!shown) w.RedrawChart();
    return true;
}

bool Cancel(CWindowCore& w) {
    const stop_lines::Drag stop = w.m_mouse.stopDrag;
    const pending_lines::Drag pending = w.m_mouse.pendingDrag;
    if (!stop.IsDragging() && !pending.IsDragging()) return false;
    w.m_mouse.stopDrag = stop_lines::Drag{};
    w.m_mouse.pendingDrag = pending_lines::Drag{};
    // The line followed the pointer: its level goes back to where the press
    // found it, unchecked and unchanged.
    COrder& book = w.m_run.Account().Book();
    if (stop.IsDragging() && stop.nRow < book.GetOpenOrderCount()) {
        const OrderRecord order = book.GetOpenOrder(stop.nRow);
        book.SetOrderStops(stop.nRow, stop.bStop ? stop.fBefore : order.StopLoss(),
                           stop.bStop ? order.TakeProfit() : stop.fBefore);
    }
    if (pending.IsDragging() &&
        pending.nOrder < static_cast<int>(w.m_run.Account().Pending().size()))
        w.m_run.Account().SetPendingPrice(pending.nOrder, pending.fBefore);
    w.RedrawChart();
    return true;
}

}  // namespace level_drag
