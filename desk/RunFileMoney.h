#pragma once

// The lines a saved run keeps of its money since version 11: the account's
// terms, the contract sizes, fixed rates and swaps set per pair, slippage
// with the draws made, the margin calls, and each order's swap and margin.
// Readers bound every number as they read it; the run check bounds the
// money.
#include <vector>

#include "desk/RunFileLines.h"
#include "desk/RunState.h"

namespace run_file {

// Whether a run needs them: a broker account, any setting, slippage, a
// swap or margin on an order, a stop-out, a fill cancelled for margin.
bool HasMoneyLines(const CRunState& run);
void PutMoney(Writer& w, const CRunState& run);
// `closed`: the closed orders as read so far (the run's list is filled
// after).
bool GetMoney(Reader& r, CRunState* run, std::vector<OrderRecord>* closed);

}  // namespace run_file
