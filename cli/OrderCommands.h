#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's commands for entry orders and the open orders' stops:
//   pending buylimit|selllimit|buystop|sellstop PRICE [sl=PRICE] [tp=PRICE]
//           [expiry=YYYY-MM-DD HH:MM]   an entry order of the lot box's size
//   print pending     one line an entry order: pending <k> <type> <pair> <lots>
//                     <price> <sl> <tp> <expiry YYYY-MM-DD HH:MM or ->
//   cancel K          entry order K (from 0) cancelled
//   trail ROW POINTS  the trailing stop of open row ROW (0: off)
//   breakeven ROW     the stop of open row ROW moved to its open price
//   close LOTS        LOTS of the selected row's order closed, the rest kept
//   commission MONEY  money per lot charged at every close (not remembered)
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
bool RunOrderCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                     std::ostream& out, std::string* error);
