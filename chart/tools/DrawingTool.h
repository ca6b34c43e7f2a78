#pragma once

#include <functional>
#include <vector>

#include "chart/Line.h"
#include "chart/LinePainter.h"
#include "indicators/BarPoint.h"
#include "platform/Canvas.h"

// One drawing tool and the objects it draws: how a press, the moves of the
// held button and the release draw an object, where an object is hit, its
// handles, how a drag moves it and how it is painted. Each tool is a class
// of its own under chart/tools/ and one line of the table in
// DrawingToolTable.cpp; its objects are CLine values whose type is its
// number, as saved runs and `print lines` have always had it.
class CDrawingTool {
public:
    virtual ~CDrawingTool() = default;

    // The object's type (LineType) and the tool mode that draws it.
    virtual int Type() const = 0;
    // What a session calls the tool (`tool trend`).
    virtual const char* Name() const = 0;
    // The toolbar or menu command that chooses it.
    virtual int Command() const = 0;
    // Anchors an object needs to be drawn or hit.
    virtual int AnchorsNeeded() const = 0;
    // The pen a new object is drawn with: red, solid, width 1 unless the
    // tool says otherwise.
    virtual LineSettings DefaultSettings() const { return LineSettings{}; }

    // --- drawing one with the mouse ---
    // What a press with the tool did.
    struct Pressed {
        bool bDone = false;     // the object is finished: the tool goes back to the pointer
        bool bHeld = true;      // the press holds the button (moves follow it)
        bool bAskText = false;  // the new object wants its text
    };
    // A press at `pt` (period: the cursor's): by default a new object with
    // one anchor there, appended to `lines`; finished at once by a tool
    // that needs no drag.
    virtual Pressed Press(std::vector<CLine>& lines, const BarPoint& pt, int period) const;
    // Whether the object is drawn by a press, a drag and a release.
    virtual bool DrawnByDrag() const { return false; }
    // The object being drawn follows the pointer at `pt` (`point`: the
    // chart's pair's, 0 for none): by default its second anchor.
    virtual void FollowPointer(CLine& line, const BarPoint& pt, double point) const;
    // The release: true when it finishes the object (its handles set);
    // false when the object takes another click.
    virtual bool Release(CLine& line) const;

    // --- objects drawn ---
    // 1 when the chart position lies on the object (which has its anchors).
    virtual int HitTest(const CLine& line, const BarPoint& pos) const = 0;
    // The handles of an object with `anchors`: none by default.
    virtual std::vector<BarPoint> Handles(const std::vector<BarPoint>& anchors) const;
    // Whether the handles are the anchors, each dragged on its own.
    virtual bool HandlesAreAnchors() const { return false; }
    // A selected object grabbed at `from` dragged to `pt`; `handleAt` gives
    // the handle within reach of `from` (-1 for none). False when it cannot
    // be dragged. By default the whole object moves by the pointer's
    // movement.
    virtual bool Drag(CLine& line, const BarPoint& from, const BarPoint& pt,
                      const std::function<int()>& handleAt) const;
    // Paints the object (which has its anchors) with its pen selected and
    // the layer's white brush, its handle squares too when it is selected.
    virtual void Paint(Canvas& dc, const CLine& line, const CLinePainter::Geometry& g) const = 0;
};
