/*
 * Drives a CTarvelloWindow's chart mouse, keyboard and command handlers through a fake port, then
 * checks the drawing objects they leave behind. A fixture gives the chart a fixed pixel-to-price
 * mapping. Helpers turn bar and price positions into client pixels, so each test can press, move,
 * release, double click and right click at chart positions. The tests cover drawing with each
 * tool, selection by double click, dragging by body or handle, Escape, menus and the line
 * commands. They also run a long random session checked against the objects' invariants, and check
 * that anchors are rescaled when the period changes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "data/NativeImport.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/RecordingCanvas.h"
#include "support/TestSupport.h"
#include "support/WindowTestAccess.h"
#include "window/Commands.h"
#include "window/TarvelloWindow.h"

namespace {

// A window whose chart maps simply: bars 100..199 visible, 10 pixels each from
// client x 10, prices 1.1 to 1.3 over 400 pixels from client y 100 (0.0005 a
// pixel).
class ChartMouseTest : public ::testing::Test {
protected:
    // m_wnd is built from m_port and m_dir, which are declared before it and so exist first. The
    // two bars span prices 1.1 to 1.3, and with the chart area this fixes the scale the Client
    // helper assumes. The change flags are cleared last, so each test sees only what its own
    // actions set.
    ChartMouseTest() : m_wnd(m_port, m_dir.Path() + "/") {
        m_wnd.OnInitDialog();
        CKbar& chart = WindowTestAccess::Run(m_wnd).Chart();
        chart.SetVisibleCount(100);
        chart.SetChartArea(2000, 2000, 10, 100, 1200, 400 + CChartAxis::kHeight);
        BarRecord low, high;
        low.open = low.close = low.low = 1.1;
        low.high = 1.2;
        high.open = high.close = high.high = 1.3;
        high.low = 1.2;
        chart.AddBar(low);
        chart.AddBar(high);
        chart.SetLastIndex(199);
        m_port.m_nChanges = 0;
    }

    // The client pixel of a chart position (left edge of the bar's slot).
    static Point Client(int bar, double price) {
        // Example: bar 150 at price 1.2 gives x = 10 + 50 * 10 = 510 and y = 500 - lround(0.1 *
        // 2000) = 300; price 1.3 maps to y 100 and price 1.1 to y 500.
        return Point{10 + (bar - 100) * 10,
                     100 + 400 - static_cast<int>(std::lround((price - 1.1) * 2000))};
    }
    // Each helper passes pixels to the chart handlers the way the window would, so every test goes
    // through the same hit testing and pixel-to-price conversion.
    void Down(int bar, double price) {
        const Point p = Client(bar, price);
        m_wnd.Charts().OnLButtonDown(p.x, p.y);
    }
    void Move(int bar, double price) {
        const Point p = Client(bar, price);
        m_wnd.Charts().OnMouseMove(p.x, p.y);
    }
    void Up(int bar, double price) {
        const Point p = Client(bar, price);
        m_wnd.Charts().OnLButtonUp(p.x, p.y);
    }
    void DblClick(int bar, double price) {
        // As the platform delivers it: press, release, double click, release.
        Down(bar, price);
        Up(bar, price);
        const Point p = Client(bar, price);
        // The first press has already gone through Down and Up, so whatever the active tool does
        // on a click happens before the double click arrives.
        m_wnd.Charts().OnLButtonDblClk(p.x, p.y);
        Up(bar, price);
    }
    void RightClick(int bar, double price) {
        const Point p = Client(bar, price);
        m_wnd.Charts().OnRButtonDown(p.x, p.y);
    }
    // Returns the live drawing list by reference; tests assign to it to set up objects directly
    // and read it to check results.
    std::vector<CLine>& Lines() { return WindowTestAccess::Run(m_wnd).Chart().m_arrDrawing; }
    // A finished, selected trend line.
    void AddSelectedTrend(BarPoint a0, BarPoint a1) {
        // The line is created with selected flag 1 and handles computed from its anchors, the
        // state a trend has after its release, so the pointer can grab it.
        CLine line;
        line.SetLine(kLineTrend, {a0, a1}, period::H4, 1);
        line.SetHandles(CLine::HandlesOf(line.m_arrAnchor));
        Lines().push_back(line);
    }
    // Reads the check state from the window's command state; this is how the tests tell which tool
    // is active.
    bool Checked(int id) const { return m_wnd.GetCommandState(id).checked; }

    static void ExpectPoints(const std::vector<BarPoint>& got, const std::vector<BarPoint>& want,
                             const char* what) {
        // ASSERT_EQ returns from this helper only, so a size mismatch skips the element checks but
        // lets the calling test go on; prices are compared within 1e-9 rather than exactly.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].nIndex, want[i].nIndex) << what << " " << i;
            EXPECT_NEAR(got[i].fValue, want[i].fValue, 1e-9) << what << " " << i;
        }
    }

    // Members are constructed in declaration order, so the directory and the port exist before
    // m_wnd's constructor uses them.
    TempDir m_dir;
    FakePort m_port;
    CTarvelloWindow m_wnd;
};

TEST_F(ChartMouseTest, OneClickDrawsAVerticalOrHorizontalLineAndTheToolFallsBack) {
    const struct {
        int command, type;
    } cases[] = {{ID_TOOL_VLINE, kLineVertical}, {ID_TOOL_HLINE, kLineHorizontal}};
    // Each case clears the drawings and resets the change flags after choosing the tool, so the
    // flags checked later come from the press alone.
    for (const auto& c : cases) {
        Lines().clear();
        m_wnd.OnCommand(c.command);
        EXPECT_TRUE(Checked(c.command));
        EXPECT_FALSE(Checked(ID_TOOL_POINTER));
        m_port.m_nChanges = 0;
        // The object appears on the press itself: unselected, without handles and anchored in H4.
        // The same press switches the toolbar back to the pointer.
        Down(150, 1.2);
        ASSERT_EQ(Lines().size(), 1u) << c.type;
        EXPECT_EQ(Lines()[0].GetLineType(), c.type);
        EXPECT_EQ(Lines()[0].m_nAnchorPeriod, period::H4);
        EXPECT_EQ(Lines()[0].IsSelected(), 0);
        ExpectPoints(Lines()[0].m_arrAnchor, {{150, 1.2}}, "anchor");
        EXPECT_TRUE(Lines()[0].m_arrHandle.empty());
        EXPECT_TRUE(Checked(ID_TOOL_POINTER));
        EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kToolbar);
        EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);
        // The button stays recorded as down until the release, even though the object is already
        // finished.
        EXPECT_EQ(m_wnd.MouseState().bLButtonDown, 1);
        Up(150, 1.2);
        EXPECT_EQ(Lines().size(), 1u);
        EXPECT_EQ(m_wnd.MouseState().bLButtonDown, 0);
        // A second click with the pointer draws nothing.
        Down(160, 1.25);
        Up(160, 1.25);
        EXPECT_EQ(Lines().size(), 1u);
    }
}

TEST_F(ChartMouseTest, PressDragReleaseDrawsTrendAndFibonacciObjects) {
    for (int command : {ID_TOOL_TREND, ID_TOOL_FIBO}) {
        Lines().clear();
        m_wnd.OnCommand(command);
        // With the trend and Fibonacci tools, the press adds a one-anchor object. Each move sets
        // its second anchor to the pointer, and handles appear only on release.
        Down(100, 1.2000);
        ASSERT_EQ(Lines().size(), 1u);
        ExpectPoints(Lines()[0].m_arrAnchor, {{100, 1.2}}, "after the press");
        Move(104, 1.2050);
        ExpectPoints(Lines()[0].m_arrAnchor, {{100, 1.2}, {104, 1.205}}, "following the mouse");
        EXPECT_TRUE(Lines()[0].m_arrHandle.empty());
        EXPECT_FALSE(Checked(ID_TOOL_POINTER));  // still drawing
        Up(110, 1.2010);
        ASSERT_EQ(Lines().size(), 1u);
        const CLine& line = Lines()[0];
        EXPECT_EQ(line.GetLineType(), command == ID_TOOL_TREND ? kLineTrend : kLineFibonacci);
        ExpectPoints(line.m_arrAnchor, {{100, 1.2}, {110, 1.201}}, "anchors");
        // The handles are the two anchors with their midpoint between them: (100 + 110) / 2 = 105
        // and (1.2 + 1.201) / 2 = 1.2005.
        ExpectPoints(line.m_arrHandle, {{100, 1.2}, {105, 1.2005}, {110, 1.201}}, "handles");
        EXPECT_TRUE(Checked(ID_TOOL_POINTER));
    }
}

TEST_F(ChartMouseTest, AStrayReleaseFinishesNothing) {
    AddSelectedTrend({100, 1.20}, {140, 1.24});
    m_wnd.OnCommand(ID_TOOL_TREND);
    Up(170, 1.15);  // no press in the window before it
    ExpectPoints(Lines()[0].m_arrAnchor, {{100, 1.20}, {140, 1.24}}, "older object");
    // The tool is still armed after the stray release, and the next real press and release append
    // a new object after the older one.
    EXPECT_TRUE(Checked(ID_TOOL_TREND));
    Down(150, 1.2);
    Up(160, 1.25);
    ASSERT_EQ(Lines().size(), 2u);
    ExpectPoints(Lines()[1].m_arrAnchor, {{150, 1.2}, {160, 1.25}}, "the new one");
}

// Escape during a press puts back what the press found: an object being
// drawn is gone, a dragged one is where it was; the tool stays until the
// next Escape, and the release that follows finishes nothing.
TEST_F(ChartMouseTest, EscapeUndoesTheDragThenTheTool) {
    AddSelectedTrend({110, 1.15}, {130, 1.25});
    const std::vector<CLine> before = Lines();
    m_wnd.OnCommand(ID_TOOL_TREND);
    Down(150, 1.15);
    Move(170, 1.25);
    ASSERT_EQ(Lines().size(), 2u);
    // This first cancel comes mid-drag. The size check after the release shows that the new trend
    // is gone and that the release did not bring it back.
    EXPECT_TRUE(m_wnd.Charts().CancelToolOrDrag());
    Up(175, 1.26);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(Checked(ID_TOOL_TREND));
    // This second cancel, with no press held, only drops the tool back to the pointer.
    EXPECT_TRUE(m_wnd.Charts().CancelToolOrDrag());
    EXPECT_TRUE(Checked(ID_TOOL_POINTER));
    // The pointer grabs the selected trend and moves it; Escape puts it back.
    Down(120, 1.20);
    Move(125, 1.22);
    Move(128, 1.24);
    EXPECT_TRUE(m_wnd.Charts().CancelToolOrDrag());
    Up(128, 1.24);
    ExpectPoints(Lines()[0].m_arrAnchor, before[0].m_arrAnchor, "trend put back");
    // With no tool, drag or drawing left to cancel, the call reports false.
    EXPECT_FALSE(m_wnd.Charts().CancelToolOrDrag());
}

TEST_F(ChartMouseTest, ATrendClickWithoutMoveIsAVerticalRayUpwards) {
    m_wnd.OnCommand(ID_TOOL_TREND);
    Down(150, 1.2);
    Up(150, 1.2);
    ASSERT_EQ(Lines().size(), 1u);
    // A press and release at the same point leave both anchors equal.
    EXPECT_EQ(Lines()[0].m_arrAnchor[0], Lines()[0].m_arrAnchor[1]);
    RecordingCanvas dc(1200, 400);
    WindowTestAccess::Run(m_wnd).Chart().DrawLines(dc);
    const Point p = WindowTestAccess::Run(m_wnd).Chart().BarPointToPoint(Lines()[0].m_arrAnchor[0]);
    const auto& calls = dc.Calls();
    // Of the four recorded calls, the last two are the segment: it starts at the anchor's pixel
    // and runs straight up to y 0, the top of the canvas.
    ASSERT_EQ(calls.size(), 4u);
    EXPECT_EQ(calls[2], "MoveTo " + std::to_string(p.x) + " " + std::to_string(p.y));
    EXPECT_EQ(calls[3], "LineTo " + std::to_string(p.x) + " 0");
}

TEST_F(ChartMouseTest, DoubleClicksToggleEveryObjectUnderThePoint) {
    m_wnd.OnCommand(ID_TOOL_VLINE);
    Down(150, 1.2);
    Up(150, 1.2);
    m_wnd.OnCommand(ID_TOOL_HLINE);
    Down(120, 1.25);
    Up(120, 1.25);
    // A vertical line at bar 150 and a horizontal line at 1.25 now exist. Each expected value
    // below is the selection state after all earlier steps, not after one toggle alone.
    ASSERT_EQ(Lines().size(), 2u);
    const struct {
        int bar;
        double price;
        int vertical, horizontal;
    } steps[] = {
        {151, 1.15, 1, 0},  // on the vertical line only
        {151, 1.15, 0, 0},  // again: deselected
        {150, 1.25, 1, 1},  // where they cross: both
        {180, 1.25, 1, 0},  // on the horizontal line only
        {180, 1.12, 1, 0},  // on neither
    };
    for (const auto& s : steps) {
        m_port.m_nChanges = 0;
        // Bar 151 is one slot to the right of the vertical line yet still hits it. Every double
        // click sets the chart flag, even where nothing toggles.
        DblClick(s.bar, s.price);
        EXPECT_EQ(Lines()[0].IsSelected(), s.vertical) << s.bar << " " << s.price;
        EXPECT_EQ(Lines()[1].IsSelected(), s.horizontal) << s.bar << " " << s.price;
        EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);
    }
    // A selected object shows its handle squares.
    RecordingCanvas dc(1200, 400);
    WindowTestAccess::Run(m_wnd).Chart().DrawLines(dc);
    EXPECT_EQ(dc.CallsStartingWith("Rectangle").size(), 2u);
}

// The further objects: a position by press, drag and release (target at
// twice the risk), a channel's parallel by one more click, a note waiting
// for its text; dragged on a handle only that point moves (a position's
// stop and target share the end bar), elsewhere the whole object.
TEST_F(ChartMouseTest, TheFurtherObjectsAreDrawnAndDraggedByTheirHandles) {
    m_wnd.OnCommand(ID_TOOL_POSITION);
    Down(110, 1.20);
    Move(115, 1.19);
    // The risk is 1.20 - 1.18 = 0.02, so the third anchor, the target, is 1.20 + 2 * 0.02 = 1.24
    // on the stop's bar. The position's handles are its anchors.
    Up(120, 1.18);
    ASSERT_EQ(Lines().size(), 1u);
    ExpectPoints(Lines()[0].m_arrAnchor, {{110, 1.20}, {120, 1.18}, {120, 1.24}}, "position");
    EXPECT_EQ(Lines()[0].m_arrHandle, Lines()[0].m_arrAnchor);
    EXPECT_TRUE(Checked(ID_TOOL_POINTER));

    m_wnd.OnCommand(ID_TOOL_CHANNEL);
    Down(130, 1.20);
    // After its first release the channel leaves the shapes tool checked, waiting for the click at
    // (140, 1.15) that becomes its third anchor, the parallel.
    Up(150, 1.22);
    EXPECT_TRUE(Checked(ID_TOOL_SHAPES));  // the parallel is still to come
    Down(140, 1.15);
    Up(140, 1.15);
    ExpectPoints(Lines()[1].m_arrAnchor, {{130, 1.20}, {150, 1.22}, {140, 1.15}}, "channel");
    EXPECT_TRUE(Checked(ID_TOOL_POINTER));

    m_wnd.OnCommand(ID_TOOL_TEXT);
    Down(160, 1.25);
    Up(160, 1.25);
    // The text tool's click leaves a note waiting for its text; the first answer fills it and the
    // second finds nothing to fill.
    EXPECT_TRUE(m_wnd.Charts().AnswerNoteText("top"));
    EXPECT_EQ(Lines()[2].m_strText, "top");
    EXPECT_FALSE(m_wnd.Charts().AnswerNoteText("again"));  // nothing waits any more

    // The position selected and its stop dragged down and right; then the
    // whole position moved by its body.
    Lines()[0].SetSelected(1);
    Down(120, 1.18);
    // Pressing on the stop handle at (120, 1.18) moves the stop to the pointer. The target keeps
    // its price of 1.24 but takes the stop's new bar, 125.
    Move(125, 1.17);
    Up(125, 1.17);
    ExpectPoints(Lines()[0].m_arrAnchor, {{110, 1.20}, {125, 1.17}, {125, 1.24}}, "stop dragged");
    Down(115, 1.21);
    // Pressing on the body moves every anchor by the pointer's offset of one bar and 0.01: bar 110
    // becomes 111, and prices 1.17 and 1.24 become 1.18 and 1.25.
    Move(116, 1.22);
    Up(116, 1.22);
    ExpectPoints(Lines()[0].m_arrAnchor, {{111, 1.21}, {126, 1.18}, {126, 1.25}}, "moved whole");
    RightClick(116, 1.22);
    EXPECT_EQ(m_port.m_arrMenus.back(), 153);  // the position's own menu

    // Drawn straight down: its zones get 20 bars.
    m_wnd.OnCommand(ID_TOOL_POSITION);
    Down(170, 1.20);
    Move(170, 1.19);
    // With no bar offset between press and release, stop and target are placed 20 bars after the
    // entry, 170 + 20 = 190, and the target is again 1.20 + 2 * 0.02.
    Up(170, 1.18);
    ExpectPoints(Lines().back().m_arrAnchor, {{170, 1.20}, {190, 1.18}, {190, 1.24}},
                 "straight down");
}

TEST_F(ChartMouseTest, DraggingMovesObjectsByThePointersMovement) {
    // One pixel is 0.0005 in price, ten pixels a bar.
    const auto make = [](int type, std::vector<BarPoint> anchors, int selected = 1,
                         bool handles = true) {
        CLine line;
        line.SetLine(type, anchors, period::H4, selected);
        // Handles are left off for vertical and horizontal lines, and for the case that stands for
        // a trend whose drawing was never released.
        if (handles) line.SetHandles(CLine::HandlesOf(anchors));
        return line;
    };
    // A body drag adds the total pointer offset. In the first case (110, 1.21) goes to (110,
    // 1.185), -0.025 or 50 pixels, so 1.20 becomes 1.175. In "on and on" only the last move
    // counts: (115, 1.19) minus the grab is +5 bars and -0.02. A grab within nine bars of an
    // anchor instead sets that anchor to the pointer, here (145, 1.22), and leaves the other
    // anchor alone.
    const struct {
        const char* what;
        std::vector<CLine> objects;
        // When two selected objects are under the press, both take the offset of -5 bars and
        // +0.03. An object the pointer passes over during the drag is not added to it.
        BarPoint grab;
        std::vector<BarPoint> moves;
        std::vector<std::vector<BarPoint>> anchors;  // of each object after the moves
    } cases[] = {
        {"trend grabbed away from its first anchor, 50 pixels straight down",
         {make(kLineTrend, {{100, 1.20}, {140, 1.24}})},
         {110, 1.21},
         {{110, 1.185}},
         {{{100, 1.175}, {140, 1.215}}}},
        {"trend, on and on",
         {make(kLineTrend, {{100, 1.20}, {140, 1.24}})},
         {110, 1.21},
         {{110, 1.185}, {160, 1.15}, {115, 1.19}},
         {{{105, 1.18}, {145, 1.22}}}},
        {"Fibonacci grabbed between its anchors",
         {make(kLineFibonacci, {{100, 1.20}, {140, 1.24}})},
         {120, 1.22},
         {{125, 1.25}, {90, 1.20}},
         {{{70, 1.18}, {110, 1.22}}}},
        {"trend grabbed within nine bars of its second anchor: only that one moves",
         {make(kLineTrend, {{100, 1.20}, {140, 1.24}})},
         {135, 1.235},
         {{145, 1.22}},
         {{{100, 1.20}, {145, 1.22}}}},
        {"Fibonacci grabbed near its second anchor",
         {make(kLineFibonacci, {{100, 1.20}, {140, 1.24}})},
         {138, 1.238},
         {{145, 1.15}, {148, 1.16}},
         {{{100, 1.20}, {148, 1.16}}}},
        {"vertical line",
         {make(kLineVertical, {{150, 1.2}}, 1, false)},
         {151, 1.15},
         {{160, 1.15}, {170, 1.16}},
         {{{169, 1.21}}}},
        {"horizontal line",
         {make(kLineHorizontal, {{120, 1.28}}, 1, false)},
         {130, 1.28},
         {{150, 1.26}},
         {{{140, 1.26}}}},
        {"two selected objects under the press move together",
         {make(kLineVertical, {{150, 1.2}}, 1, false),
          make(kLineHorizontal, {{120, 1.2}}, 1, false)},
         {150, 1.2},
         {{155, 1.25}, {145, 1.23}},
         {{{145, 1.23}}, {{115, 1.23}}}},
        {"a selected object is not picked up on the way",
         {make(kLineVertical, {{110, 1.2}}, 1, false), make(kLineVertical, {{130, 1.2}}, 1, false)},
         {110, 1.2},
         {{130, 1.2}, {140, 1.2}},
         {{{140, 1.2}}, {{130, 1.2}}}},
        {"unselected: stays",
         {make(kLineTrend, {{100, 1.20}, {140, 1.24}}, 0)},
         {110, 1.21},
         {{150, 1.15}},
         {{{100, 1.20}, {140, 1.24}}}},
        {"selected but never released: no handles to grab",
         {make(kLineTrend, {{110, 1.12}, {130, 1.14}}, 1, false)},
         {120, 1.13},
         {{180, 1.2}},
         {{{110, 1.12}, {130, 1.14}}}},
    };
    // Each case replaces the drawing list, presses at the grab point, replays the moves and
    // releases at the last one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Lines() = c.objects;
        Down(c.grab.nIndex, c.grab.fValue);
        for (const BarPoint& pt : c.moves) Move(pt.nIndex, pt.fValue);
        const BarPoint end = c.moves.back();
        Up(end.nIndex, end.fValue);
        // The release resets the stored drag start to bar 0, price 0.
        EXPECT_EQ(m_wnd.MouseState().ptDragAnchor, (BarPoint{0, 0.0}));
        for (std::size_t k = 0; k < c.objects.size(); ++k) {
            const CLine& line = Lines()[k];
            ExpectPoints(line.m_arrAnchor, c.anchors[k], "anchors");
            // An object that had handles must have them recomputed from its moved anchors.
            if (!c.objects[k].m_arrHandle.empty())
                ExpectPoints(line.m_arrHandle, CLine::HandlesOf(line.m_arrAnchor), "handles");
        }
        // The button is up: nothing follows.
        Move(end.nIndex + 20, end.fValue - 0.03);
        for (std::size_t k = 0; k < c.objects.size(); ++k)
            ExpectPoints(Lines()[k].m_arrAnchor, c.anchors[k], "after the release");
    }
}

TEST_F(ChartMouseTest, ADraggedObjectIsNotLostToRoundingPricesToPoints) {
    // A fine price scale: 0.025 points a pixel. A horizontal line grabbed 2.5
    // points above it lies at the edge of its hit band, which rounding to
    // points crosses now and then as it moves.
    CKbar& chart = WindowTestAccess::Run(m_wnd).Chart();
    chart.ClearBars();
    BarRecord low, high;
    low.open = low.close = low.low = 1.2000;
    low.high = 1.2005;
    high.open = high.close = high.high = 1.2010;
    high.low = 1.2005;
    chart.AddBar(low);
    chart.AddBar(high);
    chart.SetLastIndex(199);
    CLine line;
    // PointToBarPoint turns pixels back into chart positions, so the line sits at client y 300 and
    // the grab point lies 100 pixels above it, at y 200.
    line.SetLine(kLineHorizontal, {chart.PointToBarPoint(300, 300)}, period::H4, 1);
    Lines() = {line};
    const BarPoint grab = chart.PointToBarPoint(300, 200);
    // This guard confirms that the grab point is inside the line's hit band before the drag
    // starts.
    ASSERT_EQ(Lines()[0].HitTest(grab), 1);
    m_wnd.Charts().OnLButtonDown(300, 200);
    // A hundred one-pixel moves upward, each shifting the price by one pixel's worth.
    for (int y = 199; y >= 100; --y) m_wnd.Charts().OnMouseMove(300, y);
    const BarPoint end = chart.PointToBarPoint(300, 100);
    m_wnd.Charts().OnLButtonUp(300, 100);
    // The anchor must end exactly the grab-to-release price offset away from where it started,
    // which fails if any move along the way was dropped.
    EXPECT_NEAR(Lines()[0].m_arrAnchor[0].fValue,
                line.m_arrAnchor[0].fValue + end.fValue - grab.fValue, 1e-12);
}

TEST_F(ChartMouseTest, RightClickMenusAndTheLineCommands) {
    CIndicate ma;
    ma.m_nType = kIndicateMA;
    ma.m_arrLine[0] = {{180, 1.15}};
    // The moving average's only point is at (180, 1.15), on the unselected horizontal line at
    // 1.15.
    WindowTestAccess::Run(m_wnd).Chart().AddIndicate(ma);
    CLine selected, unselected;
    selected.SetLine(kLineVertical, {{150, 1.2}}, period::H4, 1);
    unselected.SetLine(kLineHorizontal, {{0, 1.15}}, period::H4, 0);
    // The unselected line is index 0 and the selected vertical line is index 1, which is the value
    // nCurLine reports later.
    Lines() = {unselected, selected};

    const struct {
        int bar;
        double price;
        int menu;
    } clicks[] = {
        {150, 1.25, 140},  // the selected line
        {180, 1.15, 148},  // the unselected line, over the indicator
        {120, 1.15, 150},  // the unselected line alone
        {120, 1.25, 150},  // nothing
    };
    for (const auto& c : clicks) {
        m_port.m_arrMenus.clear();
        RightClick(c.bar, c.price);
        // Each right click must open exactly one menu, whose id the fake port records.
        EXPECT_EQ(m_port.m_arrMenus, std::vector<int>{c.menu}) << c.bar << " " << c.price;
    }
    RightClick(150, 1.25);
    EXPECT_EQ(m_wnd.MouseState().nCurLine, 1);
    RightClick(180, 1.15);
    EXPECT_EQ(m_wnd.MouseState().nCurIndicator, 0);

    // "当前线条属性" opens the dialog on the chosen object's pen; OK gives it
    // the chosen one, Cancel keeps it.
    const LineSettings chosen{RGB(0, 128, 255), kPenDashDot, 3};
    std::vector<LineSettings> shown;
    // Cancel runs first, so the line keeps its default pen. The second run again shows the
    // default, because the cancelled choice was not kept.
    for (bool ok : {false, true}) {
        m_port.m_onLineProperty = [&](LineSettings& settings) {
            shown.push_back(settings);
            settings = chosen;
            return ok;
        };
        m_port.m_nChanges = 0;
        m_wnd.OnCommand(ID_LINE_PROPERTY);
        EXPECT_EQ(Lines()[1].GetSettings(), ok ? chosen : LineSettings{});
        EXPECT_EQ(static_cast<bool>(m_port.m_nChanges & CWindowPort::kChart), ok);
    }
    EXPECT_EQ(shown, (std::vector<LineSettings>{LineSettings{}, LineSettings{}}));
    EXPECT_EQ(Lines()[0].GetSettings(), LineSettings{});
    // Neither run recorded a message in the port.
    EXPECT_TRUE(m_port.m_arrMessages.empty());
    // A pen the dialog does not offer is not taken.
    m_port.m_onLineProperty = [](LineSettings& settings) {
        settings.nWidth = 6;
        return true;
    };
    m_wnd.OnCommand(ID_LINE_PROPERTY);
    // Width 6 is refused, so the pen stays the one the earlier OK gave.
    EXPECT_EQ(Lines()[1].GetSettings(), chosen);
    ASSERT_EQ(Lines().size(), 2u);

    // "删除当前线条", the first item of menu 140, removes the chosen object only, once.
    m_wnd.OnCommand(ID_LINE_DELETE);
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].GetLineType(), kLineHorizontal);
    // Once the chosen object is deleted, a second delete finds nothing to remove.
    m_wnd.OnCommand(ID_LINE_DELETE);
    EXPECT_EQ(Lines().size(), 1u);

    // The last one removes all.
    Lines().push_back(selected);
    // Right-clicking the re-added vertical line chooses it before the delete-all command runs.
    RightClick(150, 1.25);
    m_wnd.OnCommand(ID_LINE_DELETE_ALL);
    EXPECT_TRUE(Lines().empty());
    Lines() = {unselected};
    m_wnd.OnCommand(ID_LINE_DELETE);  // the chosen object is gone
    EXPECT_EQ(Lines().size(), 1u);
    const int dialogs = m_port.m_nLineDialogs;
    m_wnd.OnCommand(ID_LINE_PROPERTY);  // nor has it a dialog
    EXPECT_EQ(m_port.m_nLineDialogs, dialogs);
}

TEST_F(ChartMouseTest, DoubleClickOnAnIndicatorChoosesIt) {
    CIndicate first, second;
    first.m_nType = second.m_nType = kIndicateMA;
    first.m_arrLine[0] = {{120, 1.28}};
    second.m_arrLine[0] = {{180, 1.15}};
    WindowTestAccess::Run(m_wnd).Chart().AddIndicate(first);
    WindowTestAccess::Run(m_wnd).Chart().AddIndicate(second);
    // The second indicator's point lies at (180, 1.15), so its index, 1, becomes the current
    // indicator.
    DblClick(180, 1.15);
    EXPECT_EQ(m_wnd.MouseState().nCurIndicator, 1);
    DblClick(150, 1.2);  // no indicator there: the choice stays
    EXPECT_EQ(m_wnd.MouseState().nCurIndicator, 1);
    // Double clicks only choose an indicator; they neither add nor remove any.
    EXPECT_EQ(m_wnd.Run().Chart().GetIndicateCount(), 2);
}

TEST_F(ChartMouseTest, DeleteKeyRemovesTheSelectedObjects) {
    CLine a, b, c;
    a.SetLine(kLineVertical, {{150, 1.2}}, period::H4, 1);
    b.SetLine(kLineVertical, {{151, 1.2}}, period::H4, 1);
    c.SetLine(kLineHorizontal, {{0, 1.15}}, period::H4, 0);
    Lines() = {a, c, b};
    RightClick(151, 1.25);  // chooses a, the first selected one hit
    m_port.m_nChanges = 0;
    // The key removes every selected object, here a and b, not only the chosen one, and sets the
    // chart flag.
    m_wnd.Charts().OnDeleteKey();
    ASSERT_EQ(Lines().size(), 1u);
    EXPECT_EQ(Lines()[0].GetLineType(), kLineHorizontal);
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);
    m_wnd.OnCommand(ID_LINE_DELETE);  // its chosen object went with the key
    EXPECT_EQ(Lines().size(), 1u);

    m_port.m_nChanges = 0;
    m_wnd.Charts().OnDeleteKey();  // nothing selected: only a redraw
    EXPECT_EQ(Lines().size(), 1u);
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);
}

TEST_F(ChartMouseTest, IndicatorCommandsAndRetrainWithDrawingObjects) {
    CLine line;
    line.SetLine(kLineVertical, {{150, 1.2}}, period::H4, 0);
    Lines() = {line};
    // Deleting all indicators leaves the drawings alone; the combined command and a retrain both
    // clear them.
    m_wnd.OnCommand(ID_INDICATOR_DELETE_ALL);
    EXPECT_EQ(Lines().size(), 1u);
    m_wnd.OnCommand(ID_DELETE_ALL_INDICATORS_AND_LINES);
    EXPECT_TRUE(Lines().empty());
    Lines() = {line};
    m_wnd.Desk().OnRetrain();
    EXPECT_TRUE(Lines().empty());
}

TEST_F(ChartMouseTest, RandomSessionsKeepEveryObjectWhole) {
    // What a user can do, in any order and anywhere, also far outside the chart.
    std::mt19937 rng(12);
    // A fixed seed makes each run replay the same 4000 steps.
    auto coord = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int tools[] = {ID_TOOL_POINTER, ID_TOOL_VLINE, ID_TOOL_HLINE, ID_TOOL_TREND,
                         ID_TOOL_FIBO};
    for (int step = 0; step < 4000; ++step) {
        // About one step in ten uses coordinates up to 100000 pixels away in either direction.
        const bool far = coord(0, 9) == 0;
        const int x = far ? coord(-100000, 100000) : coord(0, 1300);
        const int y = far ? coord(-100000, 100000) : coord(50, 600);
        const bool down = m_wnd.MouseState().bLButtonDown != 0;
        // While the button is down, only moves and the release can be picked, so every press ends
        // before tools, clicks or deletes happen. With the button up, actions 3 to 7 add those.
        const int action = coord(0, down ? 2 : 7);
        switch (action) {
            case 0:
                m_wnd.Charts().OnMouseMove(x, y);
                break;
            case 1:
                m_wnd.Charts().OnMouseMove(x + 3, y - 2);
                break;
            case 2:
                m_wnd.Charts().OnLButtonUp(x, y);
                break;
            case 3:
                m_wnd.OnCommand(tools[coord(0, 4)]);
                break;
            case 4:
                m_wnd.Charts().OnLButtonDown(x, y);
                break;
            case 5:
                m_wnd.Charts().OnLButtonDown(x, y);
                m_wnd.Charts().OnLButtonUp(x, y);
                m_wnd.Charts().OnLButtonDblClk(x, y);
                m_wnd.Charts().OnLButtonUp(x, y);
                break;
            case 6:
                m_wnd.Charts().OnRButtonDown(x, y);
                break;
            default: {
                // A picked delete command runs only one time in four; the Delete key always runs.
                const int commands[] = {ID_LINE_DELETE, ID_LINE_DELETE_ALL, 0};
                const int command = commands[coord(0, 2)];
                if (command == 0)
                    m_wnd.Charts().OnDeleteKey();
                else if (coord(0, 3) == 0)
                    m_wnd.OnCommand(command);
                break;
            }
        }
        const std::vector<CLine>& lines = Lines();
        // After every step, deletes included, the chosen index is -1 or a valid index into the
        // list.
        ASSERT_GE(m_wnd.MouseState().nCurLine, -1);
        ASSERT_LT(m_wnd.MouseState().nCurLine, static_cast<int>(lines.size()));
        const bool drawing =
            m_wnd.MouseState().bLButtonDown && (m_wnd.MouseState().nLineTool == kLineTrend ||
                                                m_wnd.MouseState().nLineTool == kLineFibonacci);
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const CLine& line = lines[k];
            if (line.GetLineType() == kLineTrend || line.GetLineType() == kLineFibonacci) {
                // Only the last object, the one still being drawn with the trend or Fibonacci
                // tool, may lack its second anchor and its handles.
                if (drawing && k + 1 == lines.size()) {
                    ASSERT_LE(line.m_arrAnchor.size(), 2u);
                    ASSERT_TRUE(line.m_arrHandle.empty());
                } else {
                    ASSERT_EQ(line.m_arrAnchor.size(), 2u) << step;
                    ASSERT_EQ(line.m_arrHandle, CLine::HandlesOf(line.m_arrAnchor)) << step;
                }
            } else {
                // Vertical and horizontal lines keep exactly one anchor and no handles.
                ASSERT_EQ(line.m_arrAnchor.size(), 1u) << step;
                ASSERT_TRUE(line.m_arrHandle.empty());
            }
        }
        if (step % 50 == 0) {
            // Every 50th step draws the whole list, checking that drawing copes with whatever
            // state the session has reached.
            RecordingCanvas dc(1200, 400);
            WindowTestAccess::Run(m_wnd).Chart().DrawLines(dc);
        }
    }
}

class ChartPeriodTest : public ::testing::Test {
protected:
    // ChooseClassicReplay runs on the test folder before each test; the window itself is built
    // inside the test, after the data files exist.
    ChartPeriodTest() { ChooseClassicReplay(m_dir.Path()); }
    TempDir m_dir;
    FakePort m_port;
};

TEST_F(ChartPeriodTest, PeriodSwitchRescalesAnchorsAndHandles) {
    const std::string src = m_dir / "EURUSD.hst";
    // History for MakeBars(240 * 30) is written first; BuildPeriodFiles then derives the period
    // files into history/ and must report kOk.
    WriteHst(src, "EURUSD", MakeBars(240 * 30));
    files::CreateFolder(m_dir / "history");
    ASSERT_EQ(BuildPeriodFiles(src, m_dir.Path() + "/history/", nullptr).status,
              ImportResult::Status::kOk);
    CTarvelloWindow wnd(m_port, m_dir.Path() + "/");
    wnd.OnInitDialog();
    wnd.LayoutControls(939, 766);
    // Eleven next-bar calls leave the cursor at index 10.
    for (int i = 0; i <= 10; ++i) wnd.Replay().OnNextBar();
    ASSERT_EQ(wnd.Run().Cursor().GetIndex(), 10);

    CLine trend, vertical;
    trend.SetLine(kLineTrend, {{10, 1.2}, {12, 1.21}}, period::H4, 1);
    trend.SetHandles(CLine::HandlesOf(trend.m_arrAnchor));
    vertical.SetLine(kLineVertical, {{11, 1.2}}, period::H4, 0);
    WindowTestAccess::Run(wnd).Chart().m_arrDrawing = {trend, vertical};

    m_port.m_nChanges = 0;
    wnd.Replay().OnPeriod(period::H1);
    // Switching from H4 to H1 multiplies the indices by four here: cursor 10 becomes 40, anchors
    // 10 and 12 become 40 and 48, and the vertical line's 11 becomes 44.
    EXPECT_EQ(wnd.Run().Cursor().GetIndex(), 40);
    // lines refers to the window's own list, so later checks see the objects as the period
    // switches change them.
    const auto& lines = wnd.Run().Chart().m_arrDrawing;
    EXPECT_EQ(lines[0].m_arrAnchor, (std::vector<BarPoint>{{40, 1.2}, {48, 1.21}}));
    EXPECT_EQ(lines[0].m_nAnchorPeriod, period::H1);
    // The handles follow, so the squares sit on the object in H1.
    EXPECT_EQ(lines[0].m_arrHandle, CLine::HandlesOf(lines[0].m_arrAnchor));
    EXPECT_EQ(lines[1].m_arrAnchor[0].nIndex, 44);
    EXPECT_TRUE(lines[1].m_arrHandle.empty());
    EXPECT_TRUE(m_port.m_nChanges & CWindowPort::kChart);

    wnd.Replay().OnPeriod(period::H4);
    EXPECT_EQ(lines[0].m_arrAnchor, (std::vector<BarPoint>{{10, 1.2}, {12, 1.21}}));
    // Back in H4 the anchors return to 10 and 12, and the middle handle to (10 + 12) / 2 = 11.
    EXPECT_EQ(lines[0].m_arrHandle[1].nIndex, 11);
    // A zoom and a new bar leave the anchors alone.
    wnd.Replay().OnZoomIn();
    wnd.Replay().OnNextBar();
    EXPECT_EQ(lines[0].m_arrAnchor, (std::vector<BarPoint>{{10, 1.2}, {12, 1.21}}));
}

}  // namespace
