#pragma once

#include <string>
#include <vector>

#include "trade/OrderRecord.h"
#include "trade/PendingOrder.h"

// The order list as a table a trainee reads: a header, the open time as a
// date and time (UTC), prices with the pair's decimals, the stop and target
// named. The list's own row text stays what it is for scripts and files.
namespace order_table {

std::vector<std::string> Columns();
// A stop or target of a pair whose point is `point` as a cell: its price,
// or "—" for none.
std::string LevelCell(double level, double point);
// The cells of an open order; `exactLots`: lots at two decimals, as a book
// with exact profits has them; `hideDate`: the open time's date masked.
std::vector<std::string> Cells(const OrderRecord& order, bool exactLots = false,
                               bool hideDate = false);
// The cells of an entry order waiting for its price, in the same columns:
// the time it was placed, its type, its lots, pair, price and levels; the
// current price and profit empty.
std::vector<std::string> PendingCells(const PendingOrder& order, bool exactLots = false,
                                      bool hideDate = false);
// The cells of a row known only by its text ("%d \t%s \t..."), when no order
// is kept beside it: its fields as they stand, the time as a date.
std::vector<std::string> CellsOfRow(const std::string& row, bool hideDate = false);

}  // namespace order_table
