#pragma once

#include <cstdint>

// The honest replay's clock: the time of the newest replayed minute (-1:
// nothing replayed), kept as a time so that a period switch or another pair
// never moves it. The bars shown are those of the true-time periods up to it.
//
// The counted periods' record arithmetic is here too: bar b of a period of n
// minutes holds the records n * b to n * b + n - 1.
class CReplayClock {
public:
    static constexpr int kNone = -1;

    bool IsHonest() const { return m_bHonest; }
    void SetHonest(bool on) { m_bHonest = on; }

    std::int64_t Time() const { return m_nTime; }
    void SetTime(std::int64_t time) { m_nTime = time < 0 ? kNone : time; }
    void Reset() { m_nTime = kNone; }

    // The bar of `period` that holds the record `clock` (-1 for none).
    static int BarOf(int clock, int period);
    static int FirstRecordOf(int bar, int period);
    static int LastRecordOf(int bar, int period);
    // True when `clock` is the last record of its bar: the bar is complete.
    static bool EndsBar(int clock, int period);

private:
    bool m_bHonest = false;
    std::int64_t m_nTime = kNone;
};
