#include "chart/Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "data/Period.h"
#include "trade/Order.h"

namespace {

// Bars and price points count as the same unit.
double Distance(std::int32_t barA, double pointsA, std::int32_t barB, double pointsB) {
    const double db = static_cast<double>(static_cast<std::int64_t>(barA) - barB);
    const double dp = pointsA - pointsB;
    return std::sqrt(db * db + dp * dp);
}

// Whether `pos` lies on the segment from a0 to a1, or with `ray` also on
// the ray beyond a1 (bars and points count as the same unit).
bool OnLine(const BarPoint& pos, const BarPoint& a0, const BarPoint& a1, bool ray) {
    const double p0 = PriceToPoints(a0.fValue), p1 = PriceToPoints(a1.fValue),
                 pm = PriceToPoints(pos.fValue);
    const double d01 = Distance(a0.nIndex, p0, a1.nIndex, p1);
    const double d0 = Distance(a0.nIndex, p0, pos.nIndex, pm);
    const double d1 = Distance(a1.nIndex, p1, pos.nIndex, pm);
    // Bar indices compare as unsigned 32-bit numbers.
    const auto b0 = static_cast<std::uint32_t>(a0.nIndex);
    const auto b1 = static_cast<std::uint32_t>(a1.nIndex);
    const auto bm = static_cast<std::uint32_t>(pos.nIndex);
    if (std::min(b0, b1) <= bm && bm <= std::max(b0, b1)) return d01 + 1.0 > d0 + d1;
    // Beyond anchor 1, where the ray continues.
    if (ray && ((b1 >= b0 && bm > b1) || (b0 >= b1 && bm < b1))) return d0 + 3.0 > d01 + d1;
    return false;
}

// Whether `pos` lies in the box the two corners span, or within `margin`
// bars or points of it.
bool InBox(const BarPoint& pos, const BarPoint& c0, const BarPoint& c1, double margin) {
    const double b = pos.nIndex, p = PriceToPoints(pos.fValue);
    const double bLow = std::min(c0.nIndex, c1.nIndex), bHigh = std::max(c0.nIndex, c1.nIndex);
    const double pLow = std::min(PriceToPoints(c0.fValue), PriceToPoints(c1.fValue));
    const double pHigh = std::max(PriceToPoints(c0.fValue), PriceToPoints(c1.fValue));
    return b >= bLow - margin && b <= bHigh + margin && p >= pLow - margin && p <= pHigh + margin;
}

}  // namespace

CLine& CLine::Assign(const CLine& other) {
    if (this == &other) return *this;
    m_nLineType = other.m_nLineType;
    m_nAnchorPeriod = other.m_nAnchorPeriod;
    m_bSelected = other.m_bSelected;
    m_arrAnchor.assign(other.m_arrAnchor.begin(), other.m_arrAnchor.end());
    m_arrHandle.assign(other.m_arrHandle.begin(), other.m_arrHandle.end());
    m_settings = other.m_settings;
    m_strText = other.m_strText;
    return *this;
}

void CLine::SetLine(int type, const std::vector<BarPoint>& anchors, int period, int selected) {
    m_nLineType = type;
    m_arrAnchor = anchors;
    m_nAnchorPeriod = period;
    m_bSelected = selected;
    m_settings = DefaultSettings(type);
}

void CLine::AssignWithPeriod(const CLine& other, int period) {
    m_nLineType = other.m_nLineType;
    m_arrAnchor = other.m_arrAnchor;
    m_bSelected = other.m_bSelected;
    m_settings = other.m_settings;
    m_strText = other.m_strText;
    m_nAnchorPeriod = period;
}

LineSettings CLine::DefaultSettings(int type) {
    LineSettings settings;
    switch (type) {
        case kLineFibonacci:
            settings.clrLine = RGB(255, 255, 0);
            break;
        case kLineRectangle:
        case kLineRange:
            settings.clrLine = RGB(0, 160, 255);
            break;
        case kLineText:
            settings.clrLine = RGB(255, 255, 255);
            break;
        case kLineChannel:
            settings.clrLine = RGB(255, 128, 0);
            break;
        case kLinePosition:
            settings.clrLine = RGB(160, 160, 160);
            break;
        default:
            break;
    }
    return settings;
}

int CLine::AnchorsNeeded(int type) {
    switch (type) {
        case kLineTrend:
        case kLineFibonacci:
        case kLineRectangle:
        case kLineRange:
            return 2;
        case kLineChannel:
        case kLinePosition:
            return 3;
        default:
            return 1;
    }
}

BarPoint CLine::MidPoint(const BarPoint& a, const BarPoint& b) {
    const std::uint32_t sum =
        static_cast<std::uint32_t>(a.nIndex) + static_cast<std::uint32_t>(b.nIndex);
    return BarPoint{static_cast<std::int32_t>(sum / 2), (a.fValue + b.fValue) / 2};
}

std::vector<BarPoint> CLine::HandlesOf(const std::vector<BarPoint>& anchors) {
    if (anchors.size() < 2) return {};
    return {anchors[0], MidPoint(anchors[0], anchors[1]), anchors[1]};
}

std::vector<BarPoint> CLine::HandlesOf(int type, const std::vector<BarPoint>& anchors) {
    if (HasAnchorHandles(type)) return anchors;
    if (type == kLineTrend || type == kLineFibonacci) return HandlesOf(anchors);
    return {};
}

void CLine::RescalePeriod(int newPeriod) {
    const bool known = m_nAnchorPeriod >= 0 && m_nAnchorPeriod < period::kCount;
    if (newPeriod < 0 || newPeriod >= period::kCount) return;
    if (known) {
        const auto from = static_cast<std::uint32_t>(period::kMinutes[m_nAnchorPeriod]);
        const auto to = static_cast<std::uint32_t>(period::kMinutes[newPeriod]);
        // No +1 for a longer period, unlike the replay cursor: an anchor stays
        // in the bar that holds its minute.
        for (BarPoint& anchor : m_arrAnchor)
            anchor.nIndex =
                static_cast<std::int32_t>(static_cast<std::uint32_t>(anchor.nIndex) * from / to);
    }
    m_nAnchorPeriod = newPeriod;
}

int CLine::HitTest(const BarPoint& pos) const {
    if (static_cast<int>(m_arrAnchor.size()) < AnchorsNeeded(m_nLineType)) return 0;
    const BarPoint& a0 = m_arrAnchor[0];
    switch (m_nLineType) {
        case kLineVertical:
            return std::llabs(static_cast<long long>(pos.nIndex) - a0.nIndex) < 3 ? 1 : 0;
        case kLineHorizontal:
            return std::abs(PriceToPoints(pos.fValue) - PriceToPoints(a0.fValue)) < 3 ? 1 : 0;
        case kLineTrend:
            return OnLine(pos, a0, m_arrAnchor[1], true);
        case kLineFibonacci:
            return OnLine(pos, a0, m_arrAnchor[1], false);
        case kLineRectangle:
        case kLineRange:
            return InBox(pos, a0, m_arrAnchor[1], 1.0);
        case kLineText:
            // The text runs to the right of its anchor, on its line.
            return pos.nIndex >= a0.nIndex - 1 && pos.nIndex <= a0.nIndex + 6 &&
                   std::abs(PriceToPoints(pos.fValue) - PriceToPoints(a0.fValue)) < 4;
        case kLineChannel: {
            // On the ray or on its parallel through anchor 2.
            const double shift = m_arrAnchor[2].fValue - ValueOnLine(m_arrAnchor[2].nIndex);
            return OnLine(pos, a0, m_arrAnchor[1], true) ||
                   OnLine(pos, {a0.nIndex, a0.fValue + shift},
                          {m_arrAnchor[1].nIndex, m_arrAnchor[1].fValue + shift}, true);
        }
        case kLinePosition: {
            // Anywhere in its two zones, from the entry bar to the end bar.
            const BarPoint low{a0.nIndex, std::min(m_arrAnchor[1].fValue, m_arrAnchor[2].fValue)};
            const BarPoint high{m_arrAnchor[1].nIndex,
                                std::max(m_arrAnchor[1].fValue, m_arrAnchor[2].fValue)};
            return InBox(pos, low, high, 1.0);
        }
        default:
            return 0;
    }
}

double CLine::ValueOnLine(std::int32_t bar) const {
    if (m_arrAnchor.size() < 2) return 0.0;
    const BarPoint& a0 = m_arrAnchor[0];
    const BarPoint& a1 = m_arrAnchor[1];
    if (a1.nIndex == a0.nIndex) return a0.fValue;
    return a0.fValue + (a1.fValue - a0.fValue) *
                           static_cast<double>(static_cast<std::int64_t>(bar) - a0.nIndex) /
                           static_cast<double>(static_cast<std::int64_t>(a1.nIndex) - a0.nIndex);
}

void RescaleLines(std::vector<CLine>& lines, int period) {
    for (CLine& line : lines) {
        line.RescalePeriod(period);
        std::vector<BarPoint> anchors, handles;
        line.GetHandles(handles);
        if (handles.empty()) continue;
        line.GetAnchors(anchors);
        line.SetHandles(CLine::HandlesOf(line.GetLineType(), anchors));
    }
}
