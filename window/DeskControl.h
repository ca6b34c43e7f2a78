#pragma once

#include <string>

#include "chart/Line.h"
#include "desk/Journal.h"
#include "trade/Money.h"
#include "trade/PendingOrder.h"
#include "window/WindowCore.h"

// The desk's handlers of the main window: orders at the current bar, entry
// orders, partial closes, trailing stops and break-even
// (window/TradingHandlers.cpp); spread, commission, risk, the next order's
// levels, the journal and the statistics boxes (window/DeskHandlers.cpp);
// the orders a position object describes (window/ShapeOrders.cpp).
class CDeskControl : private CWindowPart {
public:
    CDeskControl(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}
    // The desk's settings read at start.
    void Init();

    void OnBuy() { OpenOrder(1); }
    void OnSell() { OpenOrder(-1); }
    void OnCloseOrder();
    void OnRetrain();
    // An entry order of the lot box's size at `price` with the next order's
    // levels, until `expiry` (-1: until cancelled); false (with a message)
    // when it is refused.
    bool PlacePending(PendingType type, double price, std::int64_t expiry);
    // Entry order `k` moved to `price`, checked as a new one is.
    bool MovePending(int k, double price);
    bool CancelPending(int k);
    // Closes `lots` of the selected row's order; the rest stays open.
    bool ClosePart(double lots);
    // The trailing stop of open row `row` in points (0: off); its stop moved
    // to its open price.
    bool SetTrail(int row, int points);
    bool BreakEven(int row);
    // The lot size the next order gets: the selected entry, or the typed
    // text when it is a lot size an order may have (trade/LotSize.h).
    bool GetLotSize(double* lots) const;
    // Enter in the lot box: the typed size is checked (and picks its entry
    // when there is one), nothing else happens.
    void OnLotsEntered();
    // The chosen position object's order: at market at the current bar, or
    // an entry order at its entry (a limit or a stop, by the side of the
    // market it lies on); with its stop and target, on whole points. A
    // refused order leaves the next order's levels as they were.
    bool PlacePositionOrder(bool pending);
    // The lots a position object stands for: risk-sized at its own stop when
    // a risk is set, the lot box's size otherwise.
    double PositionLots(const CLine& position) const;
    // Selects a row of the order list (-1 or past the end: none).
    void SelectOrderRow(int row);
    // The row the order list itself shows selected: nothing to mirror back.
    void FollowOrderRow(int row) { m_run.Account().SelectRow(row); }

    // The spread in points; `remember` writes it to the settings.
    void SetSpread(int points, bool remember);
    // Profits to the fraction of a point, lots down to 0.01; `remember`
    // writes the switch to the settings.
    void SetExactProfit(bool on, bool remember);
    // The commission in money per lot for the round trip, charged at every
    // close; `remember` writes it to the settings.
    void SetCommission(double perLot, bool remember);
    // Per cent of the money an order with a stop risks (0: off).
    void SetRiskPercent(double percent, bool remember);
    // The stop-loss and take-profit of the order opened next (0.0: none).
    void SetNextStops(double stopLoss, double takeProfit);
    // Changes the levels of open order `row`; false (with a message) when
    // they do not fit the order or there is no such row.
    bool SetOrderStops(int row, double stopLoss, double takeProfit);
    // --- the account (window/AccountHandlers.cpp) ---
    // A new run on `terms`, the run before kept among the saved ones;
    // `remember` makes them the account a new run is offered.
    void NewRun(const AccountTerms& terms, bool remember);
    // The account a new run is offered: the last one chosen, else a broker
    // account of USD 10,000 at 1:100.
    AccountTerms OfferedTerms() const;
    // A pair's contract size, swap, or a fixed rate (0: none); `remember`
    // writes them to the settings.
    void SetContractSize(const std::string& symbol, double size, bool remember);
    void SetSwap(const std::string& symbol, SwapRates rates, bool remember);
    void SetFixedRate(const std::string& pair, double value, bool remember);
    // Stops and stop entries fill up to `points` worse, drawn from `seed`;
    // kept with the run.
    void SetSlippage(int points, std::uint64_t seed);

    // The run's closed orders as the journal shows them.
    CJournal GetJournal() const { return m_run.Journal(); }
    // Writes the journal as CSV to `path`; false (with a message) on failure.
    bool ExportJournal(const std::string& path);
    // Text of statistics box `id` (IDC_TOTAL_MONEY .. IDC_LOSS_ORDERS).
    std::string GetStatText(int id) const;

private:
    void OpenOrder(int direction);
    // A refused trade's message.
    void ReportTrade(const CTrainingRun::TradeOutcome& outcome);
    // A trade's outcome shown: refused with its message (false), or done:
    // the order list, `changes` and the chart.
    bool ShowTrade(const CTrainingRun::TradeOutcome& outcome, unsigned changes);
    void SaveDeskSettings();
};
