#pragma once

#include <string>

#include "indicators/Indicate.h"
#include "platform/Canvas.h"
#include "window/ChartNavigation.h"
#include "window/WindowCore.h"

// The chart's handlers of the main window: the layout of one, two or four
// charts and their painting (window/ChartsHandlers.cpp); the mouse, the
// drawing tools and objects and the crosshair (window/MouseHandlers.cpp);
// the indicators' commands (window/IndicatorHandlers.cpp).
class CChartControl : private CWindowPart {
public:
    CChartControl(CTarvelloWindow& window, CWindowCore& core)
        : CWindowPart(window, core), m_nav(window, core) {}
    // The layout read at start.
    void Init();

    // One, two (side by side) or four (2 x 2) charts in the chart area;
    // `remember` writes the count to the settings.
    void SetChartLayout(int charts, bool remember);
    // Chart k (0-based) made active: the controls show its pair and state.
    void ActivateChart(int k);
    // Chart k's rectangle in client coordinates; the chart under a point
    // (-1: none).
    Rect ChartRect(int k) const;
    int ChartAt(int x, int y) const;
    // The chart area in a client of the given size (the view sets it in
    // LayoutControls; a script sets its own).
    void SetChartArea(int clientWidth, int clientHeight, const Rect& area);
    // The whole chart area as the window shows it, into an image of its size.
    void PaintChartArea(Canvas& image);
    // The active chart alone, into an image of its size.
    void PaintActiveChart(Canvas& image);
    // Paints the chart and the "广告位" caption onto the window's client area.
    void PaintChart(Canvas& client);
    // After the layout or the active chart changed: the charts placed, the
    // mouse on the active one, the controls showing it.
    void AfterChartsChanged();
    // Each chart's note while it holds no bar.
    void UpdateEmptyNotes();

    // The mouse on the chart, in client coordinates.
    void OnLButtonDown(int x, int y);
    void OnMouseMove(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y);
    // The pointer left the window: no crosshair.
    void OnMouseLeave();
    // The wheel over the chart scrolls it (forward goes back in the
    // history); with Ctrl it zooms (forward in, backward out).
    void OnMouseWheel(int delta, int x, int y, bool ctrl = false);
    // Scrolling back and on, zooming, the price scale (window/ChartNavigation).
    CChartNavigation& Navigation() { return m_nav; }
    void OnCrosshair();
    // The drawing tools' magnet; `remember` writes it to the settings.
    void SetMagnet(bool on, bool remember);
    bool IsMagnet() const { return m_core.m_chartMouse.IsMagnet(); }
    // Whether Ctrl is held for the mouse messages that follow: it inverts
    // the magnet.
    void SetCtrlHeld(bool held) { m_core.m_chartMouse.SetCtrlHeld(held); }
    // The drawing tool the next press uses (kLineToolPointer: none).
    void ChooseTool(int tool) { m_core.m_mouse.nLineTool = tool; }
    // Escape's first use: a drag goes back, else a chosen drawing tool goes
    // back to the pointer. True when either did (the window then stays).
    bool CancelToolOrDrag();
    // The drawing object and the indicator the popup menus' commands act on
    // (-1: none).
    void ChooseLine(int k) { m_core.m_mouse.nCurLine = k; }
    void ChooseIndicator(int k) { m_core.m_mouse.nCurIndicator = k; }
    // The Delete key: removes the selected drawing objects, then redraws.
    void OnDeleteKey();
    // The drawing-object commands of the popup menus.
    void OnDeleteLine();
    void OnDeleteAllLines();
    void OnLineProperty();
    // The text note of the active chart waiting for its text gets `text` (""
    // removes it); false when none waits.
    bool AnswerNoteText(const std::string& text);

    // The add commands: the own-pane limit, the kind's presets, the property
    // dialog, then the indicator built from it. Cancel adds nothing.
    void OnAddIndicator(int type);
    // The dialog on the indicator chosen last, changed in place on OK.
    void OnIndicatorProperty();
    void OnDeleteIndicator();
    void OnDeleteAllIndicators();
    // Drawing objects and indicators.
    void OnDeleteAllIndicatorsLines();
    // Adds an indicator built elsewhere, as an add command does after its
    // dialog was confirmed. False (nothing added) at the own-pane limit or
    // without a symbol.
    bool AddIndicator(const CIndicate& built);

private:
    // Every chart placed in its part of the chart area.
    void PlaceCharts();
    // A press in a chart that is not the active one activates it; true when
    // it did.
    bool ActivateChartAt(int x, int y);
    // The charts, their stop lines, the crosshair and the active frame.
    void PaintCharts(Canvas& client);
    // Each chart told its period, blind training, the day start, its title
    // and the crosshair, for its time axis and read-out.
    void PrepareChartAxes();
    // Does what a mouse message asks for; (x, y) is where it happened.
    void ApplyMouse(const CChartMouse::Outcome& outcome, int x, int y);

    CChartNavigation m_nav;
};
