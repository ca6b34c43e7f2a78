/*
 * Builds the bar read-out text from the period's name, the shown time and zone (both masked when
 * hideDate is set) and the four prices as CKbar::PriceText renders them for `point`. It also
 * builds the suffix naming the replay minute.
 */
#include "chart/ReadOut.h"

#include "chart/Kbar.h"
#include "data/BarTime.h"
#include "data/Period.h"
#include "platform/Format.h"
#include "platform/Translate.h"

std::string FormatBarReadout(int period, const BarRecord& bar, bool hideDate, double point) {
    const char* name = period::Name(period);
    // The translated format takes the arguments in this fixed order, so a translation must keep
    // the same seven %s slots.
    return FormatString(
        Tr("ReadOut", "%s %s %s  开 %s  高 %s  低 %s  收 %s").c_str(), name,
        ShownBarTime(bar.time, hideDate).c_str(), ShownZoneName(bar.time, hideDate).c_str(),
        CKbar::PriceText(bar.open, point).c_str(), CKbar::PriceText(bar.high, point).c_str(),
        CKbar::PriceText(bar.low, point).c_str(), CKbar::PriceText(bar.close, point).c_str());
}

std::string FormatReadoutMinute(const std::string& time) {
    return FormatString(Tr("ReadOut", "  至 %s").c_str(), time.c_str());
}
