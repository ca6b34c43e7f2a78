/*
 * Places a one-anchor text note: pressing adds it as the base tool does and then asks for its
 * text, HitTest finds it by a small area beside its anchor, and Paint writes the text just above
 * that anchor.
 */
#include "chart/tools/TextNoteTool.h"

#include <cstdlib>

#include "chart/tools/ToolPainting.h"
#include "trade/Order.h"

CDrawingTool::Pressed CTextNoteTool::Press(std::vector<CLine>& lines, const BarPoint& pt,
                                           int period) const {
    Pressed out = CDrawingTool::Press(lines, pt, period);
    out.bAskText = true;
    return out;
}

int CTextNoteTool::HitTest(const CLine& line, const BarPoint& pos) const {
    // The text runs to the right of its anchor, on its line.
    const BarPoint& a0 = line.m_arrAnchor[0];
    // Bars from one before the anchor to six after it, and less than 4 of PriceToPoints's units
    // away in price.
    return pos.nIndex >= a0.nIndex - 1 && pos.nIndex <= a0.nIndex + 6 &&
           std::abs(PriceToPoints(pos.fValue) - PriceToPoints(a0.fValue)) < 4;
}

void CTextNoteTool::Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const {
    const Point p0 = g.toPoint(line.m_arrAnchor[0]);
    tool_painting::Text(dc, p0.x, p0.y - 13, line.GetSettings().clrLine,
                        line.m_strText.empty() ? "…" : line.m_strText);
    tool_painting::SelectedSquares(dc, line, g);
}
