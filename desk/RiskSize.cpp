#include "desk/RiskSize.h"

#include <algorithm>
#include <cmath>

#include "trade/LotSize.h"

double RiskSizedLots(double money, double percent, double lossPerLot) {
    if (!(lossPerLot > 0.0) || !(percent > 0.0) || !(money > 0.0)) return 0.0;
    const double allowed = money * percent / 100.0;
    // Tenths of a lot, with a little room so that a size that risks exactly
    // the allowed money is not lost to the rounding of the division.
    const double tenths = std::floor(allowed / lossPerLot * 10.0 * (1.0 + 1e-12));
    const double maxTenths = kMaxLots * 10.0;
    if (tenths < 1.0) return 0.0;
    return std::min(tenths, maxTenths) / 10.0;
}

bool IsRiskPercent(double percent) {
    return percent >= 0.0 && percent <= 100.0;
}
