#include "chart/PriceGrid.h"

#include <algorithm>
#include <cmath>

#include "data/PairPoint.h"
#include "platform/Format.h"

double CPriceGrid::Unit(double point, int decimals) {
    if (point > 0.0) return std::pow(10.0, -::PriceDecimals(point));
    return std::pow(10.0, -std::max(0, decimals));
}

int CPriceGrid::Decimals(double point, int decimals) {
    return point > 0.0 ? ::PriceDecimals(point) : std::max(0, decimals);
}

double CPriceGrid::Step(double unit, double pixelsPerPrice) {
    if (!(unit > 0.0) || !(pixelsPerPrice > 0.0) || !std::isfinite(pixelsPerPrice)) return 0.0;
    // In units: 1, 2 (the smallest digit), then 1, 2, 2.5, 5 times ten
    // units and up; 2.5 units would need a digit the labels do not show.
    const double want = kMinPixels / (pixelsPerPrice * unit);
    double scale = 1.0;
    for (int k = 0; k < 40; ++k, scale *= 10.0) {
        for (double m : {1.0, 2.0, 2.5, 5.0}) {
            if (k == 0 && m == 2.5) continue;
            if (m * scale >= want) return m * scale * unit;
        }
    }
    return 0.0;
}

std::vector<double> CPriceGrid::Prices(double lo, double hi, double step) {
    std::vector<double> prices;
    if (!(step > 0.0) || !(hi >= lo) || !std::isfinite(lo) || !std::isfinite(hi)) return prices;
    // Counted in steps, so that no sum of steps drifts off its multiple.
    const double first = std::ceil(lo / step - 1e-9), last = std::floor(hi / step + 1e-9);
    if (last - first > 1000) return prices;
    for (double n = first; n <= last; n += 1.0) prices.push_back(n * step);
    return prices;
}

std::string CPriceGrid::Text(double price, int decimals) {
    std::string text = FormatString("%.*f", decimals, price);
    if (text[0] == '-' && text.find_first_not_of("0.", 1) == std::string::npos) text.erase(0, 1);
    return text;
}
