#pragma once

#include <vector>

#include "chart/types/ChartType.h"

// The chart types in the toolbar's order. The toolbar, its commands, the
// session's `charttype`, saved runs and the chart's painting all read this
// table; a type is one file of its own and one line here.
const std::vector<const CChartType*>& ChartTypes();

// The type of a number, nullptr for none.
const CChartType* FindChartType(int number);
// The type a toolbar command chooses, nullptr for none.
const CChartType* FindChartTypeOfCommand(int id);
// The type of a number; candlesticks for a number no type has.
const CChartType& ChartTypeOrCandles(int number);

// The lowest and the highest number of a type (saved runs bound the numbers
// they read by them).
int LowestChartType();
int HighestChartType();
