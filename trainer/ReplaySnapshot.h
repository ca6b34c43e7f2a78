#pragma once

#include "data/BarRecord.h"
#include "trade/Account.h"

// The state of a training run that a step changes and step back puts back:
// where the replay stands, the order book, the statistics, the balance curve
// and the order list. The chart's bars and indicator lines are not in it:
// they follow from the position and are rebuilt on a restore.
struct CReplaySnapshot {
    // Position: the cursor, and the clock (the newest replayed one-minute
    // record; in the plain replay the last record of the cursor's bar).
    int nIndex = -1;
    int nPeriod = 5;
    int nClock = -1;
    // The chart's current bar, at whose close orders are opened and closed.
    bool bHasLastBar = false;
    BarRecord lastBar;

    // The book, the statistics, the curve and the order list.
    AccountState account;
};
