#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CKbar;
class CTarvelloWindow;

// The session's chart-type commands, read from the chart types' table:
//   charttype N               a type that takes no box size
//   charttype N BOX           a type that takes one (Renko), BOX in pips
//   print bars                the bars as drawn: "<index> <time> <open> <low>
//                             <high> <close>" a line, oldest first; bars of
//                             the period by their index in its file, bars
//                             built from minutes numbered from 0
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
// The number print bars gives the first bar it prints: bars of the period
// by their index in its file, bars built from minutes from 0.
int FirstPrintedBar(const CKbar& chart);

bool RunChartTypeCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                         std::ostream& out, std::string* error);
