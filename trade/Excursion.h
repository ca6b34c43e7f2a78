#pragma once

#include <optional>

#include "trade/OrderRecord.h"

class COrder;

// How far a trade ran for (maximum favourable excursion, MFE) and against
// (maximum adverse excursion, MAE) the trainee between its open and its
// close (or now, while it is open): from the best and worst prices the
// replay's minutes gave it (OrderRecord::fBestPrice/fWorstPrice). Both are
// magnitudes, 0 or more: in pips (the pair's point: 0.0001 for EURUSD, 0.01
// for USDJPY), in money as the book counts the order's profit at that
// price, and in R (over the money risked at entry, none without a stop).
struct Excursion {
    double fMfePips = 0.0;
    double fMaePips = 0.0;
    double fMfeMoney = 0.0;
    double fMaeMoney = 0.0;
    std::optional<double> fMfeR;
    std::optional<double> fMaeR;
    // The share of the MFE the trade kept: its profit over the MFE's money,
    // per cent (negative for a loss); none when the MFE is 0.
    std::optional<double> fKept;
};

// `book` values the prices (its money, its rule of whole or exact points);
// `time` is the moment the money is converted at (-1: the order's close, or
// its open while it is open).
Excursion ExcursionOf(const OrderRecord& order, const COrder& book, long long time = -1);

// Widens the order's best and worst prices by a minute it was open
// throughout, the minute's low and high on its valuation side (`spread`
// already added for a Sell); and by one price (an open or a close).
void ExtendExcursion(OrderRecord& order, double low, double high);
void ExtendExcursion(OrderRecord& order, double price);
