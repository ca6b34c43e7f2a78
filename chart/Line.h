#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "chart/LineSettings.h"
#include "indicators/BarPoint.h"

// Line types; the same values as the window's drawing-tool mode. After the
// four lines: a rectangle (two corners), a text note (one anchor and its
// text), a parallel channel (a trend ray and a parallel through a third
// point), a price range (two points) and a trade's position (entry; stop
// and target at the end bar).
enum LineType : int {
    kLineVertical = 0,
    kLineHorizontal = 1,
    kLineTrend = 2,
    kLineFibonacci = 3,
    kLineRectangle = 4,
    kLineText = 5,
    kLineChannel = 6,
    kLineRange = 7,
    kLinePosition = 8,
};
constexpr int kLineTypeCount = 9;
// The drawing tools' mode when none is picked: the pointer.
constexpr int kLineToolPointer = 0x9999;

// One drawing object on the price chart, anchored at chart positions (bar
// index in the anchor period's file, price). Held and passed by value; what
// it does and how it looks is its tool's (chart/tools/), found by its type.
class CLine {
public:
    CLine() = default;
    CLine(const CLine& other) { Assign(other); }
    CLine& operator=(const CLine& other) { return Assign(other); }
    virtual ~CLine() = default;

    virtual void GetHandles(std::vector<BarPoint>& handles) const { handles = m_arrHandle; }
    virtual void SetHandles(const std::vector<BarPoint>& handles) { m_arrHandle = handles; }
    virtual void GetAnchors(std::vector<BarPoint>& anchors) const { anchors = m_arrAnchor; }
    virtual void SetAnchors(const std::vector<BarPoint>& anchors) { m_arrAnchor = anchors; }
    virtual int IsSelected() const { return m_bSelected; }
    virtual void SetSelected(int selected) { m_bSelected = selected; }
    // Bar indices of the anchors into period `newPeriod`'s file.
    virtual void RescalePeriod(int newPeriod);
    // 1 when the chart position lies on the object, 0 otherwise.
    virtual int HitTest(const BarPoint& pos) const;
    virtual int GetLineType() const { return m_nLineType; }
    // Type, anchors, period and selection, and the type's own pen: a new
    // object looks as every object of its type did before it was given one.
    // The handles stay.
    virtual void SetLine(int type, const std::vector<BarPoint>& anchors, int period, int selected);
    // Type, anchors, selection and pen of `other` with the given period; the
    // handles stay.
    virtual void AssignWithPeriod(const CLine& other, int period);
    const LineSettings& GetSettings() const { return m_settings; }
    void SetSettings(const LineSettings& settings) { m_settings = settings; }

    CLine& Assign(const CLine& other);
    // The price of the line through anchors 0 and 1 at `bar`.
    double ValueOnLine(std::int32_t bar) const;

    // The pen a new object of `type` is drawn with: red, solid, width 1, and
    // yellow for the Fibonacci levels.
    static LineSettings DefaultSettings(int type);
    // Anchors an object of `type` needs to be drawn or hit.
    static int AnchorsNeeded(int type);
    // The handle rule's midpoint: bar (b0 + b1) / 2 as an unsigned 32-bit sum,
    // price halfway.
    static BarPoint MidPoint(const BarPoint& a, const BarPoint& b);
    // First anchor, midpoint, second anchor; empty with fewer than two anchors.
    static std::vector<BarPoint> HandlesOf(const std::vector<BarPoint>& anchors);
    // The handles of an object of `type` with `anchors`: those of HandlesOf
    // for a trend ray and Fibonacci levels, the anchors themselves for the
    // objects after them, none for a vertical or horizontal line.
    static std::vector<BarPoint> HandlesOf(int type, const std::vector<BarPoint>& anchors);
    // Whether a drag on a handle of `type` moves that anchor alone.
    static bool HasAnchorHandles(int type);

    // A position: a long one has its stop below its entry.
    bool IsLong() const {
        return m_arrAnchor.size() >= 2 && m_arrAnchor[1].fValue < m_arrAnchor[0].fValue;
    }

    int m_nLineType = kLineVertical;
    int m_nAnchorPeriod = 5;
    int m_bSelected = 0;
    std::vector<BarPoint> m_arrAnchor;
    std::vector<BarPoint> m_arrHandle;
    LineSettings m_settings;
    std::string m_strText;  // a text note's text
};

// The period switch: every object's bar indices into the new period, the
// handles following the anchors so that the squares and the drag rule fit
// the object there.
void RescaleLines(std::vector<CLine>& lines, int period);
