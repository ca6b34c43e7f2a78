/*
 * Holds the chart types in toolbar order and looks them up by number or by toolbar command; each
 * lookup scans the table and returns its first match.
 */
#include "chart/types/ChartTypeTable.h"

#include <algorithm>

#include "chart/types/CandleChart.h"
#include "chart/types/CloseLineChart.h"
#include "chart/types/HeikinAshiChart.h"
#include "chart/types/RenkoChart.h"
#include "chart/types/WesternBarChart.h"

namespace {

// The one descriptor of type T.
template <typename T>
const CChartType* Descriptor() {
    // A function-local static: one instance per type, built on first use and living until the
    // program ends, so the table's pointers stay valid.
    static const T type;
    return &type;
}

}  // namespace

const std::vector<const CChartType*>& ChartTypes() {
    static const std::vector<const CChartType*> table = {
        Descriptor<CWesternBarChart>(), Descriptor<CCandleChart>(), Descriptor<CCloseLineChart>(),
        Descriptor<CHeikinAshiChart>(), Descriptor<CRenkoChart>(),
    };
    return table;
}

const CChartType* FindChartType(int number) {
    for (const CChartType* type : ChartTypes())
        if (type->Number() == number) return type;
    return nullptr;
}

const CChartType* FindChartTypeOfCommand(int id) {
    for (const CChartType* type : ChartTypes())
        if (type->Command() == id) return type;
    return nullptr;
}

const CChartType& ChartTypeOrCandles(int number) {
    const CChartType* type = FindChartType(number);
    // The fallback lookup cannot fail, because candlesticks are in the table.
    return type ? *type : *FindChartType(CCandleChart::kNumber);
}

int LowestChartType() {
    // front() relies on the table not being empty; it holds five types.
    int lowest = ChartTypes().front()->Number();
    for (const CChartType* type : ChartTypes()) lowest = std::min(lowest, type->Number());
    return lowest;
}

int HighestChartType() {
    int highest = ChartTypes().front()->Number();
    for (const CChartType* type : ChartTypes()) highest = std::max(highest, type->Number());
    return highest;
}
