#include <gtest/gtest.h>

#include "trade/ListBoxOrder.h"
#include "trade/Order.h"
#include "trade/OrderTable.h"

namespace {

// The table shows what the row text holds, in a trainee's terms.
TEST(OrderTable, CellsOfAnOrderAndOfARowKnownByItsText) {
    OrderRecord o;
    o.SetSymbol("USDJPY");
    o.nOpenTime = 1104537600 + 3 * 3600 + 5 * 60;  // 2005-01-01 03:05
    o.nDirection = -1;
    o.fOrderSize = 2.5;
    o.fOpenPrice = 102.5;
    o.fCurPrice = 102.4567;
    o.fprofit = 25.0;
    o.fReserved2 = 101.2;  // a target, no stop
    const std::vector<std::string> cells = order_table::Cells(o);
    EXPECT_EQ(cells, (std::vector<std::string>{"2005-01-01 03:05", "SELL", "2.5", "USDJPY",
                                               "102.500", "—", "101.200", "102.457", "25.00"}));
    ASSERT_EQ(cells.size(), order_table::Columns().size());
    // A row put back as text alone: its fields, the time as a date.
    EXPECT_EQ(order_table::CellsOfRow(CListBoxOrder::FormatRow(o)),
              (std::vector<std::string>{"2005-01-01 03:05", "SELL", "2.5", "USDJPY", "102.5000",
                                        "0.0000", "101.2000", "102.4567", "25.0000"}));
    EXPECT_EQ(order_table::CellsOfRow("junk").size(), order_table::Columns().size());

    // Orders are kept beside rows made from them, not beside rows put back as text.
    CListBoxOrder list;
    list.FillOrders({o, o});
    EXPECT_EQ(list.Orders().size(), 2u);
    list.SetRows({"a", "b"}, 1, {o});
    EXPECT_TRUE(list.Orders().empty());
    list.AddOrderRow(o);
    EXPECT_TRUE(list.Orders().empty());
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(OrderTable, PricesWithThePairsDecimals) {
    const std::pair<double, const char*> cases[] = {
        {1.26, "1.26000"}, {1.234567, "1.23457"}, {147.12, "147.120"}, {0.65432, "0.65432"},
        {1234.5, "1234.50"}, {0.0, ""},           {-1.0, ""},
    };
    for (const auto& [price, text] : cases) EXPECT_EQ(QuotePrice(price), text) << price;
}

}  // namespace
