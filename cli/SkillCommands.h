#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's commands for challenges, the prediction drill and the
// record of runs:
//   challenge target=P daily=P max=P [trailing=0|1] [mindays=N] [days=N]
//                             the run becomes a challenge from its current
//                             bar (per cents of the deposit, of the day's
//                             start and of the deposit; the overall limit
//                             trailing the equity's peak; days with a trade
//                             at least; a time limit in trading days, 0
//                             none)
//   challenge practice        after a failure: trading is open again
//   challenge off             the run is no challenge any more
//   print challenge           "challenge <active|passed|failed>
//                             <daily|max|days|-> daily_room <money>
//                             max_room <money> progress <per cent> days <n>"
//   drill on|off              the prediction drill (a blind run of its own)
//   predict up|down P         answers the drill's question, P per cent sure
//                             (50..100)
//   print drill               "drill <on|off> horizon <N> question <time|->
//                             answered <n> resolved <m> skipped <k> brier
//                             <x|->", then "bin <50-60|..|90-100> <count>
//                             <mean confidence %> <hit rate %>" a bin with
//                             answers (the time as 2005-01-03T09:00, its date
//                             masked in a blind run)
//   end                       the run ends into the record (with --db) and
//                             a new one starts on the same pair
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
bool RunSkillCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                     std::ostream& out, std::string* error);
