#pragma once

#include "chart/tools/DrawingTool.h"

// A text note at one anchor, its text running to the right above it; one
// click places it and asks for its text. White.
class CTextNoteTool : public CDrawingTool {
public:
    int Type() const override { return kLineText; }
    const char* Name() const override { return "text"; }
    int Command() const override { return 32862; }
    int AnchorsNeeded() const override { return 1; }
    LineSettings DefaultSettings() const override { return {RGB(255, 255, 255), kPenSolid, 1}; }
    Pressed Press(std::vector<CLine>& lines, const BarPoint& pt, int period) const override;
    // Its anchor is its handle; it is moved as a whole.
    bool HandlesAreAnchors() const override { return true; }
    std::vector<BarPoint> Handles(const std::vector<BarPoint>& anchors) const override {
        return anchors;
    }
    // Beside its anchor, on its line.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
