#include "chart/types/RenkoChart.h"

#include <algorithm>
#include <cmath>

#include "chart/types/CandleChart.h"
#include "data/PairPoint.h"
#include "platform/Translate.h"

namespace {

// Prices counted in points: with a point whose inverse is whole (0.0001,
// 0.01) a price of whole points comes back as it is written (1.235, not
// 1.2350000000000001).
class CPoints {
public:
    explicit CPoints(double point) : m_fPoint(point) {
        const double inverse = 1.0 / point;
        const double whole = std::round(inverse);
        if (whole >= 1.0 && std::fabs(inverse - whole) < 1e-9 * whole) m_fPerPrice = whole;
    }
    double Of(double price) const {
        return m_fPerPrice > 0.0 ? price * m_fPerPrice : price / m_fPoint;
    }
    double Price(double points) const {
        return m_fPerPrice > 0.0 ? points / m_fPerPrice : points * m_fPoint;
    }

private:
    double m_fPoint;
    double m_fPerPrice = 0.0;
};

// Closes this near an edge count as on it: prices of whole points read
// back from a file may lie a rounding step short of it.
constexpr double kTolerance = 1e-6;

}  // namespace

const char* CRenkoChart::Tooltip() const {
    return TrNoop("CTarvelloWindow", "砖形图");
}

std::vector<BarRecord> CRenkoChart::Bricks(const std::vector<BarRecord>& minutes, double point,
                                           int boxPoints) {
    std::vector<BarRecord> bricks;
    if (minutes.empty() || boxPoints <= 0) return bricks;
    if (!(point > 0.0)) point = PointOfLevel(minutes.front().close);
    const CPoints points(point);
    const double box = boxPoints;
    // The last brick's bottom and top; before the first, both the start.
    double bottom = std::floor(points.Of(minutes.front().close) / box + kTolerance) * box;
    double top = bottom;
    for (const BarRecord& minute : minutes) {
        const double close = points.Of(minute.close);
        auto add = [&](double from, double to) {
            BarRecord brick{};
            brick.time = minute.time;
            brick.open = points.Price(from);
            brick.close = points.Price(to);
            brick.high = std::max(brick.open, brick.close);
            brick.low = std::min(brick.open, brick.close);
            bricks.push_back(brick);
        };
        while (close >= top + box - kTolerance) {
            add(top, top + box);
            bottom = top;
            top += box;
        }
        while (close <= bottom - box + kTolerance) {
            add(bottom, bottom - box);
            top = bottom;
            bottom -= box;
        }
    }
    return bricks;
}

void CRenkoChart::Paint(Canvas& dc, const std::vector<BarRecord>& bars, const Style& style) const {
    dc.SetPen(kPenSolid, 1, style.clrBar);
    for (std::size_t i = 0; i < bars.size(); ++i) {
        const BarRecord& brick = bars[i];
        const int left = style.SlotLeft(i);
        // Rising bricks hollow, falling ones filled, as candles are.
        CCandleChart::SelectBodyBrush(dc, brick, style);
        const int top = style.priceToY(brick.high);
        const int bottom = std::max(style.priceToY(brick.low), top + 1);
        dc.Rectangle(left, top, left + style.nBody, bottom);
    }
}
