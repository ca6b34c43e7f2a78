#include "data/Period.h"

namespace period {

int FromName(const std::string& name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kNames[i]) return i;
    return -1;
}

namespace {
constexpr int kClockFlag = 1 << 20;
}

int Clock(int index, int dayStartId) {
    if (index <= M1) return index;
    return kClockFlag | ((dayStartId & 0xFFFF) << 4) | index;
}

bool IsClock(int filePeriod) {
    return (filePeriod & kClockFlag) != 0;
}

int IndexOf(int filePeriod) {
    return IsClock(filePeriod) ? (filePeriod & 0xF) : filePeriod;
}

int DayStartOf(int filePeriod) {
    return IsClock(filePeriod) ? ((filePeriod >> 4) & 0xFFFF) : 0;
}

}  // namespace period
