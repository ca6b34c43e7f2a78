/*
 * Maps one-minute record numbers to bars of a period and back, and any negative input gives kNone.
 * With 5-minute bars, record 12 is in bar 2, which spans records 10 to 14, so EndsBar(14) is true.
 */
#include "trainer/ReplayClock.h"

#include "data/Period.h"

namespace {

int Minutes(int period) {
    return period::Minutes(period);
}

}  // namespace

int CReplayClock::BarOf(int clock, int period) {
    return clock < 0 ? kNone : clock / Minutes(period);
}

int CReplayClock::FirstRecordOf(int bar, int period) {
    return bar < 0 ? kNone : bar * Minutes(period);
}

int CReplayClock::LastRecordOf(int bar, int period) {
    return bar < 0 ? kNone : (bar + 1) * Minutes(period) - 1;
}

bool CReplayClock::EndsBar(int clock, int period) {
    return clock >= 0 && (clock + 1) % Minutes(period) == 0;
}
