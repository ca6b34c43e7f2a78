#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "chart/Kbar.h"
#include "indicators/BarPoint.h"

// Popup menus the mouse opens on the chart.
enum ChartMenu : int {
    kMenuLine = 140,
    kMenuIndicator = 148,
    kMenuIndicatorLine = 150,
    kMenuPosition = 153,
};

// The mouse on the chart and the drawing-object commands: creating, selecting,
// dragging and removing the chart's drawing objects. It works on the window's
// mouse state, which it is given by reference, and tells the window what to do
// next (redraw, open a menu, run the indicator property command).
class CChartMouse {
public:
    struct State {
        int& nLineTool;          // kLineToolPointer or a LineType
        int& bLButtonDown;       // 1 while the left button is held after a press
        BarPoint& ptDragAnchor;  // chart position where the current drag stands
        int& nCurLine;           // the object chosen by the last right click on it
        int& nCurIndicator;      // the indicator chosen by a right or double click
    };

    struct Outcome {
        bool redraw = false;
        bool toolChanged = false;
        int menu = 0;                    // ChartMenu to open at the mouse, 0 for none
        bool indicatorProperty = false;  // run the property command on nCurIndicator
        bool askText = false;            // the newest object, a text note, wants its text
    };

    CChartMouse(CKbar& chart, State state) : m_pChart(&chart), m_state(state) {}

    // Works on another chart from now on; a drag on the one before is let go.
    void SetChart(CKbar& chart) {
        if (&chart == m_pChart) return;
        m_pChart = &chart;
        ReleaseGrab();
    }

    // Positions in client coordinates; `period` is the cursor's period.
    Outcome LButtonDown(int x, int y, int period);
    Outcome MouseMove(int x, int y);
    Outcome LButtonUp(int x, int y);
    Outcome LButtonDblClk(int x, int y);
    Outcome RButtonDown(int x, int y);

    // Removes the object nCurLine names; false (nothing removed) when it names none.
    bool DeleteLine();
    void DeleteAllLines();
    // The pen of the object nCurLine names; nullopt when it names none.
    std::optional<LineSettings> CurLineSettings() const;
    // Gives that object `settings`; false (nothing changed) when it names
    // none or the settings are none the dialog offers.
    bool SetCurLineSettings(const LineSettings& settings);
    // The Delete key: removes every selected object; returns how many.
    int DeleteSelectedLines();
    // Escape while the button is held: the objects as they were at the
    // press (one being drawn is gone), the press let go; false when no
    // press is held.
    bool CancelDrag();

    // The drawing tools' magnet (chart/Magnet.h), and whether Ctrl is held
    // for the mouse message at hand, which inverts it.
    void SetMagnet(bool on) { m_bMagnet = on; }
    bool IsMagnet() const { return m_bMagnet; }
    void SetCtrlHeld(bool held) { m_bCtrlHeld = held; }

private:
    // The chart position an anchor drawn at client point (x, y) takes: the
    // point itself, or with the magnet acting the nearest price of the bar
    // under it.
    BarPoint AnchorAt(int x, int y);

    // Drags a selected object found at the drag position `from` to the
    // pointer at `pt`; false when it cannot be dragged.
    bool DragObject(CLine& line, const BarPoint& from, const BarPoint& pt);

    // The drag lets go of what it holds: at every press and release.
    void ReleaseGrab();
    // The handle of `line` within a few pixels of `at`; -1 for none.
    int HandleAt(const CLine& line, const BarPoint& at);

    // An object a drag holds: its place in the list and the anchors the drag
    // left it with.
    struct Grab {
        std::size_t index;
        std::vector<BarPoint> anchors;
    };

    CKbar* m_pChart;
    State m_state;
    // Set at the first move after a press: the objects under the press.
    bool m_bGrabbed = false;
    std::vector<Grab> m_arrGrabbed;
    // The objects as the last press found them, for CancelDrag.
    std::vector<CLine> m_arrAtPress;
    bool m_bMagnet = false;
    bool m_bCtrlHeld = false;
};
