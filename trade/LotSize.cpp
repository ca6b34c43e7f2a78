#include "trade/LotSize.h"

#include <cstdlib>

#include "platform/Format.h"

bool ParseLotSize(const std::string& text, double* lots) {
    const char* begin = text.c_str();
    while (*begin == ' ' || *begin == '\t') ++begin;
    // Plain decimals only: strtod would also take hexadecimal and "inf".
    if (*begin == '\0' || text.find_first_of("xXnN") != std::string::npos) return false;
    char* end = nullptr;
    const double value = std::strtod(begin, &end);
    while (*end == ' ' || *end == '\t') ++end;
    if (end == begin || *end != '\0') return false;
    if (!IsLotSize(value)) return false;
    *lots = value;
    return true;
}

bool IsLotSize(double lots) {
    return lots >= kMinLots && lots <= kMaxLots &&
           std::strtod(FormatString("%.1f", lots).c_str(), nullptr) == lots;
}

std::string LotRangeMessage() {
    return FormatString("手数必须在%g到%g之间,最多一位小数!", kMinLots, kMaxLots);
}
