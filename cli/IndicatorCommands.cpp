/*
 * Runs the indicator commands through the window's own menu commands, with the property dialog
 * answered by code instead of a user. ParseInput first turns the words after the indicator into a
 * DialogInput. RunWithDialog then installs a callback on the headless port and fires the window
 * command. When the window shows the dialog, the callback calls TypeInto, which fills in only the
 * rows that this indicator kind shows. The callback is removed as soon as the command returns. For
 * edit and delete, the indicator must be chosen in the chart before the command is sent.
 * PrintIndicators dumps every indicator of the active chart, one line each.
 */
#include "cli/IndicatorCommands.h"

#include <cstdlib>
#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Format.h"
#include "window/Commands.h"
#include "window/HeadlessPort.h"
#include "window/TarvelloWindow.h"

namespace {

// What the user types and chooses in the dialog.
struct DialogInput {
    // Positional parameter texts, in the order they were typed. Each unset optional leaves that
    // dialog field as it was. The three-element arrays are indexed by line, 0 to 2, taken from the
    // digit in "color1" to "color3" and so on.
    std::vector<std::string> params;
    std::optional<int> method, apply;
    std::optional<Color> color[3];
    std::optional<int> style[3], width[3];
    bool cancel = false;
};

// "name" followed by a line number 1..3 and "=": the line's index, or -1.
int LineField(const std::string& arg, const std::string& name, std::string* value) {
    // The shortest valid word is the name, a digit and '='. For example, "color2=255,0,0" with
    // name "color" gives k '2', so it returns 1 and sets value to "255,0,0". "color=1" returns -1,
    // because '=' sits where the digit belongs.
    if (arg.size() < name.size() + 2 || arg.compare(0, name.size(), name) != 0) return -1;
    const char k = arg[name.size()];
    if (k < '1' || k > '3' || arg[name.size() + 1] != '=') return -1;
    *value = arg.substr(name.size() + 2);
    return k - '1';
}

// Fields from args[first] on; "" or the message for the first bad one.
std::string ParseInput(const std::vector<std::string>& a, std::size_t first, DialogInput* in) {
    // The words are read left to right, so a repeated key keeps its last value. The first bad
    // value stops parsing and its message is returned.
    for (std::size_t i = first; i < a.size(); ++i) {
        const std::string& arg = a[i];
        std::string value;
        int n = 0, k = -1;
        // Every word that matches none of the keyed forms, including an unknown key=value, becomes
        // the next parameter text.
        if (arg == "cancel") {
            in->cancel = true;
        } else if (arg.rfind("method=", 0) == 0) {
            if (!ParseRange(arg.substr(7), 0, 1, &n)) return "bad " + arg + " (0 or 1)";
            in->method = n;
        } else if (arg.rfind("apply=", 0) == 0) {
            if (!ParseRange(arg.substr(6), 0, 6, &n)) return "bad " + arg + " (0 to 6)";
            in->apply = n;
        } else if ((k = LineField(arg, "color", &value)) >= 0) {
            Color c = 0;
            if (!ParseColor(value, &c)) return "bad " + arg + " (R,G,B from 0 to 255)";
            in->color[k] = c;
        } else if ((k = LineField(arg, "style", &value)) >= 0) {
            if (!ParseRange(value, 0, 5, &n)) return "bad " + arg + " (0 to 5)";
            in->style[k] = n;
        } else if ((k = LineField(arg, "width", &value)) >= 0) {
            if (!ParseRange(value, 0, 5, &n)) return "bad " + arg + " (0 to 5)";
            in->width[k] = n;
        } else {
            in->params.push_back(arg);
        }
    }
    return "";
}

// Types the input into the dialog as a user would: only into rows the kind
// shows. "" or why it cannot be typed.
std::string TypeInto(const DialogInput& in, CIndicatePropertyData& dlg) {
    const IndicateDialogLayout layout = ArrangeIndicateDialog(dlg.m_nType);
    int fields = 0;
    while (fields < 5 && layout.rows[fields].visible) ++fields;
    // Checked before anything is typed. A later failure, on apply, method or a line, leaves the
    // parameters already typed, but the callback then answers false.
    if (static_cast<int>(in.params.size()) > fields)
        return std::string(IndicateTypeName(dlg.m_nType)) + " has " + std::to_string(fields) +
               " parameter fields";
    // Texts fill the first fields in order. Fields beyond the given count keep their values.
    for (std::size_t k = 0; k < in.params.size(); ++k) dlg.m_strPar[k] = in.params[k];
    if (in.apply) {
        if (!layout.rows[5].visible)
            return std::string(IndicateTypeName(dlg.m_nType)) + " has no applied price";
        dlg.m_nApplyTo = *in.apply;
    }
    if (in.method) {
        if (!layout.rows[6].visible)
            return std::string(IndicateTypeName(dlg.m_nType)) + " has no method list";
        dlg.m_nOption = *in.method;
    }
    for (int k = 0; k < 3; ++k) {
        if ((in.color[k] || in.style[k] || in.width[k]) && !layout.rows[7 + k].visible)
            return std::string(IndicateTypeName(dlg.m_nType)) + " has no line " +
                   std::to_string(k + 1);
        if (in.color[k]) dlg.m_clrLine[k] = *in.color[k];
        if (in.style[k]) dlg.m_nStyle[k] = *in.style[k];
        if (in.width[k]) dlg.m_nWidth[k] = *in.width[k];
    }
    // OK reads the method list back: nothing selected in an empty one.
    if (IndicateMethodNames(dlg.m_nType).empty()) dlg.m_nOption = -1;
    return "";
}

// Runs `command` with the dialog answered by `in`.
std::string RunWithDialog(CTarvelloWindow& window, CHeadlessPort& port, const DialogInput& in,
                          int command) {
    std::string error;
    // The callback's return is the dialog's answer: true only when every value could be typed and
    // cancel was not given. It captures `error` and `in` by reference, so it is cleared right
    // after the command. This stops a later dialog from being answered with this input. If the
    // dialog never opens, `error` stays empty.
    port.m_onIndicateProperty = [&](CIndicatePropertyData& dlg) {
        error = TypeInto(in, dlg);
        return error.empty() && !in.cancel;
    };
    window.OnCommand(command);
    port.m_onIndicateProperty = nullptr;
    return error;
}

// One line per indicator. An empty real-parameter list prints "-". Each line's style and width
// print as 0 when their arrays are shorter than the colour array.
void PrintIndicators(CTarvelloWindow& window, std::ostream& out) {
    const CKbar& chart = window.Run().Chart();
    for (int k = 0; k < chart.GetIndicateCount(); ++k) {
        const CIndicate& ind = chart.GetIndicate(k);
        out << "indicator " << k << " " << IndicateTypeName(ind.m_nType) << " own "
            << ind.m_bOwnPane << " params " << ind.m_arrParam.size();
        for (int p : ind.m_arrParam) out << " " << p;
        out << " real";
        if (ind.m_arrRealParam.empty()) out << " -";
        for (double v : ind.m_arrRealParam) out << " " << ExactNumber(v);
        // Only the first option is printed, or "-" when there is none.
        out << " option " << (ind.m_arrOption.empty() ? "-" : std::to_string(ind.m_arrOption[0]));
        out << " apply " << ind.m_nApplyTo << " lines " << ind.m_arrColor.size();
        for (std::size_t i = 0; i < ind.m_arrColor.size(); ++i) {
            const Color c = ind.m_arrColor[i];
            out << " " << GetRValue(c) << "," << GetGValue(c) << "," << GetBValue(c) << "/"
                << (i < ind.m_arrStyle.size() ? ind.m_arrStyle[i] : 0) << "/"
                << (i < ind.m_arrWidth.size() ? ind.m_arrWidth[i] : 0);
        }
        const Rect& r = ind.m_rcPane;
        out << " pane " << r.left << " " << r.top << " " << r.right << " " << r.bottom << "\n";
    }
}

}  // namespace

bool RunIndicatorCommand(CTarvelloWindow& window, CHeadlessPort& port,
                         const std::vector<std::string>& a, std::ostream& out, std::string* error) {
    // "print indicators" is handled before the check for the word "indicator" below.
    if (a.size() == 2 && a[0] == "print" && a[1] == "indicators") {
        PrintIndicators(window, out);
        return true;
    }
    // Fewer than three words is not claimed, so a bare "indicator add" falls through as unknown
    // rather than giving an error.
    if (a.empty() || a[0] != "indicator" || a.size() < 3) return false;
    const std::string& what = a[1];
    if (what == "add") {
        const int type = IndicateTypeFromName(a[2]);
        if (type < 0) {
            *error = "unknown indicator '" + a[2] + "'";
            return true;
        }
        DialogInput in;
        *error = ParseInput(a, 3, &in);
        if (error->empty())
            *error = RunWithDialog(window, port, in, AddCommandOfIndicateType(type));
        return true;
    }
    if (what == "edit" || what == "delete") {
        int k = 0;
        // The number must lie between 0 and the indicator count minus 1. For example, with 3
        // indicators, "indicator edit 3" gives "no indicator 3".
        if (!ParseRange(a[2], 0, window.Run().Chart().GetIndicateCount() - 1, &k)) {
            *error = "no indicator " + a[2];
            return true;
        }
        if (what == "delete") {
            // The word count for delete is checked only after the number has been accepted.
            if (a.size() != 3) {
                *error = "indicator delete takes an indicator number";
                return true;
            }
            window.Charts().ChooseIndicator(k);
            window.OnCommand(ID_INDICATOR_DELETE);
            return true;
        }
        DialogInput in;
        *error = ParseInput(a, 3, &in);
        // The indicator is chosen even when ParseInput reported an error. In that case the dialog
        // is not run.
        window.Charts().ChooseIndicator(k);
        if (error->empty()) *error = RunWithDialog(window, port, in, ID_INDICATOR_PROPERTY);
        return true;
    }
    return false;
}
