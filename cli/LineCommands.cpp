/*
 * Turns the session's words into the chart's drawing-tool, mouse, note-text and Delete-key
 * actions, and prints the drawing objects. Tool and mouse commands call the same window and chart
 * handlers that menu clicks and mouse events reach, so a sequence such as "tool trend" followed by
 * down, move and up draws as a user would. LineProperty checks every argument before it installs a
 * callback on the headless port. The callback answers the property dialog that ID_LINE_PROPERTY
 * opens for the chosen line, and is cleared again right after.
 */
#include "cli/LineCommands.h"

#include <cstdlib>
#include <optional>
#include <ostream>

#include "chart/NoteText.h"
#include "chart/tools/DrawingToolTable.h"
#include "cli/Arguments.h"
#include "platform/Format.h"
#include "window/Commands.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

// The command of the tool a session names: the pointer or a drawing tool
// of their table; 0 for none.
int ToolCommand(const std::string& name) {
    // The pointer is not in the drawing-tool table, so it is matched by name here.
    if (name == "pointer") return ID_TOOL_POINTER;
    const CDrawingTool* tool = FindDrawingToolNamed(name);
    return tool ? tool->Command() : 0;
}

// "tool takes pointer, vertical, ... or position".
std::string ToolUsage() {
    std::string text = "tool takes pointer";
    const std::vector<const CDrawingTool*>& tools = DrawingTools();
    // The last tool gets " or " and the others get ", ". For example, the tools vertical,
    // horizontal and trend give "tool takes pointer, vertical, horizontal or trend". An empty
    // table leaves "tool takes pointer".
    for (std::size_t i = 0; i < tools.size(); ++i)
        text += (i + 1 == tools.size() ? " or " : ", ") + std::string(tools[i]->Name());
    return text;
}

void PrintPoints(std::ostream& out, const char* what, const std::vector<BarPoint>& points) {
    out << " " << what << " " << points.size();
    for (const BarPoint& pt : points)
        out << " " << pt.nIndex << " " << FormatString("%.17g", pt.fValue);
}

// `line property K [color=R,G,B] [style=N] [width=N] [cancel]`: the property
// command on object K, its dialog answered with the given values; "" or what
// is wrong (then the dialog is not opened).
std::string LineProperty(CTarvelloWindow& window, CHeadlessPort& port,
                         const std::vector<std::string>& a) {
    // K is checked against the active chart's drawings, 0 to count minus 1.
    const int count = static_cast<int>(window.Run().Chart().m_arrDrawing.size());
    int k = 0;
    if (a.size() < 3) return "line property takes a line number";
    if (!ParseRange(a[2], 0, count - 1, &k)) return "no line " + a[2];
    std::optional<Color> color;
    std::optional<int> style, width;
    bool cancel = false;
    // Unlike the indicator dialog, any unknown word here is an error. Every word is checked before
    // the callback is installed, so bad input never opens the dialog.
    for (std::size_t i = 3; i < a.size(); ++i) {
        const std::string& arg = a[i];
        int n = 0;
        Color c = 0;
        if (arg == "cancel") {
            cancel = true;
        } else if (arg.rfind("color=", 0) == 0) {
            if (!ParseColor(arg.substr(6), &c)) return "bad " + arg + " (R,G,B from 0 to 255)";
            color = c;
        } else if (arg.rfind("style=", 0) == 0) {
            if (!ParseRange(arg.substr(6), 0, 5, &n)) return "bad " + arg + " (0 to 5)";
            style = n;
        } else if (arg.rfind("width=", 0) == 0) {
            if (!ParseRange(arg.substr(6), 0, 5, &n)) return "bad " + arg + " (0 to 5)";
            width = n;
        } else {
            return "line property takes color=R,G,B, style=N, width=N and cancel, not '" + arg +
                   "'";
        }
    }
    // Only the given settings are overwritten, and returning false answers the dialog as
    // cancelled. The locals are captured by reference, which is why the callback is cleared right
    // after the command.
    port.m_onLineProperty = [&](LineSettings& settings) {
        if (color) settings.clrLine = *color;
        if (style) settings.nStyle = *style;
        if (width) settings.nWidth = *width;
        return !cancel;
    };
    // The line must be chosen first, so that the property command acts on object K.
    window.Charts().ChooseLine(k);
    window.OnCommand(ID_LINE_PROPERTY);
    port.m_onLineProperty = nullptr;
    return "";
}

}  // namespace

bool RunLineCommand(CTarvelloWindow& window, CHeadlessPort& port, const std::vector<std::string>& a,
                    std::ostream& out, std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "tool") {
        // A wrong word count and an unknown tool name both give 0, and so both give the usage
        // text.
        const int id = a.size() == 2 ? ToolCommand(a[1]) : 0;
        if (id == 0)
            *error = ToolUsage();
        else
            window.OnCommand(id);
        return true;
    }
    if (cmd == "mouse") {
        int x = 0, y = 0;
        // The coordinates are checked before the action word. "mouse down 1 x" gets the usage
        // message, while "mouse jump 1 2" gets the action message.
        if (a.size() != 4 || !ParseRange(a[2], -1000000, 1000000, &x) ||
            !ParseRange(a[3], -1000000, 1000000, &y)) {
            *error = "mouse takes down, move, up, dblclick or right and a client point X Y";
            return true;
        }
        const std::string& what = a[1];
        if (what == "down")
            window.Charts().OnLButtonDown(x, y);
        else if (what == "move")
            window.Charts().OnMouseMove(x, y);
        else if (what == "up")
            window.Charts().OnLButtonUp(x, y);
        else if (what == "dblclick")
            window.Charts().OnLButtonDblClk(x, y);
        else if (what == "right")
            window.Charts().OnRButtonDown(x, y);
        else
            *error = "mouse takes down, move, up, dblclick or right, not '" + what + "'";
        return true;
    }
    if (cmd == "text") {
        // The words after it, one blank apart: the text dialog's answer.
        std::string text;
        // The words are rejoined with single blanks, so "text  buy   here" gives "buy here" and
        // any original spacing is lost.
        for (std::size_t i = 1; i < a.size(); ++i) text += (i > 1 ? " " : "") + a[i];
        // Three checks, in order: empty text, text that NoteTextFault rejects, and no note waiting
        // for its text.
        if (text.empty())
            *error = "text takes the text of the note";
        else if (!NoteTextFault(text).empty())
            *error = FormatString("text takes one line of at most %zu printable characters",
                                  kMaxNoteChars);
        else if (!window.Charts().AnswerNoteText(text))
            *error = "no text note waits for its text";
        return true;
    }
    if (cmd == "key") {
        if (a.size() == 2 && a[1] == "delete")
            window.Charts().OnDeleteKey();
        else
            *error = "key takes delete";
        return true;
    }
    if (cmd == "line" && a.size() >= 2 && a[1] == "property") {
        *error = LineProperty(window, port, a);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "lines") {
        // The format is: line <k> <type> <anchor period> <selected 0/1>, anchors and handles as
        // "<count> <index value>...", then pen R,G,B/style/width.
        const std::vector<CLine>& lines = window.Run().Chart().m_arrDrawing;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            const CLine& line = lines[k];
            out << "line " << k << " " << line.GetLineType() << " " << line.m_nAnchorPeriod << " "
                << (line.IsSelected() ? 1 : 0);
            PrintPoints(out, "anchors", line.m_arrAnchor);
            PrintPoints(out, "handles", line.m_arrHandle);
            const LineSettings& pen = line.GetSettings();
            out << " pen " << GetRValue(pen.clrLine) << "," << GetGValue(pen.clrLine) << ","
                << GetBValue(pen.clrLine) << "/" << pen.nStyle << "/" << pen.nWidth;
            // Only text notes add their text, after the pen.
            if (line.GetLineType() == kLineText) out << " text " << line.m_strText;
            out << "\n";
        }
        return true;
    }
    return false;
}
