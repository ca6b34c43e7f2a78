/*
 * Holds one static instance of each drawing tool in a table built on first use. It finds a tool by
 * type, session name or command with a linear search that returns the first match.
 */
#include "chart/tools/DrawingToolTable.h"

#include <string>

#include "chart/tools/ChannelTool.h"
#include "chart/tools/FibonacciTool.h"
#include "chart/tools/HorizontalLineTool.h"
#include "chart/tools/PositionTool.h"
#include "chart/tools/PriceRangeTool.h"
#include "chart/tools/RectangleTool.h"
#include "chart/tools/TextNoteTool.h"
#include "chart/tools/TrendLineTool.h"
#include "chart/tools/VerticalLineTool.h"

namespace {

// The one instance of tool T.
template <typename T>
const CDrawingTool* Tool() {
    // A function-local static is built once, on the first call, and lives for the program, so the
    // table's pointers stay valid.
    static const T tool;
    return &tool;
}

}  // namespace

const std::vector<const CDrawingTool*>& DrawingTools() {
    // The table is built once; every later call returns the same vector.
    static const std::vector<const CDrawingTool*> table = {
        Tool<CVerticalLineTool>(), Tool<CHorizontalLineTool>(), Tool<CTrendLineTool>(),
        Tool<CFibonacciTool>(),    Tool<CRectangleTool>(),      Tool<CTextNoteTool>(),
        Tool<CChannelTool>(),      Tool<CPriceRangeTool>(),     Tool<CPositionTool>(),
    };
    return table;
}

const CDrawingTool* FindDrawingTool(int type) {
    for (const CDrawingTool* tool : DrawingTools())
        if (tool->Type() == type) return tool;
    return nullptr;
}

const CDrawingTool* FindDrawingToolNamed(const std::string& name) {
    for (const CDrawingTool* tool : DrawingTools())
        if (name == tool->Name()) return tool;
    return nullptr;
}

const CDrawingTool* FindDrawingToolOfCommand(int id) {
    for (const CDrawingTool* tool : DrawingTools())
        if (tool->Command() == id) return tool;
    return nullptr;
}
