/*
 * Applies stop-loss and take-profit rules to orders. StopHitIn decides whether one minute bar
 * reaches an order's levels, and StopFaultOf checks levels against a price. The message functions
 * turn the resulting StopFault into text for the trainee: a general message, or, for entry orders,
 * one that names the level, the price and the fields they come from. CheckStops combines the fault
 * check and the general message in one call.
 */
#include "desk/StopRules.h"

#include "data/PairPoint.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/Order.h"

std::optional<StopHit> StopHitIn(const OrderRecord& order, const BarRecord& minute, double spread) {
    const double sl = order.StopLoss();
    const double tp = order.TakeProfit();
    bool stop = false, target = false;
    // A Buy's levels are compared with the bar's bid low and high directly.
    if (order.nDirection > 0) {
        stop = sl > 0.0 && minute.low <= sl;
        target = tp > 0.0 && minute.high >= tp;
    } else {
        // A Sell is compared against the ask, built as the bid plus the spread in points of the
        // order's point size.
        const double askLow = AddPoints(minute.low, spread, OrderPoint(order));
        const double askHigh = AddPoints(minute.high, spread, OrderPoint(order));
        stop = sl > 0.0 && askHigh >= sl;
        target = tp > 0.0 && askLow <= tp;
    }
    // The fill price is the level itself, not any price from the bar.
    if (stop) return StopHit{OrderRecord::kByStopLoss, sl, minute.time};
    if (target) return StopHit{OrderRecord::kByTakeProfit, tp, minute.time};
    return std::nullopt;
}

StopFault StopFaultOf(int direction, double price, double stopLoss, double takeProfit) {
    // Negative levels are rejected before the range check.
    if (stopLoss < 0.0 || takeProfit < 0.0) return StopFault::kNegative;
    // No market moves tenfold while an order is open; a level past that is
    // a typing slip, and its risk would pass any sum an account can hold.
    const auto far = [price](double level) {
        // With kLevelRange 10 and a price of 1.2, a level must lie within [0.12, 12]; a level of
        // 0.0 means none and passes. The range test is negated, so a NaN level also counts as far.
        return level != 0.0 && !(level >= price / kLevelRange && level <= price * kLevelRange);
    };
    if (far(stopLoss) || far(takeProfit)) return StopFault::kFar;
    const bool buy = direction > 0;
    // The comparison is strict, so a Buy's stop equal to the price is a fault, and likewise a
    // Sell's.
    if (stopLoss > 0.0 && (buy ? stopLoss >= price : stopLoss <= price))
        return buy ? StopFault::kBuyStop : StopFault::kSellStop;
    if (takeProfit > 0.0 && (buy ? takeProfit <= price : takeProfit >= price))
        return buy ? StopFault::kBuyTarget : StopFault::kSellTarget;
    // Only the first fault is reported, checked in this order: negative, far, stop, target.
    return StopFault::kNone;
}

std::string StopFaultMessage(StopFault fault) {
    switch (fault) {
        case StopFault::kNegative:
            return Tr("StopRules", "止损和止盈价格不能为负数!");
        case StopFault::kBuyStop:
            return Tr("StopRules", "买单的止损价格必须低于当前价格!");
        case StopFault::kSellStop:
            return Tr("StopRules", "卖单的止损价格必须高于当前价格!");
        case StopFault::kBuyTarget:
            return Tr("StopRules", "买单的止盈价格必须高于当前价格!");
        case StopFault::kSellTarget:
            return Tr("StopRules", "卖单的止盈价格必须低于当前价格!");
        case StopFault::kFar:
            // The format uses kLevelRange twice, once for each end of the range.
            return FormatString(
                Tr("StopRules", "止损和止盈价格应在当前价格的%g分之一到%g倍之间!").c_str(),
                kLevelRange, kLevelRange);
        // kNone gives the empty string.
        default:
            return "";
    }
}

std::string PendingLevelsMessage(StopFault fault, double price, double stopLoss, double takeProfit,
                                 double point) {
    // The price is quoted once, at the order's point size, and shared by every message.
    const std::string at = QuotePrice(price, point);
    const auto say = [&](const char* format, double level) {
        return FormatString(format, QuotePrice(level, point).c_str(), at.c_str());
    };
    switch (fault) {
        case StopFault::kBuyStop:
            return say(
                Tr("StopRules", "买入挂单的止损 %s 应低于它的价格 %s：请检查“价格”栏和 S/L 栏")
                    .c_str(),
                stopLoss);
        case StopFault::kSellStop:
            return say(
                Tr("StopRules", "卖出挂单的止损 %s 应高于它的价格 %s：请检查“价格”栏和 S/L 栏")
                    .c_str(),
                stopLoss);
        case StopFault::kBuyTarget:
            return say(
                Tr("StopRules", "买入挂单的止盈 %s 应高于它的价格 %s：请检查“价格”栏和 T/P 栏")
                    .c_str(),
                takeProfit);
        case StopFault::kSellTarget:
            return say(
                Tr("StopRules", "卖出挂单的止盈 %s 应低于它的价格 %s：请检查“价格”栏和 T/P 栏")
                    .c_str(),
                takeProfit);
        // kNegative, kFar and kNone fall back to the general messages.
        default:
            return StopFaultMessage(fault);
    }
}

std::string CheckStops(int direction, double price, double stopLoss, double takeProfit) {
    return StopFaultMessage(StopFaultOf(direction, price, stopLoss, takeProfit));
}
