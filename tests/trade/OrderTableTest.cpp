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
              (std::vector<std::string>{"2005-01-01 03:05", "SELL", "2.5", "USDJPY", "102.500",
                                        "0.000", "101.200", "102.457", "25.0000"}));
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
    const struct {
        double price, point;
        const char* text;
    } cases[] = {
        {1.26, 0.0001, "1.26000"},
        {1.234567, 0.0001, "1.23457"},
        {147.12, 0.01, "147.120"},
        {99.929, 0.01, "99.929"},
        {0.65432, 0.0001, "0.65432"},
        {1900.5, 0.01, "1900.500"},
        {15012.0, 1.0, "15012.0"},
        {0.0, 0.0001, ""},
        {-1.0, 0.01, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(QuotePrice(c.price, c.point), c.text) << c.price;
    // The cells show the order's pair's decimals below 100 as above it.
    OrderRecord o;
    o.SetSymbol("USDJPY");
    o.nDirection = 1;
    o.fOrderSize = 0.1;
    o.fOpenPrice = 99.929;
    o.fCurPrice = 100.566;
    o.fReserved1 = 99.5;
    const std::vector<std::string> cells = order_table::Cells(o);
    EXPECT_EQ(cells[4], "99.929");
    EXPECT_EQ(cells[5], "99.500");
    EXPECT_EQ(cells[6], "—");
    EXPECT_EQ(cells[7], "100.566");
}

}  // namespace
