#include "trade/Order.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/DebugLog.h"
#include "platform/Format.h"

int PriceToPoints(double price) {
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

double COrder::FillPrice(int direction, double close, double point) const {
    return direction > 0 ? AddPoints(close, m_nSpread, point) : close;
}

double COrder::ValuePrice(int direction, double close, double point) const {
    return direction < 0 ? AddPoints(close, m_nSpread, point) : close;
}

double COrder::ProfitAt(const OrderRecord& order, double price) {
    const double point = OrderPoint(order);
    const double points =
        static_cast<double>(PointsOf(price, point) - PointsOf(order.fOpenPrice, point));
    return ((order.nDirection * points) * order.fOrderSize) * 10.0;
}

double COrder::ExactProfitAt(const OrderRecord& order, double price) {
    const double points = order.nDirection * (price - order.fOpenPrice) / OrderPoint(order);
    // Kept to the cent, as an account books it; + 0.0 so that a loss rounded
    // away shows as 0.00, not -0.00.
    return std::round(points * 10.0 * order.fOrderSize * 100.0) / 100.0 + 0.0;
}

double COrder::ValueAt(const OrderRecord& order, double price) const {
    return m_bExact ? ExactProfitAt(order, price) : ProfitAt(order, price);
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
    m_fFloatprofit = 0.0;
    for (auto& order : m_OpenOrders) {
        // A bar of one pair says nothing about the price of another.
        if (IsOfMarket(order)) {
            const double price = ValuePrice(order.nDirection, bar.close, OrderPoint(order));
            order.fprofit = ValueAt(order, price);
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
        IsOfMarket(order) ? ValuePrice(order.nDirection, bar.close, point) : order.fCurPrice;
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
    *value = m_bExact ? ExactProfitAt(orderhst, price)
                      : ((orderhst.nDirection * fPoints) * orderhst.fOrderSize) * 10.0;
    orderhst.fCommission = m_fCommission * orderhst.fOrderSize;
    const double profit = *value - orderhst.fCommission;
    orderhst.nCloseTime = time;
    orderhst.fClosePrice = price;
    orderhst.fCurPrice = price;
    orderhst.fprofit = profit;
    orderhst.nCloseReason = reason;
    AddHstOrder(orderhst);
    m_fHstProfit += profit;
    *points = fPoints;
    return profit;
}

void COrder::Count(double profit) {
    if (profit >= 0.0)
        ++m_nWinCount;
    else
        ++m_nLossCount;
}

double COrder::RiskAt(const OrderRecord& order, double stopLoss) const {
    if (!(stopLoss > 0.0)) return 0.0;
    return std::max(0.0, -ValueAt(order, stopLoss));
}

bool COrder::ClosePart(int index, double lots, const BarRecord& bar) {
    if (index < 0 || index >= GetOpenOrderCount()) return false;
    OrderRecord& open = m_OpenOrders[index];
    if (!(lots > 0.0 && lots < open.fOrderSize)) return false;
    const double price = IsOfMarket(open) ? ValuePrice(open.nDirection, bar.close, OrderPoint(open))
                                          : open.fCurPrice;
    OrderRecord part = open;
    part.fOrderSize = lots;
    part.fRisk = open.fRisk * lots / open.fOrderSize;
    part.fCommission = m_fCommission * lots;
    const double profit = ValueAt(part, price) - part.fCommission;
    part.nCloseTime = bar.time;
    part.fClosePrice = part.fCurPrice = price;
    part.fprofit = profit;
    part.nCloseReason = OrderRecord::kByPartial;
    part.nTrailPoints = 0;
    AddHstOrder(part);
    m_fHstProfit += profit;
    // The part's share of the last valuation leaves the floating profit.
    const double share = open.fprofit * lots / open.fOrderSize;
    open.fprofit -= share;
    m_fFloatprofit -= share;
    open.fRisk -= part.fRisk;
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
    m_OpenOrders[index].fReserved1 = stopLoss;
    m_OpenOrders[index].fReserved2 = takeProfit;
    return true;
}
