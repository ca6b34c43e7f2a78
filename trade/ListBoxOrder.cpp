/*
 * Turns order records into the tab-separated rows of the order list, with prices at the decimals
 * of each order's point and lots as LotText gives them. FillOrders empties rows and orders
 * together before appending, so each stored order sits at the index of its row.
 */
#include "trade/ListBoxOrder.h"

#include "platform/Format.h"
#include "trade/LotSize.h"
#include "trade/Order.h"

std::string CListBoxOrder::FormatRow(const OrderRecord& o, bool exactLots) {
    const int d = PriceDecimals(OrderPoint(o));
    return FormatString("%d \t%s \t%s \t%s \t%.*f \t%.*f \t%.*f \t%.*f \t%.4f", o.nOpenTime,
                        o.nDirection == 1 ? "BUY" : "SELL",
                        LotText(o.fOrderSize, exactLots).c_str(), o.Symbol().c_str(), d,
                        o.fOpenPrice, d, o.fReserved1, d, o.fReserved2, d, o.fCurPrice, o.fprofit);
}

void CListBoxOrder::FillOrders(const std::vector<OrderRecord>& orders) {
    ResetContent();
    for (const auto& order : orders) AddOrderRow(order);
}

void CListBoxOrder::AddOrderRow(const OrderRecord& order) {
    // A list of rows put back as text gets no orders beside it.
    if (m_arrOrders.size() == m_arrRows.size()) m_arrOrders.push_back(order);
    m_arrRows.push_back(FormatRow(order, m_bExactLots));
}
