#pragma once

#include "chart/tools/AnchorHandleTool.h"

// A parallel channel: a trend ray drawn by a drag, and a parallel to it
// through a third point placed by the next click. Orange.
class CChannelTool : public CAnchorHandleTool {
public:
    int Type() const override { return kLineChannel; }
    const char* Name() const override { return "channel"; }
    int Command() const override { return 32863; }
    int AnchorsNeeded() const override { return 3; }
    LineSettings DefaultSettings() const override { return {RGB(255, 128, 0), kPenSolid, 1}; }
    // With its ray drawn, the click places the parallel.
    Pressed Press(std::vector<CLine>& lines, const BarPoint& pt, int period) const override;
    // The ray is drawn; the channel waits for its parallel.
    bool Release(CLine& line) const override;
    // On the ray or on its parallel.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;
};
