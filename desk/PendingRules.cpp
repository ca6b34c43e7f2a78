/*
 * Holds the rules for entry orders: their type names both ways, whether a price suits a type
 * against the current bid and ask, the price a minute bar would fill an order at, and where a
 * trailing stop moves within a minute. Prices move by points through AddPoints, with the spread
 * counted in points.
 */
#include "desk/PendingRules.h"

#include "platform/Translate.h"
#include "trade/Order.h"

const char* PendingTypeName(PendingType type) {
    switch (type) {
        case PendingType::kBuyLimit:
            return "buylimit";
        case PendingType::kSellLimit:
            return "selllimit";
        case PendingType::kBuyStop:
            return "buystop";
        case PendingType::kSellStop:
            return "sellstop";
    }
    return "";
}

// Any name other than the four type names gives none.
std::optional<PendingType> PendingTypeOf(const std::string& name) {
    for (PendingType type : {PendingType::kBuyLimit, PendingType::kSellLimit, PendingType::kBuyStop,
                             PendingType::kSellStop})
        if (name == PendingTypeName(type)) return type;
    return std::nullopt;
}

std::string PendingPriceFault(PendingType type, double price, double bid, double spread,
                              double point) {
    // Written as !(price > 0.0), so NaN is rejected along with zero and negative prices.
    if (!(price > 0.0)) return Tr("PendingRules", "挂单价格应大于0");
    const double ask = AddPoints(bid, spread, point);
    switch (type) {
        // Limits must sit on the better side of the current price and stops on the worse side; an
        // empty result means the price is accepted, otherwise a translated message says why not.
        case PendingType::kBuyLimit:
            return price < ask ? "" : Tr("PendingRules", "Buy Limit 的价格应低于现在的买价");
        case PendingType::kSellLimit:
            return price > bid ? "" : Tr("PendingRules", "Sell Limit 的价格应高于现在的卖价");
        case PendingType::kBuyStop:
            return price > ask ? "" : Tr("PendingRules", "Buy Stop 的价格应高于现在的买价");
        case PendingType::kSellStop:
            return price < bid ? "" : Tr("PendingRules", "Sell Stop 的价格应低于现在的卖价");
    }
    return "";
}

std::optional<double> PendingFillIn(const PendingOrder& order, const BarRecord& minute,
                                    double spread) {
    // A Buy is triggered by the ask, a Sell by the bid.
    const double shift = order.Direction() > 0 ? spread : 0.0;
    const double point = OrderPoint(order);
    const double open = AddPoints(minute.open, shift, point);
    const double low = AddPoints(minute.low, shift, point);
    const double high = AddPoints(minute.high, shift, point);
    const double p = order.fPrice;
    switch (order.type) {
        case PendingType::kBuyLimit:
            // Buy Limit at 1.2000, point 0.0001, spread 2: a bar with open 1.2010 and low 1.1990
            // shifts to 1.2012 and 1.1992, so the order fills at 1.2000; an open of 1.1993 shifts
            // to 1.1995 and fills at that gapped open.
            if (low > p) return std::nullopt;
            return open <= p ? open : p;
        case PendingType::kSellLimit:
            if (high < p) return std::nullopt;
            return open >= p ? open : p;
        case PendingType::kBuyStop:
            // Stop orders fill at an open that gaps beyond their price, e.g. Buy Stop at 1.2000
            // with a shifted open of 1.2005 fills at 1.2005.
            if (high < p) return std::nullopt;
            return open >= p ? open : p;
        case PendingType::kSellStop:
            if (low > p) return std::nullopt;
            return open <= p ? open : p;
    }
    return std::nullopt;
}

double TrailedStop(const OrderRecord& order, const BarRecord& minute, int points, double spread) {
    const double stop = order.StopLoss();
    // A trail of 0 or fewer points leaves the stop where it is.
    if (points <= 0) return stop;
    if (order.nDirection > 0) {
        // Buy with stop 1.1000, high 1.1050, 20 points, point 0.0001: the trail gives 1.1030,
        // which is higher, so it becomes the stop; the stop never moves down.
        const double trailed = AddPoints(minute.high, -points, OrderPoint(order));
        return trailed > stop ? trailed : stop;
    }
    // A sell trails from the low plus the spread, and it takes the trail whenever the stop is 0 or
    // less.
    const double trailed = AddPoints(minute.low, points + spread, OrderPoint(order));
    return stop <= 0.0 || trailed < stop ? trailed : stop;
}
