#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/BarRecord.h"
#include "trade/OrderRecord.h"

// Where an order's stop-loss or take-profit was reached: the reason
// (OrderRecord::kByStopLoss or kByTakeProfit), the fill price (the level
// itself, also when the market gapped through it) and the minute's time.
struct StopHit {
    int nReason = OrderRecord::kByClose;
    double fPrice = 0.0;
    std::int32_t nTime = 0;
};

// Whether one minute, whose bid prices range from `minute.low` to
// `minute.high`, reaches the order's stop or target. A Buy is valued at the
// bid, a Sell at the bid plus `spread` points. When the minute reaches both,
// the stop counts first: inside one minute nothing says which came first, and
// the trainee is better served by the worse case.
std::optional<StopHit> StopHitIn(const OrderRecord& order, const BarRecord& minute, double spread);

// True when the order carries a stop-loss or a take-profit.
inline bool HasStops(const OrderRecord& order) {
    return order.StopLoss() > 0.0 || order.TakeProfit() > 0.0;
}

// Whether the levels fit an order of `direction` valued at `price`: a Buy's
// stop lies below the price and its target above, a Sell's the other way
// round; 0.0 is no level. A level must also lie within kLevelRange times
// the price either way (kFar).
enum class StopFault { kNone, kNegative, kBuyStop, kSellStop, kBuyTarget, kSellTarget, kFar };
constexpr double kLevelRange = 10.0;
StopFault StopFaultOf(int direction, double price, double stopLoss, double takeProfit);
// What the trainee is told of a fault; "" for none.
std::string StopFaultMessage(StopFault fault);
// The same fault of an entry order, whose levels are weighed against its own
// price: the level and the price named with the fields they come from.
std::string PendingLevelsMessage(StopFault fault, double price, double stopLoss, double takeProfit,
                                 double point);
// The two together: "" when the levels fit.
std::string CheckStops(int direction, double price, double stopLoss, double takeProfit);
