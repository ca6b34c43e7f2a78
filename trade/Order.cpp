/*
 * Keeps the book of orders: open orders are marked at each bar's close, charged swap for the
 * nights held and settled into history whole or in part. A buy fills at the close plus the spread
 * and a sell is valued at it, so each side pays the spread once. Values come from CMoney on a
 * broker account, else at 10 a point and lot, to the cent when exact. m_fFloatprofit holds the sum
 * of the open orders' last marked profits; closes and swap charges move it by what leaves or is
 * added.
 */
#include "trade/Order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "trade/Excursion.h"
#include "trade/Rollover.h"

int PriceToPoints(double price) {
    // "%f" writes six decimals; with the point removed the first five characters are read, so
    // 1.26345 gives 12634 and 99.929 gives 99929.
    std::string text = FormatString("%f", price);
    auto dot = text.find('.');
    if (dot != std::string::npos) text.erase(dot, 1);
    text = text.substr(0, 5);
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

double OrderPoint(const OrderRecord& order) {
    return order.fPoint > 0.0 ? order.fPoint : PairPoint(order.Symbol(), order.fOpenPrice);
}

double OrderPoint(const PendingOrder& order) {
    return order.fPoint > 0.0 ? order.fPoint : PairPoint(order.strSymbol, order.fPrice);
}

double COrder::SpreadAt(const std::string& symbol, std::int64_t time, double point) const {
    // The source gives the spread as a price distance, turned into points: 0.00012 at point
    // 0.00001 is 12. Without a source, symbol, time or point the set m_nSpread is used.
    if (m_spreadSource && !symbol.empty() && time >= 0 && point > 0.0)
        if (const std::optional<double> spread = m_spreadSource(symbol, time))
            return *spread / point;
    return m_nSpread;
}

double COrder::FillPrice(int direction, double close, double point, const std::string& symbol,
                         std::int64_t time) const {
    return direction > 0 ? AddPoints(close, SpreadAt(symbol, time, point), point) : close;
}

double COrder::ValuePrice(int direction, double close, double point, const std::string& symbol,
                          std::int64_t time) const {
    return direction < 0 ? AddPoints(close, SpreadAt(symbol, time, point), point) : close;
}

double COrder::ProfitAt(const OrderRecord& order, double price) {
    const double point = OrderPoint(order);
    const double points =
        static_cast<double>(PointsOf(price, point) - PointsOf(order.fOpenPrice, point));
    // Whole points from PointsOf, 10 money units a point and lot: a buy of 0.5 lots up 20 points
    // gives 20 * 0.5 * 10 = 100.
    return ((order.nDirection * points) * order.fOrderSize) * 10.0;
}

double COrder::ExactProfitAt(const OrderRecord& order, double price) {
    // Fractional points: a sell of 0.3 lots from 1.10000 to 1.10025 at point 0.00001 is -25
    // points, -25 * 10 * 0.3 = -75.00.
    const double points = order.nDirection * (price - order.fOpenPrice) / OrderPoint(order);
    // Kept to the cent, as an account books it; + 0.0 so that a loss rounded
    // away shows as 0.00, not -0.00.
    return std::round(points * 10.0 * order.fOrderSize * 100.0) / 100.0 + 0.0;
}

double COrder::ValueAt(const OrderRecord& order, double price, std::int64_t time) const {
    if (m_money.IsBroker()) {
        const std::optional<double> profit =
            m_money.Profit(order.Symbol(), order.nDirection, order.fOrderSize, order.fOpenPrice,
                           price, time >= 0 ? time : order.nOpenTime);
        // When the broker cannot convert, the order keeps its last marked value; swap is taken off
        // because callers add fSwap to what this returns.
        return profit ? *profit : order.fprofit - order.fSwap;
    }
    return m_bExact ? ExactProfitAt(order, price) : ProfitAt(order, price);
}

void COrder::ChargeSwap(OrderRecord& order, std::int64_t time) const {
    const SwapRates swap = m_money.SwapOf(order.Symbol());
    const double points = order.nDirection > 0 ? swap.fLong : swap.fShort;
    // Nights are counted from the later of the open and the last charge, so none is charged twice.
    const std::int64_t from = std::max<std::int64_t>(order.nOpenTime, order.nSwapTime);
    if (points == 0.0 || time <= from) return;
    const int nights = RolloverNights(from, time);
    // The swap time moves on even when no night is counted, so the next call counts from here.
    order.nSwapTime = static_cast<std::int32_t>(time);
    if (nights == 0) return;
    const double price = order.fCurPrice > 0.0 ? order.fCurPrice : order.fOpenPrice;
    const std::optional<double> value =
        m_money.PointValue(order.Symbol(), OrderPoint(order), price, time);
    if (!value) return;
    // Rounded to the cent and added to both swap and profit: -5.2 points for 2 nights on 0.5 lots
    // at 10 a point is -52.00.
    const double charge = std::round(points * nights * order.fOrderSize * *value * 100.0) / 100.0;
    order.fSwap += charge;
    order.fprofit += charge;
}

int COrder::SlipOf(std::int64_t draw) const {
    if (m_nSlipPoints <= 0) return 0;
    // splitmix64 of the seed and the draw's number: the same draws, the
    // same slips, whatever was played before.
    std::uint64_t z = m_nSlipSeed + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(draw + 1);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The remainder by m_nSlipPoints + 1 gives 0 to m_nSlipPoints, 0 to 3 for 3.
    return static_cast<int>(z % static_cast<std::uint64_t>(m_nSlipPoints + 1));
}

void COrder::ChargeSwaps(std::int64_t time) {
    for (OrderRecord& order : m_OpenOrders) {
        const double before = order.fprofit;
        ChargeSwap(order, time);
        // Only the change the swap made is added, as the rest is already in the floating profit.
        m_fFloatprofit += order.fprofit - before;
    }
}

double COrder::UsedMargin() const {
    double used = 0.0;
    for (const OrderRecord& order : m_OpenOrders) used += order.fMargin;
    return used;
}

void COrder::Reset() {
    m_OpenOrders.clear();
    m_HstOrders.clear();
    m_fFloatprofit = 0.0;
    m_fHstProfit = 0.0;
    m_nWinCount = 0;
    m_nLossCount = 0;
}

void COrder::SetTotals(const Totals& totals) {
    m_fFloatprofit = totals.fFloatprofit;
    m_fHstProfit = totals.fHstProfit;
    m_nWinCount = totals.nWinCount;
    m_nLossCount = totals.nLossCount;
}

void COrder::SetMarketSymbol(const std::string& symbol) {
    // Compared as the orders store it, cut to their symbol field.
    OrderRecord stored;
    stored.SetSymbol(symbol);
    m_strMarketSymbol = stored.Symbol();
}

bool COrder::IsOfMarket(const OrderRecord& order) const {
    return m_strMarketSymbol.empty() || order.Symbol() == m_strMarketSymbol;
}

void COrder::MarkToMarket(const BarRecord& bar) {
    // Rebuilt as the sum of every open order's profit; orders of other pairs add their last value
    // unchanged.
    m_fFloatprofit = 0.0;
    for (auto& order : m_OpenOrders) {
        // A bar of one pair says nothing about the price of another.
        if (IsOfMarket(order)) {
            const double price = ValuePrice(order.nDirection, bar.close, OrderPoint(order),
                                            order.Symbol(), bar.time);
            // The value leaves swap out, so the swap already charged is added back.
            order.fprofit = ValueAt(order, price, bar.time) + order.fSwap;
            order.fCurPrice = price;
        }
        m_fFloatprofit += order.fprofit;
    }
}

void COrder::CloseOrder(int index, const BarRecord& bar) {
    if (m_OpenOrders.empty() || index < 0 || index >= GetOpenOrderCount()) return;
    const OrderRecord& order = m_OpenOrders[index];
    // An order of a pair not shown closes at the price it was last valued at,
    // which is what the floating profit holds for it.
    const double point = OrderPoint(order);
    const double price =
        IsOfMarket(order) ? ValuePrice(order.nDirection, bar.close, point, order.Symbol(), bar.time)
                          : order.fCurPrice;
    // Read before Settle, which erases the order, after which `order` is no longer to be used.
    const long long openPoints = PointsOf(order.fOpenPrice, point);
    const double lots = order.fOrderSize;
    double fPoints = 0.0, value = 0.0;
    const double profit = Settle(index, bar.time, price, OrderRecord::kByClose, &fPoints, &value);
    // What the last marking gave the order (a commission is no part of it).
    m_fFloatprofit -= value;

    DebugLog(FormatString(
        "\n[[[[COrder.CloseOrder(),orderhst.fprofit=%f,m_fFloatprofit=%f,m_fHstProfit=%f]]]\n",
        profit, m_fFloatprofit, m_fHstProfit));
    DebugLog(FormatString(
        "\n[[[[COrder.CloseOrder(),fCurPrice=%f,fOpenPrice=%f,fPoints=%f,orderhst.fOrderSize=%f]]]"
        "\n",
        static_cast<double>(PointsOf(price, point)), static_cast<double>(openPoints), fPoints,
        lots));
    Count(profit);
}

void COrder::CloseOrderAt(int index, std::int32_t time, double price, int reason) {
    if (index < 0 || index >= GetOpenOrderCount()) return;
    // Read before Settle erases the order; this is what the floating profit holds for it.
    const double marked = m_OpenOrders[index].fprofit;
    double points = 0.0, value = 0.0;
    const double profit = Settle(index, time, price, reason, &points, &value);
    m_fFloatprofit -= marked;
    Count(profit);
}

double COrder::Settle(int index, std::int32_t time, double price, int reason, double* points,
                      double* value) {
    OrderRecord orderhst = m_OpenOrders[index];
    m_OpenOrders.erase(m_OpenOrders.begin() + index);
    const double point = OrderPoint(orderhst);
    const double fPoints =
        static_cast<double>(PointsOf(price, point) - PointsOf(orderhst.fOpenPrice, point));
    // What the last marking gave it, swap included, leaves the floating
    // profit; the nights up to the close are charged before it settles.
    const double swapBefore = orderhst.fSwap;
    ChargeSwap(orderhst, time);
    *value = (m_bExact || m_money.IsBroker())
                 ? ValueAt(orderhst, price, time)
                 : ((orderhst.nDirection * fPoints) * orderhst.fOrderSize) * 10.0;
    *value += swapBefore;
    // Commission is m_fCommission a lot, charged when an order or a part of it is settled.
    orderhst.fCommission = m_fCommission * orderhst.fOrderSize;
    // Example: value 100 with swap -10 before and -15 after charging and 3.50 commission gives 100
    // - 15 - 3.50 = 81.50, while *value is 90, the marked value that leaves the floating profit.
    const double profit = *value - swapBefore + orderhst.fSwap - orderhst.fCommission;
    orderhst.nCloseTime = time;
    orderhst.fClosePrice = price;
    orderhst.fCurPrice = price;
    orderhst.fprofit = profit;
    ExtendExcursion(orderhst, price);
    orderhst.nCloseReason = reason;
    AddHstOrder(orderhst);
    m_fHstProfit += profit;
    *points = fPoints;
    return profit;
}

void COrder::Count(double profit) {
    // A profit of exactly zero counts as a win.
    if (profit >= 0.0)
        ++m_nWinCount;
    else
        ++m_nLossCount;
}

double COrder::RiskAt(const OrderRecord& order, double stopLoss) const {
    if (!(stopLoss > 0.0)) return 0.0;
    // Valued at the open time and turned into a positive loss: a buy worth -200 at its stop risks
    // 200. No stop, or a stop on the winning side, gives 0.
    return std::max(0.0, -ValueAt(order, stopLoss, order.nOpenTime));
}

bool COrder::ClosePart(int index, double lots, const BarRecord& bar) {
    if (index < 0 || index >= GetOpenOrderCount()) return false;
    OrderRecord& open = m_OpenOrders[index];
    // Closing all the lots or more is refused here.
    if (!(lots > 0.0 && lots < open.fOrderSize)) return false;
    const double price = IsOfMarket(open) ? ValuePrice(open.nDirection, bar.close, OrderPoint(open),
                                                       open.Symbol(), bar.time)
                                          : open.fCurPrice;
    const double before = open.fprofit;
    // Swap is charged on the whole order first so that the part takes its share of it.
    ChargeSwap(open, bar.time);
    m_fFloatprofit += open.fprofit - before;
    OrderRecord part = open;
    const double share = lots / open.fOrderSize;
    part.fOrderSize = lots;
    part.fRisk = open.fRisk * share;
    // Margin and swap are split to the cent and the open order keeps the rest, so the two add up
    // to what was there: 33.00 margin on 0.3 lots leaves 22.00 after closing 0.1.
    part.fMargin = std::round(open.fMargin * share * 100.0) / 100.0;
    part.fSwap = std::round(open.fSwap * share * 100.0) / 100.0;
    part.fCommission = m_fCommission * lots;
    const double profit = ValueAt(part, price, bar.time) + part.fSwap - part.fCommission;
    part.nCloseTime = bar.time;
    part.fClosePrice = part.fCurPrice = price;
    part.fprofit = profit;
    ExtendExcursion(part, price);
    part.nCloseReason = OrderRecord::kByPartial;
    part.nTrailPoints = 0;
    AddHstOrder(part);
    m_fHstProfit += profit;
    // The part's share of the last valuation leaves the floating profit.
    const double valued = open.fprofit * share;
    open.fprofit -= valued;
    m_fFloatprofit -= valued;
    // Risk, margin and swap fall by the part's amounts rather than by the share, so no rounding is
    // lost.
    open.fRisk -= part.fRisk;
    open.fMargin -= part.fMargin;
    open.fSwap -= part.fSwap;
    // Lots in hundredths, so that 0.3 - 0.1 is 0.2.
    open.fOrderSize = std::round((open.fOrderSize - lots) * 100.0) / 100.0;
    Count(profit);
    return true;
}

bool COrder::SetOrderTrail(int index, int points) {
    if (index < 0 || index >= GetOpenOrderCount() || points < 0) return false;
    m_OpenOrders[index].nTrailPoints = points;
    return true;
}

bool COrder::SetOrderStops(int index, double stopLoss, double takeProfit) {
    if (index < 0 || index >= GetOpenOrderCount()) return false;
    // Stop loss and take profit live in fReserved1 and fReserved2, the columns the order list
    // shows after the open price; the prices themselves are not checked.
    m_OpenOrders[index].fReserved1 = stopLoss;
    m_OpenOrders[index].fReserved2 = takeProfit;
    return true;
}

void COrder::ExtendOpenExcursion(int index, double low, double high) {
    if (index >= 0 && index < GetOpenOrderCount())
        ExtendExcursion(m_OpenOrders[static_cast<std::size_t>(index)], low, high);
}
