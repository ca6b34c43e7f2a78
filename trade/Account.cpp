/*
 * Keeps a training run's account in step: each trade operation changes the order book first, then
 * passes any newly closed order to the balance curve, refills the order list's rows from the book,
 * refreshes the statistics and restores a selection. Pending entry orders, the margin-call state,
 * slippage draws, tickets and equity points sit beside the book. Take copies all of it into an
 * AccountState and Apply puts such a state back, while Reset returns to the empty book.
 */
#include "trade/Account.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Format.h"
#include "trade/Excursion.h"

namespace {

// Formats the value the way its statistics box shows it and parses the text back, so the result
// equals the displayed figure rather than the full double.
double AsShown(double v) {
    return std::atof(FormatStatDouble(v).c_str());
}

}  // namespace

// Only the four money figures are rounded; the win and loss counts are copied unchanged.
AccountStats AccountStats::Rounded() const {
    AccountStats s = *this;
    s.fTotalMoney = AsShown(fTotalMoney);
    s.fTotalProfit = AsShown(fTotalProfit);
    s.fFloatProfit = AsShown(fFloatProfit);
    s.fProfitRate = AsShown(fProfitRate);
    return s;
}

void CAccount::Reset() {
    m_book.Reset();
    m_arrPending.clear();
    m_arrRemoved.clear();
    m_nMarginCalls = 0;
    m_nMarginCallTime = 0;
    m_bMarginCalled = false;
    m_fMarginCallLevel = 0.0;
    m_nSlipDraws = 0;
    m_nNextTicket = 1;
    m_arrEquity.clear();
    // The emptied book gives 10000, 0, 0, a rate of 1 and no wins or losses.
    RefreshStats();
    // No row may name an order of the finished run.
    RefreshRows();
    m_curve.ResetCurve(m_book.Deposit());
}

void CAccount::Open(const OrderRecord& order) {
    OrderRecord opened = order;
    opened.nTicket = m_nNextTicket++;
    // The excursion starts at the current price when one is set, otherwise at the open price; an
    // order with fCurPrice 0 starts at its open price.
    ExtendExcursion(opened, opened.fCurPrice > 0.0 ? opened.fCurPrice : opened.fOpenPrice);
    m_book.AddOpenOrder(opened);
    RefreshRows();
    // Selects the list's last row, index GetCount() - 1.
    SelectRow(m_list.GetCount() - 1);
}

bool CAccount::Close(int row, const BarRecord& bar) {
    // The history count before closing tells whether the close happened and where the new history
    // order sits: with 5 closed before and 6 after, GetHstOrder(5) goes to the curve.
    const int closed = m_book.GetHstOrderCount();
    m_book.CloseOrder(row, bar);
    const bool done = m_book.GetHstOrderCount() > closed;
    if (done) m_curve.AddClosedOrder(m_book.GetHstOrder(closed));
    RefreshRows();
    RefreshStats();
    // Selects the row above; closing row 0 keeps row 0 selected through the max.
    SelectRow(std::max(row - 1, 0));
    return done;
}

bool CAccount::ClosePart(int row, double lots, const BarRecord& bar) {
    if (!m_book.ClosePart(row, lots, bar)) return false;
    // The closed part is taken as the book's last history order.
    m_curve.AddClosedOrder(m_book.GetHstOrder(m_book.GetHstOrderCount() - 1));
    RefreshRows();
    RefreshStats();
    SelectRow(row);
    return true;
}

// Neither rows nor statistics are refreshed here; the caller must run RefreshStats and RefreshRows
// afterwards.
void CAccount::CloseAt(int row, std::int32_t time, double price, int reason) {
    m_book.CloseOrderAt(row, time, price, reason);
    m_curve.AddClosedOrder(m_book.GetHstOrder(m_book.GetHstOrderCount() - 1));
}

bool CAccount::SetOrderStops(int row, double stopLoss, double takeProfit) {
    if (!m_book.SetOrderStops(row, stopLoss, takeProfit)) return false;
    // Read before RefreshRows, which clears the selection, so it can be restored afterwards.
    const int selected = m_list.GetCurSel();
    RefreshRows();
    SelectRow(selected);
    return true;
}

bool CAccount::SetPendingPrice(int k, double price) {
    if (k < 0 || k >= static_cast<int>(m_arrPending.size())) return false;
    m_arrPending[static_cast<std::size_t>(k)].fPrice = price;
    return true;
}

bool CAccount::Remove(int k, int reason, std::int32_t time) {
    if (k < 0 || k >= static_cast<int>(m_arrPending.size())) return false;
    m_arrRemoved.push_back({m_arrPending[static_cast<std::size_t>(k)], reason, time});
    // Pending orders after k move down one index.
    m_arrPending.erase(m_arrPending.begin() + k);
    return true;
}

void CAccount::Fill(int k, double price, std::int32_t time, double margin) {
    // at throws on a bad index. The reference is only read before the erase at the end, which
    // would invalidate it.
    const PendingOrder& order = m_arrPending.at(static_cast<std::size_t>(k));
    OrderRecord filled;
    filled.SetSymbol(order.strSymbol);
    filled.nOpenTime = time;
    filled.nDirection = order.Direction();
    filled.fOrderSize = order.fLots;
    filled.fOpenPrice = filled.fCurPrice = price;
    // The stop loss and take profit are stored in fReserved1 and fReserved2, and the risk is
    // derived from the stop loss.
    filled.fReserved1 = order.fStopLoss;
    filled.fReserved2 = order.fTakeProfit;
    filled.fPoint = order.fPoint;
    filled.fRisk = m_book.RiskAt(filled, order.fStopLoss);
    filled.bFromFill = true;
    filled.fMargin = margin;
    filled.nTicket = m_nNextTicket++;
    m_book.AddOpenOrder(filled);
    m_arrPending.erase(m_arrPending.begin() + k);
}

bool CAccount::SetOrderTrail(int row, int points) {
    if (!m_book.SetOrderTrail(row, points)) return false;
    const int selected = m_list.GetCurSel();
    RefreshRows();
    SelectRow(selected);
    return true;
}

void CAccount::RefreshFloat() {
    m_stats.fFloatProfit = m_book.GetFloatProfit();
}

void CAccount::RefreshStats() {
    m_stats.fFloatProfit = m_book.GetFloatProfit();
    m_stats.fTotalProfit = m_book.GetHstProfit();
    m_stats.fTotalMoney = m_book.Deposit() + m_stats.fTotalProfit;
    // With a deposit of 10000 and 500 of closed profit, the total is 10500 and the rate 1.05; the
    // empty book gives a rate of 1.
    m_stats.fProfitRate = m_stats.fTotalMoney / m_book.Deposit();
    m_stats.nWinOrders = m_book.GetWinCount();
    m_stats.nLossOrders = m_book.GetLossCount();
}

void CAccount::RefreshRows() {
    std::vector<OrderRecord> orders;
    m_book.GetOpenOrders(orders);
    // The rows show lots as finely as the book counts them.
    m_list.SetExactLots(m_book.IsExact());
    m_list.FillOrders(orders);
}

MarginStats CAccount::Margin() const {
    // The balance and floating profit as the statistics show them.
    MarginStats m;
    m.fBalance = m_stats.fTotalMoney;
    m.fEquity = m.fBalance + m_stats.fFloatProfit;
    m.fMargin = m_book.UsedMargin();
    m.fFree = m.fEquity - m.fMargin;
    // The level stays empty without used margin. With balance 10000, floating -200 and margin
    // 1000: equity 9800, free 8800, level 980.
    if (m.fMargin > 0.0) m.fLevel = m.fEquity / m.fMargin * 100.0;
    return m;
}

std::optional<double> CAccount::LevelWith(double floating) const {
    const double used = m_book.UsedMargin();
    // The negated test also rejects a NaN margin.
    if (!(used > 0.0)) return std::nullopt;
    // Works from the book's unrounded deposit and closed profit, not from m_stats.
    return (m_book.Deposit() + m_book.GetHstProfit() + floating) / used * 100.0;
}

bool CAccount::CallMargin(std::optional<double> level, std::int32_t time) {
    // No call when there is no level, when the level is at or above 100, or while a call already
    // stands.
    if (!level || *level >= kMarginCallLevel || m_bMarginCalled) return false;
    m_bMarginCalled = true;
    ++m_nMarginCalls;
    m_nMarginCallTime = time;
    m_fMarginCallLevel = *level;
    return true;
}

void CAccount::ClearMarginCall() {
    if (!(m_book.UsedMargin() > 0.0)) m_bMarginCalled = false;
}

AccountState CAccount::Take() const {
    AccountState s;
    m_book.GetOpenOrders(s.arrOpenOrders);
    s.arrHstOrders = m_book.HstOrders();
    s.totals = m_book.GetTotals();
    s.stats = m_stats;
    s.fBalance = m_curve.m_fBalance;
    s.arrBalance = m_curve.m_arrBalance;
    s.arrRows = m_list.Rows();
    s.nSelectedRow = m_list.GetCurSel();
    s.arrPending = m_arrPending;
    s.arrRemoved = m_arrRemoved;
    s.nMarginCalls = m_nMarginCalls;
    s.nMarginCallTime = m_nMarginCallTime;
    s.bMarginCalled = m_bMarginCalled;
    s.fMarginCallLevel = m_fMarginCallLevel;
    s.nSlipDraws = m_nSlipDraws;
    s.nNextTicket = m_nNextTicket;
    s.arrEquity = m_arrEquity;
    return s;
}

void CAccount::Apply(const AccountState& s) {
    m_book.Reset();
    m_book.SetHstOrders(s.arrHstOrders);
    for (const OrderRecord& order : s.arrOpenOrders) m_book.AddOpenOrder(order);
    m_book.SetTotals(s.totals);
    m_stats = s.stats;
    // The curve's start is its first balance point, or the deposit when the saved curve is empty.
    m_curve.m_fStart = s.arrBalance.empty() ? m_book.Deposit() : s.arrBalance[0];
    m_curve.m_fBalance = s.fBalance;
    m_curve.m_arrBalance = s.arrBalance;
    m_list.SetRows(s.arrRows, s.nSelectedRow, s.arrOpenOrders);
    m_arrPending = s.arrPending;
    m_arrRemoved = s.arrRemoved;
    m_nMarginCalls = s.nMarginCalls;
    m_nMarginCallTime = s.nMarginCallTime;
    m_bMarginCalled = s.bMarginCalled;
    m_fMarginCallLevel = s.fMarginCallLevel;
    m_nSlipDraws = s.nSlipDraws;
    m_nNextTicket = s.nNextTicket;
    m_arrEquity = s.arrEquity;
}

void CAccount::AddEquity(const EquityPoint& point) {
    if (!m_arrEquity.empty() && m_arrEquity.back().nTime >= point.nTime) {
        // Not in time order: a point at or before the last replaces those
        // from its time on (the list is built anew; it happens only when a
        // move lands where points are already, which a step back prevents).
        std::vector<EquityPoint> kept;
        // With points at times 10, 20 and 30 and a new point at 20, only 10 is kept, giving 10 and
        // then 20.
        for (std::size_t i = 0; i < m_arrEquity.size() && m_arrEquity[i].nTime < point.nTime; ++i)
            kept.push_back(m_arrEquity[i]);
        m_arrEquity = GrowingList<EquityPoint>(kept);
    }
    m_arrEquity.push_back(point);
}
