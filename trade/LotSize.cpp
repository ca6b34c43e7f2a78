/*
 * Accepts and shows lot sizes so that the size an order is valued at is the size the list shows. A
 * size passes only within range, and only when printing it at one decimal (two with exact profits)
 * and reading it back gives the same number.
 */
#include "trade/LotSize.h"

#include <cstdlib>

#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// Whether "%.<decimals>f" shows `lots` as it is.
bool ShowsExactly(double lots, int decimals) {
    // 0.3 prints as "0.3" and reads back equal; 0.35 at one decimal reads back as a different
    // number, so it fails.
    return std::strtod(FormatString("%.*f", decimals, lots).c_str(), nullptr) == lots;
}

}  // namespace

bool ParseLotSize(const std::string& text, double* lots, bool exact) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Plain decimals only: strtod would also take hexadecimal and "inf".
    if (*begin == '\0' || text.find_first_of("xXnN") != std::string::npos) return false;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t') ++end;
    // Nothing read, or anything but blanks after the number, refuses the text; *lots is written
    // only on success.
    if (end == begin || *end != '\0') return false;
    if (!IsLotSize(value, exact)) return false;
    *lots = value;
    return true;
}

bool IsLotSize(double lots, bool exact) {
    return lots >= (exact ? kMinExactLots : kMinLots) && lots <= kMaxLots &&
           ShowsExactly(lots, exact ? 2 : 1);
}

std::string LotRangeMessage(bool exact) {
    if (exact)
        return FormatString(Tr("LotSize", "手数必须在%g到%g之间,最多两位小数!").c_str(),
                            kMinExactLots, kMaxLots);
    return FormatString(Tr("LotSize", "手数必须在%g到%g之间,最多一位小数!").c_str(), kMinLots,
                        kMaxLots);
}

std::string LotText(double lots, bool exact) {
    // Without exact profits, 0.05 reads back from "0.1" as 0.1, not 0.05, so it shows as "0.05".
    return FormatString(exact || !ShowsExactly(lots, 1) ? "%.2f" : "%.1f", lots);
}
