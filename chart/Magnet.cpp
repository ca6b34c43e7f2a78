/*
 * Snaps a drawing anchor onto a price of the bar under the pointer. Snap turns the client point
 * into chart coordinates, finds that bar's record among the shown bars, and hands it to
 * NearestPrice. NearestPrice picks the open, high, low or close whose pixel row lies closest to
 * the pointer.
 */
#include "chart/Magnet.h"

#include <cstdlib>
#include <vector>

namespace magnet {

double NearestPrice(const BarRecord& bar, int y, const std::function<int(double)>& priceToY) {
    const double prices[] = {bar.open, bar.high, bar.low, bar.close};
    double best = prices[0];
    int bestDistance = std::abs(priceToY(best) - y);
    for (double price : prices) {
        const int distance = std::abs(priceToY(price) - y);
        // Only a strictly smaller distance replaces the best, so on a tie the earlier price wins.
        if (distance < bestDistance) {
            best = price;
            bestDistance = distance;
        }
    }
    return best;
}

BarPoint Snap(const CKbar& chart, int x, int y, const BarPoint& pt) {
    const int chartX = x - chart.m_ptOrigin.x;
    // Left of the first slot BarAtX would still name the first bar.
    if (chartX < 0) return pt;
    const long long bar = chart.BarAtX(chartX);
    const std::vector<BarRecord>& shown = chart.ShownBars();
    // ShownBars starts at FirstVisibleIndex, so k is the bar's position in it. A bar past the
    // newest one leaves pt unchanged.
    const long long k = bar - chart.FirstVisibleIndex();
    if (k < 0 || k >= static_cast<long long>(shown.size())) return pt;
    const int chartY = y - chart.m_ptOrigin.y;
    BarPoint snapped = pt;
    snapped.nIndex = static_cast<std::int32_t>(bar);
    snapped.fValue = NearestPrice(shown[static_cast<std::size_t>(k)], chartY,
                                  [&chart](double price) { return chart.PriceToY(price); });
    return snapped;
}

}  // namespace magnet
