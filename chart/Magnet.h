#pragma once

#include <functional>

#include "chart/Kbar.h"
#include "data/BarRecord.h"
#include "indicators/BarPoint.h"

// The drawing tools' magnet: an anchor placed with it on lies on the open,
// high, low or close of the bar under the pointer, whichever is nearest to
// the pointer on the price axis (in pixels). Holding Ctrl inverts the switch
// for that press or move.
namespace magnet {

// Whether the magnet acts: the switch, inverted while Ctrl is held.
constexpr bool Acts(bool on, bool ctrlHeld) {
    return on != ctrlHeld;
}

// The price of `bar` (open, high, low or close) whose y, as `priceToY` maps
// it, lies nearest to `y`; the first of them in that order on a tie.
double NearestPrice(const BarRecord& bar, int y, const std::function<int(double)>& priceToY);

// `pt`, the chart position under client point (x, y), snapped onto the bar
// whose slot holds x; `pt` unchanged when x lies in no shown bar's slot (left
// of the chart, past the newest bar, an empty chart).
BarPoint Snap(const CKbar& chart, int x, int y, const BarPoint& pt);

}  // namespace magnet
