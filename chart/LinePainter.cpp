#include "chart/LinePainter.h"

#include "chart/tools/DrawingToolTable.h"
#include "chart/tools/ToolPainting.h"

void CLinePainter::Draw(Canvas& dc, const std::vector<CLine>& lines, const Geometry& g) {
    for (const CLine& line : lines) {
        const CDrawingTool* tool = FindDrawingTool(line.m_nLineType);
        // An object with fewer anchors than it needs is not drawn.
        if (!tool || static_cast<int>(line.m_arrAnchor.size()) < tool->AnchorsNeeded()) continue;
        // Every object is drawn with its own pen and the layer's brush.
        const LineSettings& pen = line.GetSettings();
        dc.SetPen(pen.nStyle, pen.nWidth, pen.clrLine);
        dc.SetBrush(tool_painting::kWhite);
        tool->Paint(dc, line, g);
    }
}
