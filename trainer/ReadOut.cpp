/*
 * Builds a bar's one-line read-out: the period's name ("?" for a period out of range), its shown
 * time, then open, high, low and close, each labelled.
 */
#include "trainer/ReadOut.h"

#include "chart/Kbar.h"
#include "data/Period.h"
#include "data/BarTime.h"

std::string FormatBarReadout(int period, const BarRecord& bar, bool hideDate) {
    const char* name = period >= 0 && period < period::kCount ? period::kNames[period] : "?";
    return std::string(name) + " " + ShownBarTime(bar.time, hideDate) + "  开 " +
           CKbar::PriceText(bar.open) + "  高 " + CKbar::PriceText(bar.high) + "  低 " +
           CKbar::PriceText(bar.low) + "  收 " + CKbar::PriceText(bar.close);
}
