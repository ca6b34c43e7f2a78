#pragma once

#include <cstdint>
#include <string>

// One simulated order, always handled by value. A new record is all zeros
// before its fields are set.
struct OrderRecord {
    // The pair's whole name: a name cut short would match no pair, and the
    // order would never be valued or stopped again.
    std::string strSymbol;
    std::int32_t nOpenTime = 0;
    std::int32_t nCloseTime = 0;  // 0 while open
    double fOpenPrice = 0.0;
    double fClosePrice = 0.0;  // 0.0 while open
    double fCurPrice = 0.0;    // price of the last valuation
    double fOrderSize = 0.0;   // lots
    double fprofit = 0.0;      // money: last valuation while open, final once closed
    // The order list's two reserved columns carry the stop-loss and the
    // take-profit price; 0.0 is none, so an order without them is as before.
    double fReserved1 = 0.0;      // stop-loss
    double fReserved2 = 0.0;      // take-profit
    std::int32_t nDirection = 0;  // 1 buy, -1 sell
    // How a closed order was closed: kByClose, kByStopLoss, kByTakeProfit,
    // kByPartial, kByStopOut or kByBreach.
    std::int32_t nCloseReason = 0;
    // A trailing stop's distance in points (0: none). A closed order keeps
    // the distance it had: closed at its stop, it was a trailing exit.
    std::int32_t nTrailPoints = 0;
    // Opened by an entry order's fill rather than by the trainee.
    bool bFromFill = false;
    // The money lost at the stop the order was opened with (0.0: opened
    // without one), and once closed the commission its profit paid.
    double fRisk = 0.0;
    double fCommission = 0.0;
    // The point of the order's pair (data/PairPoint.h), which its profits,
    // spread and trailing stop count in. Not kept in a saved run: the run
    // that loads it takes it from the pair again. 0.0: not known.
    double fPoint = 0.0;
    // The swap charged so far (money, + earned, - paid; part of fprofit),
    // and up to when it was charged (0: since the open).
    double fSwap = 0.0;
    std::int32_t nSwapTime = 0;
    // The margin the position holds on a broker account (0.0 on the
    // classic one), fixed at its open.
    double fMargin = 0.0;
    // The order's number in its run, from 1, given when it opens (0: a record
    // made before numbers were given). A part closed on its own keeps it, so
    // the parts of one trade share its note, tags and entry screenshot.
    std::int32_t nTicket = 0;
    // The best and the worst price the order could have been closed at since
    // it opened (its valuation side: the bid for a Buy, the ask for a Sell),
    // over the minutes the replay passed; 0.0 before the first. Its
    // excursions (trade/Excursion.h) are counted from them.
    double fBestPrice = 0.0;
    double fWorstPrice = 0.0;

    enum CloseReason : std::int32_t {
        kByClose = 0,
        kByStopLoss = 1,
        kByTakeProfit = 2,
        kByPartial = 3,  // a part of an order's lots, closed on its own
        kByStopOut = 4,  // closed by the broker when the margin level fell to the stop-out
        kByBreach = 5,   // closed when the equity broke a challenge's loss limit
    };
    double StopLoss() const { return fReserved1; }
    double TakeProfit() const { return fReserved2; }

    void SetSymbol(const std::string& symbol) { strSymbol = symbol; }
    bool operator==(const OrderRecord&) const = default;
    std::string Symbol() const { return strSymbol; }
};
