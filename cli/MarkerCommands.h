#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's trade-marker commands:
//   markers on|off   the trades' arrows and lines shown or hidden
//   print markers    one line a marker of the active chart's shown bars,
//                    oldest first: marker <bar> <price>
//                    open|close|fill|stop|target|trail|partial BUY|SELL
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
bool RunMarkerCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                      std::ostream& out, std::string* error);
