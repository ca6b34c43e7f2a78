/*
 * Parses and runs the session's desk commands: the spread, exact profits, stop levels,
 * commission-free desk settings, the journal's output and saving or loading a run. RunDeskCommand
 * compares the first word against each command and returns false only when none of them matches.
 * Once a command is recognised it returns true, even on bad arguments, and puts the message in
 * `error`. The sl and tp commands go through RunLevel, which changes either the stops of the next
 * order or those of an open row.
 */
#include "cli/DeskCommands.h"

#include <cmath>
#include <cstdlib>
#include <ostream>

#include "cli/Arguments.h"
#include "desk/Journal.h"
#include "window/TarvelloWindow.h"

namespace {

// sl / tp, for the next order or for an open row.
void RunLevel(CTarvelloWindow& window, const std::vector<std::string>& a, std::string* error) {
    const bool stop = a[0] == "sl";
    double price = 0.0;
    int row = -1;
    // Two words name the next order's level, for example "sl 1.2"; three words name an open row
    // and a price, for example "tp 3 1.25" is row 3. Any other count fails both forms.
    const bool next = a.size() == 2 && ParseNonNegative(a[1], &price);
    const bool forRow =
        a.size() == 3 && ParseRange(a[1], 0, 100000000, &row) && ParseNonNegative(a[2], &price);
    if (!next && !forRow) {
        *error = a[0] + " takes a price, or a row and a price (0: none)";
        return;
    }
    if (next) {
        // Only one level is given, so the other is read back from the run's desk and passed on
        // unchanged. For example, "tp 1.3" with a next stop of 1.2 calls SetNextStops(1.2, 1.3).
        if (stop)
            window.Desk().SetNextStops(price, window.Run().Desk().m_fNextTakeProfit);
        else
            window.Desk().SetNextStops(window.Run().Desk().m_fNextStopLoss, price);
        return;
    }
    // The parse only capped the row at 100000000, so the real bound is the book's count of open
    // orders.
    if (row >= window.Run().Account().Book().GetOpenOrderCount()) {
        *error = "no open order in row " + a[1];
        return;
    }
    // The order's current levels fill in whichever side the command does not set, as in the
    // next-order case.
    const OrderRecord order = window.Run().Account().Book().GetOpenOrder(row);
    window.Desk().SetOrderStops(row, stop ? price : order.StopLoss(),
                                stop ? order.TakeProfit() : price);
}

}  // namespace

bool RunDeskCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                    std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "spread") {
        int points = 0;
        // The parse allows up to 100000000, and this extra test narrows it to the 0..100000 that
        // the message states.
        if (a.size() != 2 || !ParseRange(a[1], 0, 100000000, &points) || points > 100000) {
            *error = "spread takes a number of points from 0 to 100000";
            return true;
        }
        // A script does not change the user's setting.
        window.Desk().SetSpread(points, false);
        return true;
    }
    if (cmd == "exact") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "exact takes on or off";
            return true;
        }
        // A script does not change the user's setting.
        window.Desk().SetExactProfit(a[1] == "on", false);
        return true;
    }
    if (cmd == "sl" || cmd == "tp") {
        RunLevel(window, a, error);
        return true;
    }
    // Only "print journal" and "print report" are claimed here. Any other print form falls through
    // to false so another dispatcher can take it.
    if (cmd == "print" && a.size() == 2 && (a[1] == "journal" || a[1] == "report")) {
        // The journal is held in a local CJournal for the length of the loop below.
        const CJournal journal = window.Desk().GetJournal();
        if (a[1] == "journal")
            for (const CJournal::Entry& e : journal.Entries())
                out << CJournal::Line(e, window.Replay().IsBlind()) << "\n";
        else
            for (const auto& [name, value] : journal.Report()) out << name << " " << value << "\n";
        return true;
    }
    if (cmd == "save" || cmd == "load") {
        if (a.size() != 2) {
            *error = cmd + " takes a file name";
            return true;
        }
        if (cmd == "save")
            window.Files().SaveRun(a[1]);
        else
            window.Files().LoadRun(a[1]);
        return true;
    }
    if (cmd == "export") {
        if (a.size() != 2) {
            *error = "export takes a file name";
            return true;
        }
        window.Desk().ExportJournal(a[1]);
        return true;
    }
    // The first word is not a desk command.
    return false;
}
