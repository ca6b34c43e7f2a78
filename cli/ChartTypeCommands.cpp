/*
 * Sets the chart type a session draws and prints the bars its chart shows. The usage text is built
 * from the chart-type table itself, so each type of the table appears in it. Each printed bar's
 * index starts at FirstPrintedBar and counts up by one through the shown bars.
 */
#include "cli/ChartTypeCommands.h"

#include <algorithm>
#include <ostream>

#include "chart/types/ChartTypeTable.h"
#include "cli/Arguments.h"
#include "window/TarvelloWindow.h"

namespace {

// The usage: every type of the table by its number, in their order, BOX
// after one that takes a box size.
std::string Usage() {
    // Sorts a copy of the table by number; e.g. types 20, 1 and 17, with only 20 taking a box,
    // give "charttype takes 1, 17 or 20 BOX".
    std::vector<const CChartType*> types = ChartTypes();
    std::sort(types.begin(), types.end(),
              [](const CChartType* a, const CChartType* b) { return a->Number() < b->Number(); });
    std::string text = "charttype takes ";
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i > 0) text += i + 1 == types.size() ? " or " : ", ";
        text += std::to_string(types[i]->Number());
        if (types[i]->TakesBox()) text += " BOX";
    }
    return text;
}

}  // namespace

int FirstPrintedBar(const CKbar& chart) {
    // Bars of their own by their place.
    if (chart.ChartTypeInfo().FromMinutes()) return 0;
    // The shown period bars end at the newest index: with newest 499 and 100 shown, the first
    // printed is 400.
    return chart.NewestBarIndex() - static_cast<int>(chart.ShownBars().size()) + 1;
}

bool RunChartTypeCommand(CTarvelloWindow& window, const std::vector<std::string>& a,
                         std::ostream& out, std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "charttype") {
        int number = 0;
        // The wide range lets nearly any number be looked up, so an unknown number fails in
        // FindChartType and gets the usage rather than a range message.
        const CChartType* type = a.size() >= 2 && ParseRange(a[1], -1000000000, 1000000000, &number)
                                     ? FindChartType(number)
                                     : nullptr;
        // The word count depends on the type found: three words for a type that takes a box, two
        // otherwise.
        if (!type || a.size() != (type->TakesBox() ? 3u : 2u)) {
            *error = Usage();
            return true;
        }
        int box = 0;
        if (type->TakesBox() && !ParseRange(a[2], CChartType::kMinBox, CChartType::kMaxBox, &box)) {
            *error = "charttype " + a[1] + " takes a box size in pips, a whole number from " +
                     std::to_string(CChartType::kMinBox) + " to " +
                     std::to_string(CChartType::kMaxBox) + ", not '" + a[2] + "'";
            return true;
        }
        window.Replay().OnChartType(number, box);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "bars") {
        const CKbar& chart = window.Run().Chart();
        const std::vector<BarRecord>& bars = chart.ShownBars();
        const int first = FirstPrintedBar(chart);
        for (std::size_t i = 0; i < bars.size(); ++i) {
            const BarRecord& b = bars[i];
            out << first + static_cast<int>(i) << " " << b.time << " " << ExactNumber(b.open) << " "
                << ExactNumber(b.low) << " " << ExactNumber(b.high) << " " << ExactNumber(b.close)
                << "\n";
        }
        return true;
    }
    return false;
}
