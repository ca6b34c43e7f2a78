#pragma once

#include <cstdint>

// The account at the end of one move of the replay: the balance, the equity
// (balance and floating profit) and the lowest equity the move passed (the
// open orders at their worst prices of the minutes it crossed). One point a
// move that changed the time, kept with the run, so that the equity's
// drawdown and its daily returns can be counted afterwards.
struct EquityPoint {
    std::int32_t nTime = 0;  // UTC
    double fBalance = 0.0;
    double fEquity = 0.0;
    double fLow = 0.0;
    bool operator==(const EquityPoint&) const = default;
};
