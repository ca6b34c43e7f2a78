#include "trade/Rollover.h"

#include "platform/Zone.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr std::int64_t kRolloverHour = 17;

const CZone& NewYork() {
    static const CZone zone = *CZone::Parse("America/New_York");
    return zone;
}

std::int64_t FloorDay(std::int64_t local) {
    return local >= 0 ? local / kDay : -((-local + kDay - 1) / kDay);
}

// 0 Sunday .. 6 Saturday of a day counted from 1970-01-01, a Thursday.
int Weekday(std::int64_t day) {
    return static_cast<int>(((day + 4) % 7 + 7) % 7);
}

std::int64_t RolloverOf(std::int64_t day) {
    return NewYork().ToUtc(day * kDay + kRolloverHour * 3600);
}

}  // namespace

int RolloverNights(std::int64_t from, std::int64_t to) {
    if (to <= from) return 0;
    int nights = 0;
    // The New York day before `from`'s, in case its rollover lies after it
    // in UTC, to the day after `to`'s.
    const std::int64_t last = FloorDay(NewYork().ToLocal(to)) + 1;
    for (std::int64_t day = FloorDay(NewYork().ToLocal(from)) - 1; day <= last; ++day) {
        const int weekday = Weekday(day);
        if (weekday == 0 || weekday == 6) continue;
        const std::int64_t rollover = RolloverOf(day);
        if (rollover > from && rollover <= to) nights += weekday == 3 ? 3 : 1;
    }
    return nights;
}

std::int64_t NextRollover(std::int64_t time) {
    for (std::int64_t day = FloorDay(NewYork().ToLocal(time)) - 1;; ++day) {
        const int weekday = Weekday(day);
        if (weekday == 0 || weekday == 6) continue;
        if (const std::int64_t rollover = RolloverOf(day); rollover > time) return rollover;
    }
}
