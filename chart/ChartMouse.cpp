#include "chart/ChartMouse.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "data/PairPoint.h"

namespace {

// Tools drawn by a press, a drag and a release (a channel's parallel then
// takes one more click).
bool IsTwoPointTool(int tool) {
    return tool == kLineTrend || tool == kLineFibonacci || tool == kLineRectangle ||
           tool == kLineRange || tool == kLineChannel || tool == kLinePosition;
}

// A position's stop at `pt` (the end bar there), its target twice as far
// on the other side of the entry; a click without a drag gives it 20 points
// of `point` (the chart's pair's; 0: that of the entry's price level) and
// 20 bars, and one drawn with no horizontal drag 20 bars.
void SetPositionStop(std::vector<BarPoint>& a, const BarPoint& pt, double point) {
    a.resize(3);
    if (!(point > 0.0)) point = PointOfLevel(a[0].fValue);
    BarPoint stop = pt;
    if (PointsOf(stop.fValue, point) == PointsOf(a[0].fValue, point))
        stop = {a[0].nIndex + 20, AddPoints(a[0].fValue, -20, point)};
    // Drawn straight up or down: its zones still get 20 bars of width.
    if (stop.nIndex == a[0].nIndex) stop.nIndex = a[0].nIndex + 20;
    a[1] = stop;
    a[2] = {stop.nIndex, a[0].fValue + 2 * (a[0].fValue - stop.fValue)};
}

// Wraps like the bar indices' unsigned arithmetic instead of overflowing.
std::int32_t AddBars(std::int32_t bar, std::int32_t delta) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bar) +
                                     static_cast<std::uint32_t>(delta));
}

void Shift(BarPoint& point, std::int32_t dBar, double dPrice) {
    point.nIndex = AddBars(point.nIndex, dBar);
    point.fValue += dPrice;
}

// Anchor 1 of an object being drawn becomes `pt` (a position's stop).
void SetSecondAnchor(CLine& line, const BarPoint& pt, double point) {
    std::vector<BarPoint> anchors;
    line.GetAnchors(anchors);
    if (anchors.empty()) anchors.push_back(pt);
    if (line.GetLineType() == kLinePosition) {
        SetPositionStop(anchors, pt, point);
    } else {
        if (anchors.size() < 2) anchors.resize(2);
        anchors[1] = pt;
    }
    line.SetAnchors(anchors);
}

}  // namespace

CChartMouse::Outcome CChartMouse::LButtonDown(int x, int y, int period) {
    Outcome out;
    const BarPoint pt = m_pChart->PointToBarPoint(x, y);
    const int tool = m_state.nLineTool;
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    m_arrAtPress = lines;
    if (tool == kLineChannel && !lines.empty() && lines.back().GetLineType() == kLineChannel &&
        lines.back().m_arrAnchor.size() == 2) {
        // The channel's ray is drawn: this click places its parallel.
        CLine line = lines.back();
        line.m_arrAnchor.push_back(pt);
        Finish(line, pt);
        lines.back() = line;
        m_state.bLButtonDown = 0;
        ReleaseGrab();
        out.redraw = out.toolChanged = true;
        return out;
    }
    if (tool == kLineVertical || tool == kLineHorizontal || tool == kLineText ||
        IsTwoPointTool(tool)) {
        CLine line;
        line.SetLine(tool, {pt}, period, 0);
        m_pChart->m_arrDrawing.push_back(line);
        // A text note asks for its text.
        out.askText = tool == kLineText;
        if (!IsTwoPointTool(tool)) {
            // One click draws one line; the tool falls back to the pointer.
            out.redraw = true;
            m_state.nLineTool = kLineToolPointer;
            out.toolChanged = true;
        }
    } else if (tool == kLineToolPointer) {
        m_state.ptDragAnchor = pt;
    }
    m_state.bLButtonDown = 1;
    ReleaseGrab();
    return out;
}

CChartMouse::Outcome CChartMouse::MouseMove(int x, int y) {
    Outcome out;
    if (!m_state.bLButtonDown) return out;
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    if (IsTwoPointTool(m_state.nLineTool) && !lines.empty()) {
        // The second point of the object being drawn follows the mouse.
        CLine line = lines.back();
        SetSecondAnchor(line, m_pChart->PointToBarPoint(x, y), m_pChart->PricePoint());
        lines.back() = line;
        out.redraw = true;
    }
    // The selected objects under the press are grabbed at the first move and
    // held until the release: moved by the pointer's movement, they are not
    // hit-tested again, since rounding prices to points could let one go.
    const BarPoint from = m_state.ptDragAnchor;
    const BarPoint pt = m_pChart->PointToBarPoint(x, y);
    if (!m_bGrabbed) {
        m_bGrabbed = true;
        for (std::size_t k = 0; k < lines.size(); ++k)
            if (lines[k].IsSelected() && lines[k].HitTest(from) == 1)
                m_arrGrabbed.push_back({k, lines[k].m_arrAnchor});
    }
    bool moved = false;
    for (Grab& grab : m_arrGrabbed) {
        // An object changed or removed by anything but the drag is let go.
        if (grab.index >= lines.size()) continue;
        CLine line = lines[grab.index];
        if (!line.IsSelected() || line.m_arrAnchor != grab.anchors) continue;
        if (!DragObject(line, from, pt)) continue;
        lines[grab.index] = line;
        grab.anchors = line.m_arrAnchor;
        moved = true;
    }
    if (moved) {
        // The drag now stands where the pointer is.
        m_state.ptDragAnchor = pt;
        out.redraw = true;
    }
    return out;
}

bool CChartMouse::DragObject(CLine& line, const BarPoint& from, const BarPoint& pt) {
    // A whole object moves by the pointer's movement, not to the pointer, so
    // the point that was grabbed stays under it.
    const std::int32_t dBar = AddBars(pt.nIndex, -from.nIndex);
    const double dPrice = pt.fValue - from.fValue;
    std::vector<BarPoint> a, h;
    line.GetAnchors(a);
    if (line.GetLineType() == kLineVertical || line.GetLineType() == kLineHorizontal ||
        line.GetLineType() == kLineText) {
        for (BarPoint& anchor : a) Shift(anchor, dBar, dPrice);
        line.SetAnchors(a);
        return true;
    }
    if (CLine::HasAnchorHandles(line.GetLineType())) {
        // On a handle only that anchor follows (a position's stop and target
        // keep one end bar); elsewhere the whole object moves.
        const int k = HandleAt(line, from);
        if (k < 0 || a.size() < 2) {
            for (BarPoint& anchor : a) Shift(anchor, dBar, dPrice);
        } else {
            Shift(a[static_cast<std::size_t>(k)], dBar, dPrice);
            if (line.GetLineType() == kLinePosition && k > 0 && a.size() == 3)
                a[k == 1 ? 2 : 1].nIndex = a[static_cast<std::size_t>(k)].nIndex;
        }
        line.SetAnchors(a);
        line.SetHandles(CLine::HandlesOf(line.GetLineType(), a));
        return true;
    }
    line.GetHandles(h);
    // An object whose handles were never set has nothing to grab.
    if (a.size() < 2 || h.size() < 3) return false;
    const double db = static_cast<double>(static_cast<std::int64_t>(pt.nIndex) - h[2].nIndex);
    const double dp = pt.fValue - h[2].fValue;
    if (std::sqrt(db * db + dp * dp) < 10.0) {
        // Near the second anchor: only that anchor follows the mouse.
        a[1] = pt;
        h[2] = a[1];
        h[1] = CLine::MidPoint(a[0], a[1]);
    } else {
        for (int i = 0; i < 2; ++i) Shift(a[i], dBar, dPrice);
        h = CLine::HandlesOf(a);
    }
    line.SetAnchors(a);
    line.SetHandles(h);
    return true;
}

void CChartMouse::ReleaseGrab() {
    m_bGrabbed = false;
    m_arrGrabbed.clear();
}

bool CChartMouse::CancelDrag() {
    if (!m_state.bLButtonDown) return false;
    m_pChart->m_arrDrawing = m_arrAtPress;
    m_state.bLButtonDown = 0;
    m_state.ptDragAnchor = BarPoint{0, 0.0};
    // The object a menu was opened on may be one the press added.
    if (m_state.nCurLine >= static_cast<int>(m_arrAtPress.size())) m_state.nCurLine = -1;
    ReleaseGrab();
    return true;
}

CChartMouse::Outcome CChartMouse::LButtonUp(int x, int y) {
    Outcome out;
    // Only a release that ends a press in the window finishes an object: a
    // stray one would pull the second anchor of an older, finished object.
    const bool pressed = m_state.bLButtonDown != 0;
    m_state.bLButtonDown = 0;
    m_state.ptDragAnchor = BarPoint{0, 0.0};
    ReleaseGrab();
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    if (pressed && IsTwoPointTool(m_state.nLineTool) && !lines.empty()) {
        CLine line = lines.back();
        const BarPoint pt = m_pChart->PointToBarPoint(x, y);
        SetSecondAnchor(line, pt, m_pChart->PricePoint());
        out.redraw = true;
        if (line.GetLineType() == kLineChannel) {
            // The ray is drawn; the next click places the parallel.
            line.SetHandles(CLine::HandlesOf(line.m_arrAnchor));
            lines.back() = line;
            return out;
        }
        Finish(line, pt);
        lines.back() = line;
        out.toolChanged = true;
    }
    return out;
}

void CChartMouse::Finish(CLine& line, const BarPoint&) {
    // The object is done and the tool falls back to the pointer.
    line.SetHandles(CLine::HandlesOf(line.GetLineType(), line.m_arrAnchor));
    m_state.nLineTool = kLineToolPointer;
}

int CChartMouse::HandleAt(const CLine& line, const BarPoint& at) {
    const Point p = m_pChart->BarPointToPoint(at);
    for (std::size_t k = 0; k < line.m_arrHandle.size(); ++k) {
        const Point h = m_pChart->BarPointToPoint(line.m_arrHandle[k]);
        if (std::abs(h.x - p.x) <= 6 && std::abs(h.y - p.y) <= 6) return static_cast<int>(k);
    }
    return -1;
}

CChartMouse::Outcome CChartMouse::LButtonDblClk(int x, int y) {
    Outcome out;
    const BarPoint pt = m_pChart->PointToBarPoint(x, y);
    // Every object under the point toggles, selected or not.
    for (CLine& element : m_pChart->m_arrDrawing) {
        CLine line = element;
        if (line.HitTest(pt) != 1) continue;
        line.SetSelected(line.IsSelected() ? 0 : 1);
        element = line;
    }
    const int indicator = m_pChart->HitTestIndicate(x, y);
    if (indicator >= 0) {
        m_state.nCurIndicator = indicator;
        out.indicatorProperty = true;
    }
    out.redraw = true;
    return out;
}

CChartMouse::Outcome CChartMouse::RButtonDown(int x, int y) {
    Outcome out;
    const std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        // Only selected objects answer a right click.
        if (lines[k].IsSelected() && lines[k].HitTest(m_pChart->PointToBarPoint(x, y)) == 1) {
            m_state.nCurLine = static_cast<int>(k);
            out.menu = lines[k].GetLineType() == kLinePosition ? kMenuPosition : kMenuLine;
            return out;
        }
    }
    const int indicator = m_pChart->HitTestIndicate(x, y);
    if (indicator >= 0) {
        m_state.nCurIndicator = indicator;
        out.menu = kMenuIndicator;
    } else {
        out.menu = kMenuIndicatorLine;
    }
    return out;
}

bool CChartMouse::DeleteLine() {
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    const int k = m_state.nCurLine;
    if (k < 0 || k >= static_cast<int>(lines.size())) return false;
    lines.erase(lines.begin() + k);
    // The index would now name the next object: it names none until the next right click.
    m_state.nCurLine = -1;
    return true;
}

std::optional<LineSettings> CChartMouse::CurLineSettings() const {
    const std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    const int k = m_state.nCurLine;
    if (k < 0 || k >= static_cast<int>(lines.size())) return std::nullopt;
    return lines[static_cast<std::size_t>(k)].GetSettings();
}

bool CChartMouse::SetCurLineSettings(const LineSettings& settings) {
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    const int k = m_state.nCurLine;
    if (k < 0 || k >= static_cast<int>(lines.size()) || !settings.IsValid()) return false;
    CLine line = lines[static_cast<std::size_t>(k)];
    line.SetSettings(settings);
    lines[static_cast<std::size_t>(k)] = line;
    return true;
}

void CChartMouse::DeleteAllLines() {
    m_pChart->m_arrDrawing.clear();
    m_state.nCurLine = -1;
}

int CChartMouse::DeleteSelectedLines() {
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    std::vector<CLine> kept;
    int removed = 0, chosen = -1;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].IsSelected()) {
            ++removed;
            continue;
        }
        // The chosen object keeps being chosen at its new place.
        if (static_cast<int>(k) == m_state.nCurLine) chosen = static_cast<int>(kept.size());
        kept.push_back(lines[k]);
    }
    lines = std::move(kept);
    m_state.nCurLine = chosen;
    return removed;
}
