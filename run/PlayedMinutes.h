#pragma once

#include <optional>
#include <string>

#include "data/BarRecord.h"

// One pair's one-minute records `nFirst` to `nLast` for a run to play
// against its orders; without them, `fallback` is the one record there is.
// `bMarket`: the orders watched are those the market's bars value (one
// chart), otherwise those of the pair.
struct RunMinuteRange {
    std::string strSymbol;
    int nFirst = 0;
    int nLast = -1;
    std::optional<BarRecord> fallback;
    bool bMarket = false;
    double fPoint = 0.0;  // of the pair: what its spread counts in
};

// What playing minutes did: an order closed (a curve point), an entry order
// filled or expired.
struct RunPlayedMinutes {
    bool bClosed = false;
    bool bEntries = false;
};
