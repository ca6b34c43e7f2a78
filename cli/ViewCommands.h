#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's commands for what the active chart shows, which move
// neither the replay nor the orders:
//   zoom in|out               the next zoom step
//   zoom N                    N bars shown, 10 to 2000
//   scroll N                  N bars on (negative: back), kept between the
//                             history's first bar and the newest
//   scroll end                back to the newest bar
//   print view                "view <first shown bar> <last shown bar> <bars
//                             shown> <scrolled 0|1>", bars numbered as
//                             print bars numbers them (-1 for none)
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
bool RunViewCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                    std::ostream& out, std::string* error);
