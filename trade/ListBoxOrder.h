#pragma once

#include <string>
#include <vector>

#include "trade/OrderRecord.h"

// The rows of the order list: one text per open order, in the order of the
// book's open orders, and the selected row (-1 for none). The orders the
// rows were made from are kept beside them for a view that shows them as a
// table (none for rows put back as text alone).
class CListBoxOrder {
public:
    // Removes every row (and the selection), then appends one row per order.
    void FillOrders(const std::vector<OrderRecord>& orders);
    void AddOrderRow(const OrderRecord& order);
    void ResetContent() {
        m_arrRows.clear();
        m_arrOrders.clear();
        m_nCurSel = -1;
    }

    int GetCount() const { return static_cast<int>(m_arrRows.size()); }
    int GetCurSel() const { return m_nCurSel; }
    // An index outside the rows clears the selection.
    void SetCurSel(int row) { m_nCurSel = (row >= 0 && row < GetCount()) ? row : -1; }
    const std::vector<std::string>& Rows() const { return m_arrRows; }
    // The order of each row; empty when the rows came as text alone.
    const std::vector<OrderRecord>& Orders() const { return m_arrOrders; }
    // Rows as they were shown, for a saved run put back, with the orders
    // they show when there is one a row.
    void SetRows(std::vector<std::string> rows, int selected,
                 std::vector<OrderRecord> orders = {}) {
        m_arrRows = std::move(rows);
        m_arrOrders = orders.size() == m_arrRows.size() ? std::move(orders)
                                                        : std::vector<OrderRecord>{};
        SetCurSel(selected);
    }

    // "%d \t%s \t%.1f \t%s \t%.*f \t%.*f \t%.*f \t%.*f \t%.4f", the prices
    // with the decimals of the order's pair (1.26345, 99.929); with
    // `exactLots` the lots at two decimals (trade/LotSize.h, LotText).
    static std::string FormatRow(const OrderRecord& order, bool exactLots = false);
    // Whether the rows made from now on show lots at two decimals, as a book
    // with exact profits has them.
    void SetExactLots(bool on) { m_bExactLots = on; }

private:
    std::vector<std::string> m_arrRows;
    std::vector<OrderRecord> m_arrOrders;
    int m_nCurSel = -1;
    bool m_bExactLots = false;
};
