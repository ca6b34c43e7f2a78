#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "trade/BalanceCurve.h"
#include "trade/EquityPoint.h"
#include "trade/GrowingList.h"
#include "trade/ListBoxOrder.h"
#include "trade/Order.h"
#include "trade/OrderRecord.h"
#include "trade/PendingOrder.h"

// The six statistics of the trade panel as its boxes show them.
struct AccountStats {
    double fTotalMoney = kInitialMoney;
    double fTotalProfit = 0.0;
    double fFloatProfit = 0.0;
    double fProfitRate = 0.0;
    int nWinOrders = 0;
    int nLossOrders = 0;

    // Each money figure as its box holds it: the text of 15 significant
    // digits read back.
    AccountStats Rounded() const;
    bool operator==(const AccountStats&) const = default;
};

// The margin side of a broker account: the balance, the equity (balance
// and floating profit), the margin the positions hold, what is free of it,
// and the margin level (equity over used margin, per cent; none without
// margin held).
struct MarginStats {
    double fBalance = kInitialMoney;
    double fEquity = kInitialMoney;
    double fMargin = 0.0;
    double fFree = kInitialMoney;
    std::optional<double> fLevel;
};

// The margin level at which a broker account is warned, once while it
// holds margin.
constexpr double kMarginCallLevel = 100.0;

// What a saved state of the account holds: the book, the statistics, the
// curve and the order list. The closed orders, the curve's points and the
// pending orders that left only grow between resets: their lists share what
// they hold with the account and with the states taken before, so that a
// state costs what the open orders, the rows and the waiting entry orders
// cost, not what the journal holds.
struct AccountState {
    std::vector<OrderRecord> arrOpenOrders;
    GrowingList<OrderRecord> arrHstOrders;
    COrder::Totals totals;
    AccountStats stats;
    double fBalance = kInitialMoney;
    GrowingList<double> arrBalance{kInitialMoney};
    // The rows as they were shown, and the selected one.
    std::vector<std::string> arrRows;
    int nSelectedRow = -1;
    // Entry orders waiting for their price, in the order they were placed,
    // and those that left unfilled.
    std::vector<PendingOrder> arrPending;
    GrowingList<RemovedPending> arrRemoved;
    // Margin calls so far, the time of the last, whether the level is below
    // the call now; and the slippage draws made so far.
    int nMarginCalls = 0;
    std::int32_t nMarginCallTime = 0;
    bool bMarginCalled = false;
    double fMarginCallLevel = 0.0;
    std::int64_t nSlipDraws = 0;
    // The ticket the next order opened gets, and the equity after each move.
    std::int32_t nNextTicket = 1;
    GrowingList<EquityPoint> arrEquity;

    // The whole state, element by element.
    bool operator==(const AccountState&) const = default;
};

// The account of one training run: the order book, the balance curve of its
// closed orders, the order list's rows and selection, and the six
// statistics. Its operations keep them in step as the trade panel shows
// them.
class CAccount {
public:
    CAccount() = default;

    const COrder& Book() const { return m_book; }
    COrder& Book() { return m_book; }
    const CBalanceCurve& Curve() const { return m_curve; }
    const CListBoxOrder& List() const { return m_list; }
    const AccountStats& Stats() const { return m_stats; }

    // Starts over: an empty book (its spread, pair and exact switch kept),
    // no entry orders, the statistics the empty book gives, no rows, the
    // curve at the starting money.
    void Reset();

    // Values the open orders of the market's pair at the bar's close.
    void MarkToMarket(const BarRecord& bar) { m_book.MarkToMarket(bar); }
    // Adds `order` to the open orders; the rows are refilled and the new
    // one selected.
    void Open(const OrderRecord& order);
    // Closes the row's order at the bar (another pair's at its last
    // valuation): a curve point, the statistics, the rows, the row above
    // selected. False when no order was closed.
    bool Close(int row, const BarRecord& bar);
    // Closes `lots` of the row's order at the bar: a curve point, the
    // statistics, the rows, the row kept selected. False when nothing closed.
    bool ClosePart(int row, double lots, const BarRecord& bar);
    // Closes the row's order at a stop or target: its curve point; the
    // statistics and rows are refreshed by RefreshStats and RefreshRows.
    void CloseAt(int row, std::int32_t time, double price, int reason);
    // Gives the row's order new levels, or a trailing stop; the rows
    // refilled, the selection kept.
    bool SetOrderStops(int row, double stopLoss, double takeProfit);
    bool SetOrderTrail(int row, int points);

    // --- entry orders ---
    const std::vector<PendingOrder>& Pending() const { return m_arrPending; }
    const GrowingList<RemovedPending>& Removed() const { return m_arrRemoved; }
    void Place(const PendingOrder& order) { m_arrPending.push_back(order); }
    // Pending order `k` leaves unfilled, cancelled or expired at `time`;
    // false when there is no such order.
    bool Remove(int k, int reason, std::int32_t time);
    // Pending order `k` waits for `price` from now on; false when there is
    // no such order.
    bool SetPendingPrice(int k, double price);
    // Pending order `k` filled at `price` and `time`: an open order from
    // then on (the rows are refreshed by RefreshRows).
    void Fill(int k, double price, std::int32_t time, double margin = 0.0);

    // --- margin ---
    MarginStats Margin() const;
    // The margin level with the open orders valued as `valued` gives them
    // (the floating profit each would have); none without margin held.
    std::optional<double> LevelWith(double floating) const;
    // A margin call at `time` when the level is below kMarginCallLevel and
    // no call stands; true when one was made. A call stands while margin is
    // held: it warns once, not at every dip of a falling market
    // (ClearMarginCall, at the end of a move, clears it when none is).
    bool CallMargin(std::optional<double> level, std::int32_t time);
    void ClearMarginCall();
    int MarginCalls() const { return m_nMarginCalls; }
    std::int32_t MarginCallTime() const { return m_nMarginCallTime; }
    double MarginCallLevel() const { return m_fMarginCallLevel; }
    bool MarginCalled() const { return m_bMarginCalled; }

    // The draws of the slippage generator made so far in the run.
    std::int64_t SlipDraws() const { return m_nSlipDraws; }
    std::int64_t NextSlipDraw() { return m_nSlipDraws++; }

    // The ticket the next order opened (or filled) gets, from 1.
    std::int32_t NextTicket() const { return m_nNextTicket; }
    // The equity after each move that changed the time: appended by the
    // run, a point at a time already there replacing it.
    const GrowingList<EquityPoint>& Equity() const { return m_arrEquity; }
    void AddEquity(const EquityPoint& point);

    // The floating profit from the book; every statistic from the book.
    void RefreshFloat();
    void RefreshStats();
    // The rows from the book's open orders (the selection is cleared).
    void RefreshRows();
    void SelectRow(int row) { m_list.SetCurSel(row); }
    // The statistics as a pair change reads them back from their boxes.
    void RoundStats() { m_stats = m_stats.Rounded(); }

    // The account as a state to keep, and such a state put back (the book's
    // spread, pair and exact switch stay). Neither copies the lists that
    // only grow.
    AccountState Take() const;
    void Apply(const AccountState& state);

private:
    COrder m_book;
    CBalanceCurve m_curve;
    CListBoxOrder m_list;
    AccountStats m_stats;
    std::vector<PendingOrder> m_arrPending;
    GrowingList<RemovedPending> m_arrRemoved;
    int m_nMarginCalls = 0;
    std::int32_t m_nMarginCallTime = 0;
    bool m_bMarginCalled = false;
    double m_fMarginCallLevel = 0.0;
    std::int64_t m_nSlipDraws = 0;
    std::int32_t m_nNextTicket = 1;
    GrowingList<EquityPoint> m_arrEquity;
};
