/*
 * Turns the best and worst prices recorded on an order into excursion figures in pips, money and
 * R. ExtendExcursion widens those prices as the replay feeds minutes or single prices, and
 * ExcursionOf reads them back.
 */
#include "trade/Excursion.h"

#include <algorithm>

#include "trade/Order.h"

Excursion ExcursionOf(const OrderRecord& order, const COrder& book, long long time) {
    Excursion e;
    // With no recorded prices every figure stays 0 and the optional ones stay empty.
    if (order.fBestPrice <= 0.0 || order.fWorstPrice <= 0.0) return e;
    const double point = OrderPoint(order);
    const long long at = time >= 0              ? time
                         : order.nCloseTime > 0 ? order.nCloseTime
                                                : order.nOpenTime;
    // nDirection makes favourable moves positive: a buy at 1.1000 with a best price of 1.1050 and
    // a point of 0.0001 gives 50 pips.
    e.fMfePips = std::max(0.0, order.nDirection * (order.fBestPrice - order.fOpenPrice) / point);
    e.fMaePips = std::max(0.0, order.nDirection * (order.fOpenPrice - order.fWorstPrice) / point);
    e.fMfeMoney = std::max(0.0, book.ValueAt(order, order.fBestPrice, at));
    e.fMaeMoney = std::max(0.0, -book.ValueAt(order, order.fWorstPrice, at));
    if (order.fRisk > 0.0) {
        e.fMfeR = e.fMfeMoney / order.fRisk;
        e.fMaeR = e.fMaeMoney / order.fRisk;
    }
    // A profit of 30 against an MFE of 60 keeps 50.
    if (e.fMfeMoney > 0.0) e.fKept = order.fprofit / e.fMfeMoney * 100.0;
    return e;
}

void ExtendExcursion(OrderRecord& order, double low, double high) {
    const double best = order.nDirection > 0 ? high : low;
    const double worst = order.nDirection > 0 ? low : high;
    // The first extension seeds both prices instead of comparing them with 0.
    if (order.fBestPrice <= 0.0) {
        order.fBestPrice = best;
        order.fWorstPrice = worst;
        return;
    }
    if (order.nDirection > 0) {
        order.fBestPrice = std::max(order.fBestPrice, best);
        order.fWorstPrice = std::min(order.fWorstPrice, worst);
    } else {
        order.fBestPrice = std::min(order.fBestPrice, best);
        order.fWorstPrice = std::max(order.fWorstPrice, worst);
    }
}

void ExtendExcursion(OrderRecord& order, double price) {
    ExtendExcursion(order, price, price);
}
