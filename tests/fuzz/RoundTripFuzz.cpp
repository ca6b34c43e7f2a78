// Random sessions saved and loaded back, the session drawn from the input:
// the first eight bytes are its seed, the ninth its length. Any state that
// does not load back to itself aborts with the script that made it.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "FuzzSupport.h"
#include "support/RoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzScratch scratch;
    static const RoundTripHistory history = MakeRoundTripHistory(scratch.Path() + "/");
    if (size < 8) return 0;
    std::uint64_t seed = 0;
    std::memcpy(&seed, data, sizeof seed);
    const int commands = size > 8 ? 5 + data[8] % 40 : 20;
    const RoundTripResult result = CheckRoundTrips(history, scratch.Path() + "/", seed, commands);
    if (!result.arrFailures.empty()) {
        std::fprintf(stderr, "%s\n", result.arrFailures.front().c_str());
        std::abort();
    }
    return 0;
}
