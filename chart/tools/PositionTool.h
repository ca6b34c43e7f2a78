#pragma once

#include <string>

#include "chart/tools/AnchorHandleTool.h"

// A trade's position: the entry (anchor 0), the stop (anchor 1, whose bar
// is the end bar) and the target (anchor 2, at the same end bar), drawn as
// the risk and reward zones with what each is worth at the next order's
// lots. Its right-click menu places orders by it. Grey.
class CPositionTool : public CAnchorHandleTool {
public:
    int Type() const override { return kLinePosition; }
    const char* Name() const override { return "position"; }
    int Command() const override { return 32865; }
    int AnchorsNeeded() const override { return 3; }
    LineSettings DefaultSettings() const override { return {RGB(160, 160, 160), kPenSolid, 1}; }
    // The stop follows the pointer, the target twice as far on the other
    // side of the entry.
    void FollowPointer(CLine& line, const BarPoint& pt, double point) const override;
    // Anywhere in its two zones, from the entry bar to the end bar.
    int HitTest(const CLine& line, const BarPoint& pos) const override;
    void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const override;

    // What a position shows of its risk and its reward at `lots`: points and
    // money, and the reward over the risk ("止损 30 点 30.00", "目标 60 点
    // 60.00  1:2.00"); the ratio is "-" without a risk.
    static std::string RiskText(const CLine& position, double lots, double point);
    static std::string RewardText(const CLine& position, double lots, double point);

protected:
    // The stop and the target keep one end bar.
    void KeepShape(std::vector<BarPoint>& anchors, int k) const override;
};
