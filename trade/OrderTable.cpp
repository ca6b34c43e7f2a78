/*
 * Turns orders into the order table's text cells, one string per column in the order Columns
 * gives: open time, direction or type, lots, pair, open price, stop, target, current price and
 * profit. Cells and PendingCells read kept records, while CellsOfRow works only from a row's text.
 * Prices are quoted with the point OrderPoint gives for the order.
 */
#include "trade/OrderTable.h"

#include <cstdlib>

#include "data/BarTime.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/LotSize.h"
#include "trade/Order.h"

namespace order_table {

std::vector<std::string> Columns() {
    const std::string zone = DisplayZone().Name();
    return {FormatString(Tr("OrderTable", "开仓时间(%s)").c_str(), zone.c_str()),
            Tr("OrderTable", "方向"),
            Tr("OrderTable", "手数"),          Tr("OrderTable", "货币"),
            Tr("OrderTable", "开仓价"),        Tr("OrderTable", "止损"),
            Tr("OrderTable", "止盈"),          Tr("OrderTable", "现价"),
            Tr("OrderTable", "浮动盈亏")};
}

std::string LevelCell(double v, double point) {
    // Any level not above 0.0, not only the 0.0 that means none, shows the dash.
    return v > 0.0 ? QuotePrice(v, point) : std::string("—");
}

std::vector<std::string> Cells(const OrderRecord& o, bool exactLots, bool hideDate) {
    const double point = OrderPoint(o);
    const auto level = [point](double v) { return LevelCell(v, point); };
    return {ShownBarTime(o.nOpenTime, hideDate),
            o.nDirection == 1 ? "BUY" : "SELL",
            LotText(o.fOrderSize, exactLots),
            o.Symbol(),
            QuotePrice(o.fOpenPrice, point),
            level(o.StopLoss()),
            level(o.TakeProfit()),
            QuotePrice(o.fCurPrice, point),
            FormatString("%.2f", o.fprofit)};
}

// The last two cells stay empty because a waiting order has no current price or profit.
std::vector<std::string> PendingCells(const PendingOrder& p, bool exactLots, bool hideDate) {
    return {ShownBarTime(p.nPlacedTime, hideDate),
            PendingTypeText(p.type),
            LotText(p.fLots, exactLots),
            p.strSymbol,
            QuotePrice(p.fPrice, OrderPoint(p)),
            LevelCell(p.fStopLoss, OrderPoint(p)),
            LevelCell(p.fTakeProfit, OrderPoint(p)),
            "",
            ""};
}

std::vector<std::string> CellsOfRow(const std::string& row, bool hideDate) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = row.find('\t', at);
        // Each field runs up to the next tab, with trailing spaces trimmed, so "12 \tBUY " gives
        // "12" and "BUY"; an empty row gives one empty field.
        std::string field = row.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
        while (!field.empty() && field.back() == ' ') field.pop_back();
        cells.push_back(field);
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    if (!cells.empty()) {
        char* end = nullptr;
        const long time = std::strtol(cells[0].c_str(), &end, 10);
        // The first field becomes a date only when all of it parses as a decimal number; otherwise
        // it is kept as it stands.
        if (end && *end == '\0' && !cells[0].empty())
            cells[0] = ShownBarTime(static_cast<std::int32_t>(time), hideDate);
    }
    // Pads with empty cells, or drops extra ones, so the row has exactly as many cells as the
    // header.
    cells.resize(Columns().size());
    return cells;
}

}  // namespace order_table
