/*
 * Copies, builds and rescales drawing objects, and answers questions about an object's type by
 * looking up its tool in the drawing-tool table. An unknown type gets plain fallbacks: the default
 * pen, one anchor, no handles, and it is never hit. RescaleLines moves each object's anchors into
 * a new period's bar indices first, then rebuilds the handles from those anchors, so the handles
 * follow the moved anchors.
 */
#include "chart/Line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "chart/tools/DrawingToolTable.h"
#include "data/Period.h"

CLine& CLine::Assign(const CLine& other) {
    // Assigning an object to itself returns at once. Unlike SetLine and AssignWithPeriod, this
    // copies the handles as well.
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
    // The pen always resets to the type's default; the text and the handles are left as they were.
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
    const CDrawingTool* tool = FindDrawingTool(type);
    return tool ? tool->DefaultSettings() : LineSettings{};
}

int CLine::AnchorsNeeded(int type) {
    const CDrawingTool* tool = FindDrawingTool(type);
    return tool ? tool->AnchorsNeeded() : 1;
}

bool CLine::HasAnchorHandles(int type) {
    const CDrawingTool* tool = FindDrawingTool(type);
    return tool && tool->HandlesAreAnchors();
}

BarPoint CLine::MidPoint(const BarPoint& a, const BarPoint& b) {
    // The bar indices are summed as unsigned 32-bit, so two large int32 indices do not overflow.
    // Indices 10 and 15 give 25 / 2 = 12, and prices 1.10 and 1.20 give 1.15.
    const std::uint32_t sum =
        static_cast<std::uint32_t>(a.nIndex) + static_cast<std::uint32_t>(b.nIndex);
    return BarPoint{static_cast<std::int32_t>(sum / 2), (a.fValue + b.fValue) / 2};
}

std::vector<BarPoint> CLine::HandlesOf(const std::vector<BarPoint>& anchors) {
    if (anchors.size() < 2) return {};
    return {anchors[0], MidPoint(anchors[0], anchors[1]), anchors[1]};
}

std::vector<BarPoint> CLine::HandlesOf(int type, const std::vector<BarPoint>& anchors) {
    const CDrawingTool* tool = FindDrawingTool(type);
    return tool ? tool->Handles(anchors) : std::vector<BarPoint>{};
}

void CLine::RescalePeriod(int newPeriod) {
    // With an out-of-range new period nothing changes. With an unknown old period the indices stay
    // as they are, but the object still takes the new period.
    const bool known = m_nAnchorPeriod >= 0 && m_nAnchorPeriod < period::kCount;
    if (newPeriod < 0 || newPeriod >= period::kCount) return;
    if (known) {
        const auto from = static_cast<std::uint32_t>(period::kMinutes[m_nAnchorPeriod]);
        // The index is floored. With 5 and 15 minutes per bar, index 100 becomes 500 / 15 = 33.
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
    const CDrawingTool* tool = FindDrawingTool(m_nLineType);
    // An object with fewer anchors than it needs is never hit.
    if (!tool || static_cast<int>(m_arrAnchor.size()) < tool->AnchorsNeeded()) return 0;
    return tool->HitTest(*this, pos);
}

double CLine::ValueOnLine(std::int32_t bar) const {
    // With fewer than two anchors the result is 0. If both anchors share a bar, the result is
    // anchor 0's price. Otherwise the line is extended past the anchors as well: anchors (10, 1.0)
    // and (20, 2.0) give 1.0 + 1.0 * 15 / 10 = 2.5 at bar 25.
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
        // Only objects that already had handles get new ones, taken from the rescaled anchors.
        if (handles.empty()) continue;
        line.GetAnchors(anchors);
        line.SetHandles(CLine::HandlesOf(line.GetLineType(), anchors));
    }
}
