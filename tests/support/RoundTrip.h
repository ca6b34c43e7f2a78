#pragma once

// Random sessions saved and loaded back: after every few commands the run is
// saved, loaded into a fresh session, and the two must print the same state
// and, for the commands up to the next save, go on the same.
#include <cstdint>
#include <string>
#include <vector>

// A history folder with pairs shaped to find the edges: a long one, one of a
// 12-byte name that begins later, and a JPY pair.
struct RoundTripHistory {
    std::string strFolder;  // ending in "/"
    std::vector<std::string> arrPairs;
};
// Writes the pairs' histories into `folder` (ending in "/"), importing them
// into folder + "history/".
RoundTripHistory MakeRoundTripHistory(const std::string& folder);

struct RoundTripResult {
    int nSessions = 0;  // sessions run
    int nStates = 0;    // saved states loaded back and compared
    // What differed: the seed, the state's number, the script up to it and
    // the two prints.
    std::vector<std::string> arrFailures;
};

// One random session of `commands` commands drawn from `seed`; `scratch`
// (ending in "/") takes the saved runs.
RoundTripResult CheckRoundTrips(const RoundTripHistory& history, const std::string& scratch,
                                std::uint64_t seed, int commands);
