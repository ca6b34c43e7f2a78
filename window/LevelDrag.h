#pragma once

class CDeskControl;
struct CWindowCore;

// Dragging a stop, target or entry order's line with the pointer tool on
// the active chart. Each returns true when the mouse message was the drag's.
namespace level_drag {

bool Down(CWindowCore& w, CDeskControl& desk, int x, int y);
bool Move(CWindowCore& w, int x, int y);
bool Up(CWindowCore& w, CDeskControl& desk, int x, int y);
// Escape during the drag: the level back where the press found it; false
// when no line is being dragged.
bool Cancel(CWindowCore& w);

}  // namespace level_drag
