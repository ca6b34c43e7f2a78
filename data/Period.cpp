/*
 * Finds a period's index by name and packs true-time file periods into one int: bit 24 marks true
 * time, the low five bits hold the index, and the 16 bits above them hold the day start. Plain
 * indexes pass through unchanged.
 */
#include "data/Period.h"

namespace period {

int FromName(const std::string& name) {
    for (int i = 0; i < kAllCount; ++i)
        if (name == kAllNames[static_cast<std::size_t>(i)]) return i;
    return -1;
}

namespace {
constexpr int kClockFlag = 1 << 24;
// Five bits of index (0..16), then the day start's number.
constexpr int kIndexBits = 5;
constexpr int kIndexMask = (1 << kIndexBits) - 1;
}  // namespace

int Clock(int index, int dayStartId) {
    if (index <= M1) return index;
    // For example, Clock(5, 2) = 16777216 + (2 << 5) + 5 = 16777285.
    return kClockFlag | ((dayStartId & 0xFFFF) << kIndexBits) | index;
}

bool IsClock(int filePeriod) {
    return (filePeriod & kClockFlag) != 0;
}

int IndexOf(int filePeriod) {
    return IsClock(filePeriod) ? (filePeriod & kIndexMask) : filePeriod;
}

int DayStartOf(int filePeriod) {
    return IsClock(filePeriod) ? ((filePeriod >> kIndexBits) & 0xFFFF) : 0;
}

}  // namespace period
