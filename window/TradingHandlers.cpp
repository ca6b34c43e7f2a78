// The trading desk's handlers of the window: opening and closing orders at
// the current bar, starting the run over, and mirroring the account into the
// statistics boxes and the order list.
#include <algorithm>

#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

bool CTarvelloWindow::GetLotSize(double* lots) const {
    const int sel = m_comboLots.GetCurSel();
    return ParseLotSize(sel >= 0 ? m_comboLots.GetLBText(sel) : m_comboLots.GetEditText(), lots);
}

void CTarvelloWindow::OnLotsEntered() {
    double lots = 0.0;
    if (!GetLotSize(&lots)) return m_port.MessageBox(LotRangeMessage());
    // A typed size that is one of the entries selects it.
    for (int i = 0; i < m_comboLots.GetCount(); ++i) {
        double entry = 0.0;
        if (ParseLotSize(m_comboLots.GetLBText(i), &entry) && entry == lots) {
            m_comboLots.SetCurSel(i);
            m_port.StateChanged(CWindowPort::kLots);
            return;
        }
    }
}

void CTarvelloWindow::OpenOrder(int direction) {
    if (m_comboCurrency.GetCount() == 0) return;
    // Before the run's first bar there is no price to trade at.
    if (!m_kbar.HasLastBar()) return;
    double lots = 0.0;
    if (!GetLotSize(&lots)) return m_port.MessageBox(LotRangeMessage());
    const BarRecord bar = m_kbar.GetLastBar();
    OrderRecord order;
    order.nOpenTime = bar.time;
    order.nDirection = direction;
    order.fOrderSize = lots;
    order.SetSymbol(GetSelectedSymbol());
    order.fOpenPrice = order.fCurPrice = m_account.Book().FillPrice(direction, bar.close);
    if (!TakeNextStops(order)) return;
    m_account.Open(order);
    m_port.StateChanged(CWindowPort::kOrderList);
    RedrawChart();
}

void CTarvelloWindow::OnCloseOrder() {
    const int row = m_account.List().GetCurSel();
    if (row < 0) return;
    if (m_comboCurrency.GetCount() == 0) return;
    if (!m_kbar.HasLastBar()) return;
    if (m_account.Close(row, m_kbar.GetLastBar()))
        m_port.StateChanged(CWindowPort::kBalanceCurve);
    m_port.StateChanged(CWindowPort::kOrderList | CWindowPort::kStatistics);
    RedrawChart();
}

void CTarvelloWindow::OnRetrain() {
    // The run that is wiped stays among the saved ones.
    SaveLastRun();
    m_kbar.ResetChart();
    m_account.Reset();
    m_barIndex.ResetIndex();
    m_trainer.m_clock.Reset();
    StopPlay();
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve);
    m_chartMouse.DeleteAllLines();
    m_kbar.RemoveAllIndicates();
    RedrawChart();
}

void CTarvelloWindow::RefreshAccountStats() {
    m_account.RefreshStats();
    UpdateStatistics();
}

void CTarvelloWindow::RefreshFloatProfit() {
    m_account.RefreshFloat();
    UpdateStatistics();
}

void CTarvelloWindow::SelectOrderRow(int row) {
    m_account.SelectRow(row);
    m_port.StateChanged(CWindowPort::kOrderList);
}

void CTarvelloWindow::RefreshOrderList() {
    m_account.RefreshRows();
    m_port.StateChanged(CWindowPort::kOrderList);
}
