#pragma once

// The items of a saved run's file, each a line (or a line and the lines it
// counts): the current bar, orders, a chart's indicators and drawing
// objects, entry orders. Readers take what writers wrote and bound every
// number as they read it.
#include <vector>

#include "desk/RunFileLines.h"
#include "desk/RunState.h"
#include "trade/PendingOrder.h"

namespace run_file {

constexpr long long kMaxInt = 2147483647LL;
constexpr long long kMinInt = -2147483647LL - 1;
constexpr long long kMaxCount = 100000000LL;

void PutBar(Writer& w, const BarRecord& b);
bool GetBar(Reader& r, BarRecord* b);
// An "order" line.
void PutOrder(Writer& w, const OrderRecord& o);
// A count line starting with `key`, then that many "order" lines, closed
// for reasons up to `lastReason`.
bool GetOrders(Reader& r, const char* key, std::vector<OrderRecord>* orders,
               int lastReason = OrderRecord::kByPartial);
// A chart's indicators and drawing objects, each list after a count line.
void PutObjects(Writer& w, const std::vector<CRunState::Indicator>& indicators,
                const std::vector<CRunState::Drawing>& lines);
bool GetObjects(Reader& r, std::vector<CRunState::Indicator>* indicators,
                std::vector<CRunState::Drawing>* lines);
// An entry order's words, on a line the caller opens.
void PutPending(Writer& w, const PendingOrder& p);
bool GetPending(Reader& r, PendingOrder* p);
// A period's number: one of the nine or a custom one. The custom periods
// need no version of their own: a reader that knows only the nine refuses
// such a number as out of range, it does not misread the run.
bool GetPeriod(Reader& r, int* number);

}  // namespace run_file
