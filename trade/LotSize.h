#pragma once

#include <string>

// The lot sizes an order may have: those of the lot box, from its first entry
// to its last, at the one decimal the order list shows; with exact profits,
// down to a hundredth of a lot at two decimals.
constexpr double kMinLots = 0.1;
constexpr double kMinExactLots = 0.01;
constexpr double kMaxLots = 90.0;

// The lot size `text` names, when an order may have it: a number within
// kMinLots..kMaxLots that "%.1f" shows exactly (with `exact`: within
// kMinExactLots..kMaxLots, "%.2f"), so that the order list shows the size
// the order is valued at. False for anything else.
bool ParseLotSize(const std::string& text, double* lots, bool exact);

// Whether an order may have `lots`: what ParseLotSize gives for some text.
bool IsLotSize(double lots, bool exact);

// What the user is told when a typed lot size is refused.
std::string LotRangeMessage(bool exact);

// Lots as the order list, the journal and its files show them: one decimal,
// or two with exact profits. A size that one decimal would misstate (left
// from a run that had exact profits on) shows two as well.
std::string LotText(double lots, bool exact);
