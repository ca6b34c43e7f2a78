#pragma once

#include <string>
#include <vector>

#include "desk/RunState.h"

// The newest version of the file EncodeRun writes. Version 3 added the
// exact-profit switch (a file of an earlier version has it off); version 4
// several charts, written only for a run that has them: a run of one chart is
// written in version 3. Version 5 added entry orders and trailing stops,
// written only for a run that has any. Version 6 added the drawing objects
// after the four lines; version 7 blind training, written only for a blind
// run (a file of an earlier version shows its dates); version 8 the plain
// replay's trading clock, written only for a run whose trading clock is not
// the one its cursor implies (see ImpliedTradeMinute); version 9 the chart
// types after the close line, with each chart's box size, written only for a
// run that shows one of them. Version 10 added what the trade markers tell
// and whether they are shown: which orders an entry order's fill opened, the
// trailing distance a closed order had (a stop it trailed was a trailing
// exit) and the markers' switch, and each chart's bars shown (10 to 2,000)
// and scroll, written only for a run that has one of them (a file of an
// earlier version shows its trades without fill and trailing marks, and its
// zoom level's bars up to the newest).
// Version 11 added the money: the account's terms (classic or a broker's),
// the contract sizes, fixed rates and swaps, slippage, the margin calls and
// each order's swap and margin, written only for a run that has one of them
// (a file of an earlier version is on the classic account).
// Version 12 added the review of the trades: the orders' tickets and best
// and worst prices, the equity after each move, the notes and tags (a file
// of an earlier version gives its orders tickets in the order they were
// opened, and has no excursions, equity or notes).
constexpr int kRunFileVersion = 13;
constexpr int kOneChartRunFileVersion = 3;
// The most charts a run shows at once.
constexpr int kMaxRunCharts = 4;

// The run as a text file: a version line, one line per item, and a last line
// with a checksum of everything above it, so that a damaged or cut file is
// told from a whole one. Doubles keep every bit.
std::string EncodeRun(const CRunState& run);

// The closing line EncodeRun puts after `body`: "end <checksum>\n".
std::string RunChecksumLine(const std::string& body);

// A value of a run that breaks a rule the program keeps when it makes a
// run: its line in the file, the field, the value as read and the rule.
struct RunFault {
    int nLine = 0;
    std::string strField;
    std::string strValue;
    std::string strRule;
};

// kOutOfRange: a whole file with a number outside what its place allows
// (*fault says which).
enum class RunFileError { kNone, kNotARun, kNewer, kDamaged, kOutOfRange };
// Reads what EncodeRun wrote, of this version or an earlier one; *version
// holds the version the file gave (also a newer one's). On failure nothing
// useful is in *run.
RunFileError DecodeRun(const std::string& bytes, CRunState* run, int* version,
                       RunFault* fault = nullptr);
