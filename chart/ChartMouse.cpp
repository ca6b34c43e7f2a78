#include "chart/ChartMouse.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "chart/Magnet.h"
#include "chart/tools/DrawingToolTable.h"

namespace {

// The tool of the objects a mode draws, nullptr for the pointer.
const CDrawingTool* ToolOfMode(int mode) {
    return FindDrawingTool(mode);
}

// Whether the mode draws its objects by a press, a drag and a release.
bool DrawsByDrag(int mode) {
    const CDrawingTool* tool = ToolOfMode(mode);
    return tool && tool->DrawnByDrag();
}

// The newest object, being drawn, follows the pointer as its tool has it.
void FollowPointer(CLine& line, const BarPoint& pt, double point) {
    if (const CDrawingTool* tool = FindDrawingTool(line.GetLineType()))
        tool->FollowPointer(line, pt, point);
}

}  // namespace

CChartMouse::Outcome CChartMouse::LButtonDown(int x, int y, int period) {
    Outcome out;
    const BarPoint pt = m_pChart->PointToBarPoint(x, y);
    std::vector<CLine>& lines = m_pChart->m_arrDrawing;
    m_arrAtPress = lines;
    if (const CDrawingTool* tool = ToolOfMode(m_state.nLineTool)) {
        const CDrawingTool::Pressed pressed = tool->Press(lines, AnchorAt(x, y), period);
        out.askText = pressed.bAskText;
        if (pressed.bDone) {
            // The object is drawn; the tool falls back to the pointer.
            out.redraw = true;
            m_state.nLineTool = kLineToolPointer;
            out.toolChanged = true;
        }
        if (!pressed.bHeld) {
            m_state.bLButtonDown = 0;
            ReleaseGrab();
            return out;
        }
    } else if (m_state.nLineTool == kLineToolPointer) {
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
    if (DrawsByDrag(m_state.nLineTool) && !lines.empty()) {
        // The second point of the object being drawn follows the mouse.
        CLine line = lines.back();
        FollowPointer(line, AnchorAt(x, y), m_pChart->PricePoint());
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

BarPoint CChartMouse::AnchorAt(int x, int y) {
    const BarPoint pt = m_pChart->PointToBarPoint(x, y);
    return magnet::Acts(m_bMagnet, m_bCtrlHeld) ? magnet::Snap(*m_pChart, x, y, pt) : pt;
}

bool CChartMouse::DragObject(CLine& line, const BarPoint& from, const BarPoint& pt) {
    const CDrawingTool* tool = FindDrawingTool(line.GetLineType());
    return tool && tool->Drag(line, from, pt, [&] { return HandleAt(line, from); });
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
    if (pressed && DrawsByDrag(m_state.nLineTool) && !lines.empty()) {
        CLine line = lines.back();
        FollowPointer(line, AnchorAt(x, y), m_pChart->PricePoint());
        out.redraw = true;
        const CDrawingTool* tool = FindDrawingTool(line.GetLineType());
        // A channel's ray is drawn; the next click places its parallel.
        if (tool && !tool->Release(line)) {
            lines.back() = line;
            return out;
        }
        // The object is done and the tool falls back to the pointer.
        m_state.nLineTool = kLineToolPointer;
        lines.back() = line;
        out.toolChanged = true;
    }
    return out;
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
