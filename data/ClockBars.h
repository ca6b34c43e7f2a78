#pragma once

#include <array>
#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "data/DayStart.h"
#include "data/HistoryHeader.h"
#include "data/ImportResult.h"
#include "data/Period.h"

// The true-time bars of a pair: M5 to H4 cover the UTC intervals that are
// multiples of their length from 00:00; D1, W1 and MN cover the trading days,
// weeks and months of a day start (data/DayStart.h), which may be a time in a
// zone with daylight saving. A day start travels as its number (DayStartId).
// A bar holds the minutes present in its
// interval: its time is the interval's start, open the first minute's,
// extremes over all, close the last minute's, and its volume the number of
// one-minute records up to and with its last one (where the next bar's
// minutes begin in the M1 file). An interval without minutes has no bar.
//
// The bars go into the pair's folder as one set of eight files per day start
// and M1 file (data/ClockSet.h), in the record layout of every history file.

// The start of the bar of the true-time period `index` (M5..MN, or a
// custom one) that holds time `t`.
std::int64_t ClockBarStart(std::int64_t t, int index, int dayStartId);

class CClockCascade {
public:
    // Writes the eight periods' files (the header with its period set,
    // then the bars) through `out`, index = period (0, M1, unused).
    CClockCascade(const HistoryHeader& header, int dayStartId, std::array<int, period::kCount> out);

    // The next one-minute records, in time order.
    void Feed(const unsigned char* records, std::size_t count);
    // The bars still open, completed and written.
    void Flush();
    bool Ok() const { return m_nFailed == 0; }
    int FailedPeriod() const { return m_nFailed; }
    int Error() const { return m_nError; }

private:
    // The bar being formed: its interval [key, end).
    struct Acc {
        bool open = false;
        std::int64_t key = 0;
        std::int64_t end = 0;
        BarRecord bar;
    };
    void Add(int index, const BarRecord& member);
    std::int64_t EndOf(int index, std::int64_t start) const;
    void Complete(int index);
    void Write(int index);

    CTradingDays m_days;
    // The shortest period whose bars nest in the days (the one D1 is built
    // from), or M1 when the day start is no multiple of five minutes.
    int m_nDaySource = period::M1;
    std::array<int, period::kCount> m_out;
    std::array<Acc, period::kCount> m_acc;
    std::array<std::vector<unsigned char>, period::kCount> m_pending;
    std::array<std::size_t, period::kCount> m_nPending{};
    std::uint64_t m_nMinutes = 0;
    int m_nFailed = 0;
    int m_nError = 0;
};

// Builds (or rebuilds) the true-time files of `symbol` for a day start from
// its M1 file, through temporaries installed as one generation; the sets of
// other day starts built from the same M1 file stay, those of another go.
// `progress` gets the progress line every so many records.
ImportResult BuildClockBars(const std::string& historyFolder, const std::string& symbol,
                            int dayStartId, const ImportProgressFn& progress,
                            std::stop_token stop = {});
// Whether the pair has the true-time files of this day start, built from
// its M1 file now on disk, each at least a header long.
bool HasClockBars(const std::string& historyFolder, const std::string& symbol, int dayStartId);
