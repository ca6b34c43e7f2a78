#pragma once

#include <string>
#include <vector>

#include "chart/tools/DrawingTool.h"

// The drawing tools in the order of their types (0 the vertical line). The
// drawing objects, the mouse and the drawing layer find an object's
// behaviour here by its type.
const std::vector<const CDrawingTool*>& DrawingTools();

// The tool of a type, nullptr for none.
const CDrawingTool* FindDrawingTool(int type);
// The tool a session calls `name`, nullptr for none.
const CDrawingTool* FindDrawingToolNamed(const std::string& name);
// The tool a command chooses, nullptr for none.
const CDrawingTool* FindDrawingToolOfCommand(int id);
