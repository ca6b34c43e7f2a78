#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/BarRecord.h"
#include "trade/OrderRecord.h"
#include "trade/PendingOrder.h"

// "buylimit", "selllimit", "buystop", "sellstop"; and back (nullopt for
// anything else).
const char* PendingTypeName(PendingType type);
std::optional<PendingType> PendingTypeOf(const std::string& name);

// Whether the price lies on the side its type needs, against a market whose
// bid is `bid` (the spread in points of `point`): "" when it does, otherwise
// what the trainee is told.
std::string PendingPriceFault(PendingType type, double price, double bid, double spread,
                              double point);

// Where one minute of the order's pair fills it: a limit on the first
// minute whose range reaches its price, at that price or at the minute's
// open when the minute opens beyond it (a better price); a stop on the first
// minute that reaches it, at its price or at the open when the minute gaps
// through it (a worse price). None when the minute does not reach it.
std::optional<double> PendingFillIn(const PendingOrder& order, const BarRecord& minute,
                                    double spread);

// Whether the order has expired by `minute`: at the first minute at or
// after its expiry it is removed unfilled.
inline bool PendingExpiredAt(const PendingOrder& order, const BarRecord& minute) {
    return order.nExpiry >= 0 && minute.time >= order.nExpiry;
}

// A trailing stop of `points` after one minute: a Buy's stop rises to the
// minute's high less the trail when that is above it, a Sell's falls to the
// minute's low plus the trail and the spread when that is below it (or it
// had none); it never moves back. Returns the new stop.
double TrailedStop(const OrderRecord& order, const BarRecord& minute, int points, double spread);
