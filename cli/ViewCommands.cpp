/*
 * Dispatches the session's view commands by their first word. zoom and scroll act through the
 * window's replay or its chart navigation, and print view writes one line about the active chart
 * to `out`. It returns true for zoom and scroll even when they are malformed, leaving the message
 * in `error`. False leaves the command to other handlers.
 */
#include "cli/ViewCommands.h"

#include <ostream>

#include "cli/Arguments.h"
#include "cli/ChartTypeCommands.h"
#include "window/TarvelloWindow.h"

bool RunViewCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                    std::string* error) {
    if (a.empty()) return false;
    const std::string& cmd = a[0];
    if (cmd == "zoom") {
        int bars = 0;
        // The words in and out are matched before a count is parsed. Any word or count outside
        // kMinBars..kMaxBars falls through to the error message.
        if (a.size() == 2 && a[1] == "in") {
            window.Replay().OnZoomIn();
        } else if (a.size() == 2 && a[1] == "out") {
            window.Replay().OnZoomOut();
        } else if (a.size() == 2 &&
                   ParseRange(a[1], CChartView::kMinBars, CChartView::kMaxBars, &bars)) {
            window.Charts().Navigation().ZoomTo(bars);
        } else {
            *error = "zoom takes in, out or a count of bars from " +
                     std::to_string(CChartView::kMinBars) + " to " +
                     std::to_string(CChartView::kMaxBars);
        }
        return true;
    }
    if (cmd == "scroll") {
        int bars = 0;
        if (a.size() == 2 && a[1] == "end") {
            window.Charts().Navigation().ScrollEnd();
        } else if (a.size() == 2 && ParseRange(a[1], -1000000000, 1000000000, &bars)) {
            window.Charts().Navigation().ScrollBy(bars);
        } else {
            *error = "scroll takes a count of bars (negative: back) or end";
        }
        return true;
    }
    // print with any other arguments falls through to false, like an unknown command.
    if (cmd == "print" && a.size() == 2 && a[1] == "view") {
        const CTrainingRun& run = window.Run();
        const CKbar& chart = run.Chart();
        const int count = static_cast<int>(chart.ShownBars().size());
        // With no shown bars, first and last are both -1. Otherwise, a first bar of 100 with 50
        // bars shown gives a last bar of 149.
        const int first = count > 0 ? FirstPrintedBar(chart) : -1;
        const int last = count > 0 ? first + count - 1 : -1;
        out << "view " << first << " " << last << " " << run.VisibleBars() << " "
            << (run.IsScrolled() ? 1 : 0) << "\n";
        return true;
    }
    return false;
}
