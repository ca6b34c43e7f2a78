/*
 * Turns the trade markers on or off for the replay and prints the markers of the active chart. The
 * bar numbers printed are offset to match the numbering that "print bars" uses.
 */
#include "cli/MarkerCommands.h"

#include <ostream>

#include "chart/TradeMarkers.h"
#include "cli/ChartTypeCommands.h"
#include "data/PairPoint.h"
#include "platform/Format.h"
#include "window/TarvelloWindow.h"

bool RunMarkerCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                      std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "markers") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "markers takes on or off";
            return true;
        }
        window.Replay().SetTradeMarkers(a[1] == "on");
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "markers") {
        const CKbar& chart = window.Run().Chart();
        // The bars numbered as "print bars" numbers them.
        const int first = FirstPrintedBar(chart);
        // m.nBar counts from the first shown bar, and adding `first` gives the printed bar number.
        // For example, first 100 and nBar 3 print 103. Prices use as many decimals as
        // PriceDecimals derives from the pair's point.
        for (const TradeMark& m : chart.TradeMarkers().Collect(chart).arrMarks)
            out << "marker " << first + m.nBar << " "
                << FormatString("%.*f", PriceDecimals(m.fPoint), m.fPrice) << " "
                << TradeMarkName(m.kind) << " " << (m.nDirection > 0 ? "BUY" : "SELL") << "\n";
        return true;
    }
    return false;
}
