#pragma once

#include <array>
#include <string>

// The nine periods, index 0..8, and the eight custom periods after them,
// 9..16. Saved runs store these numbers.
namespace period {

constexpr int kCount = 9;
constexpr int M1 = 0, M5 = 1, M15 = 2, M30 = 3, H1 = 4, H4 = 5, D1 = 6, W1 = 7, MN = 8;

constexpr std::array<const char*, kCount> kNames = {"M1", "M5", "M15", "M30", "H1",
                                                    "H4", "D1", "W1",  "MN"};
constexpr std::array<int, kCount> kMinutes = {1, 5, 15, 30, 60, 240, 1440, 10080, 43200};

// The custom periods exist in true time only: their bars are the UTC
// intervals of their length from 00:00, as H4's are. No import writes them;
// a pair gets the true-time file of one when it is first shown
// (data/CustomPeriodBars.h).
constexpr int kAllCount = 17;
constexpr int M2 = 9, M3 = 10, M10 = 11, H2 = 12, H3 = 13, H6 = 14, H8 = 15, H12 = 16;

constexpr std::array<const char*, kAllCount> kAllNames = {"M1", "M5", "M15", "M30", "H1", "H4",
                                                          "D1", "W1", "MN",  "M2",  "M3", "M10",
                                                          "H2", "H3", "H6",  "H8",  "H12"};
constexpr std::array<int, kAllCount> kAllMinutes = {1, 5, 15, 30,  60,  240, 1440, 10080, 43200,
                                                    2, 3, 10, 120, 180, 360, 480,  720};

constexpr bool IsValid(int index) {
    return index >= 0 && index < kAllCount;
}
constexpr bool IsCustom(int index) {
    return index >= kCount && index < kAllCount;
}
// "M2" for 9; "?" for no period.
constexpr const char* Name(int index) {
    return IsValid(index) ? kAllNames[static_cast<std::size_t>(index)] : "?";
}
// The length in minutes; 1 for no period.
constexpr int Minutes(int index) {
    return IsValid(index) ? kAllMinutes[static_cast<std::size_t>(index)] : 1;
}
// A period of fixed length from 00:00 UTC (M1 to H4 and the custom ones),
// as against D1, W1 and MN, which follow the day start.
constexpr bool IsOnClock(int index) {
    return (index >= M1 && index < D1) || IsCustom(index);
}
// The longest of the nine whose bars nest in the period's: a custom
// period's bars are built from its true-time bars, and the plain replay,
// which has no custom periods, shows it instead. The period itself for the
// nine.
constexpr int BaseOf(int index) {
    if (!IsCustom(index)) return index;
    int base = M1;
    for (int k = M1; k < D1; ++k)
        if (kMinutes[static_cast<std::size_t>(k)] <= Minutes(index) &&
            Minutes(index) % kMinutes[static_cast<std::size_t>(k)] == 0)
            base = k;
    return base;
}
// The shortest of the nine that is longer than the period; MN for MN and
// anything longer.
constexpr int NextLonger(int index) {
    for (int k = M1; k < MN; ++k)
        if (kMinutes[static_cast<std::size_t>(k)] > Minutes(index)) return k;
    return MN;
}

// Index of a period name ("H4" -> 5, "H12" -> 16), or -1.
int FromName(const std::string& name);

// The bars of a period can be read from two sets of files: the nine that
// count records (bar i of N minutes holds records N * i to N * i + N - 1),
// and the true-time set, whose bars cover the UTC intervals of their
// period (D1, W1 and MN from a day start). A file period names either: an
// index 0..8 for the first set, or Clock(index, day start) for the second,
// where also the custom periods are. The true-time M1 is the M1 file itself.
int Clock(int index, int dayStartId);
bool IsClock(int filePeriod);
// The index (0..16) of a file period, and the day start (its number,
// data/DayStart.h) of a true-time one.
int IndexOf(int filePeriod);
int DayStartOf(int filePeriod);

}  // namespace period
