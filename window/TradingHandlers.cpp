// The trade panel's handlers of the window: the lot size, opening and
// closing orders at the current bar, starting the run over, and the order
// list's selection.
#include <algorithm>

#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

bool CDeskControl::GetLotSize(double* lots) const {
    const int sel = m_core.m_comboLots.GetCurSel();
    return ParseLotSize(
        sel >= 0 ? m_core.m_comboLots.GetLBText(sel) : m_core.m_comboLots.GetEditText(), lots,
        m_run.IsExact());
}

void CDeskControl::OnLotsEntered() {
    double lots = 0.0;
    if (!GetLotSize(&lots)) return m_port.MessageBox(LotRangeMessage(m_run.IsExact()));
    // A typed size that is one of the entries selects it.
    for (int i = 0; i < m_core.m_comboLots.GetCount(); ++i) {
        double entry = 0.0;
        if (ParseLotSize(m_core.m_comboLots.GetLBText(i), &entry, m_run.IsExact()) &&
            entry == lots) {
            m_core.m_comboLots.SetCurSel(i);
            m_port.StateChanged(CWindowPort::kLots);
            return;
        }
    }
}

void CDeskControl::OpenOrder(int direction) {
    if (m_core.m_comboCurrency.GetCount() == 0) return;
    // Before the run's first bar there is no price to trade at.
    if (!m_run.Chart().HasLastBar()) return;
    double lots = 0.0;
    if (!GetLotSize(&lots)) return m_port.MessageBox(LotRangeMessage(m_run.IsExact()));
    const bool withLevels =
        m_run.Desk().m_fNextStopLoss > 0.0 || m_run.Desk().m_fNextTakeProfit > 0.0;
    const CTrainingRun::TradeOutcome outcome = m_run.Open(direction, lots);
    if (outcome.status != CTrainingRun::TradeStatus::kDone) return ReportTrade(outcome);
    // The levels were for this order only.
    if (withLevels) m_port.StateChanged(CWindowPort::kDesk);
    m_port.StateChanged(CWindowPort::kOrderList | CWindowPort::kChallenge);
    m_core.RedrawChart();
}

void CDeskControl::OnCloseOrder() {
    const int row = m_run.Account().List().GetCurSel();
    if (row < 0 || m_core.m_comboCurrency.GetCount() == 0 || !m_run.Chart().HasLastBar()) return;
    if (m_run.Close(row).status == CTrainingRun::TradeStatus::kDone)
        m_port.StateChanged(CWindowPort::kBalanceCurve);
    m_port.StateChanged(CWindowPort::kOrderList | CWindowPort::kStatistics);
    m_core.RedrawChart();
    // A close can pass a challenge, or break its limit.
    m_window.Skill().Judge();
}

void CDeskControl::OnRetrain() {
    // The run that is wiped stays among the saved ones, and in the record.
    m_window.Skill().EndRun(RunEnd::kRetrained);
    m_window.Files().SaveLastRun();
    // Its shots went with it; the new run starts with none.
    m_core.m_shots.Restart();
    m_run.Retrain();
    m_window.Skill().BeginRun(false);
    m_core.StopPlay();
    m_core.m_mouse.nCurLine = -1;
    m_port.StateChanged(CWindowPort::kStatistics | CWindowPort::kOrderList |
                        CWindowPort::kBalanceCurve);
    m_core.RedrawChart();
}

void CDeskControl::SelectOrderRow(int row) {
    m_run.Account().SelectRow(row);
    m_port.StateChanged(CWindowPort::kOrderList);
}

// --- entry orders, trailing stops, break-even ---

bool CDeskControl::ShowTrade(const CTrainingRun::TradeOutcome& outcome, unsigned changes) {
    if (outcome.status != CTrainingRun::TradeStatus::kDone) {
        ReportTrade(outcome);
        return false;
    }
    m_port.StateChanged(CWindowPort::kOrderList | CWindowPort::kChallenge | changes);
    m_core.RedrawChart();
    m_window.Skill().Judge();
    return true;
}

bool CDeskControl::PlacePending(PendingType type, double price, std::int64_t expiry) {
    if (m_core.m_comboCurrency.GetCount() == 0 || !m_run.Chart().HasLastBar()) return false;
    double lots = 0.0;
    if (!GetLotSize(&lots)) {
        m_port.MessageBox(LotRangeMessage(m_run.IsExact()));
        return false;
    }
    // The next order's levels went to it.
    return ShowTrade(m_run.Place(type, lots, price, expiry), CWindowPort::kDesk);
}

bool CDeskControl::MovePending(int k, double price) {
    return ShowTrade(m_run.MovePending(k, price), 0);
}

bool CDeskControl::CancelPending(int k) {
    if (!m_run.Cancel(k)) return false;
    return ShowTrade({}, 0);
}

bool CDeskControl::ClosePart(double lots) {
    const int row = m_run.Account().List().GetCurSel();
    if (row < 0 || m_core.m_comboCurrency.GetCount() == 0 || !m_run.Chart().HasLastBar())
        return false;
    return ShowTrade(m_run.ClosePart(row, lots),
                     CWindowPort::kStatistics | CWindowPort::kBalanceCurve);
}

bool CDeskControl::SetTrail(int row, int points) {
    return ShowTrade(m_run.SetTrail(row, points), 0);
}

bool CDeskControl::BreakEven(int row) {
    return ShowTrade(m_run.BreakEven(row), 0);
}
