#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's commands for the review of a run's trades:
//   note N TEXT               closed trade N (as `print journal` numbers
//                             them) gets TEXT (the rest of the line) as its
//                             note
//   note open ROW TEXT        the same for open order ROW (from 0)
//   tag N NAME                closed trade N gets tag NAME (the rest of the
//                             line); a tag it has is kept once
//   tag open ROW NAME         the same for open order ROW
//   print notes               "<N> <tags joined by ;|-> <note|->" a closed
//                             trade with a note or tags
//   print analytics           "<name> <value>" a metric, "-" where undefined
//   print breakdown hour|weekday|pair|tag|direction
//                             "<key> <trades> <net profit> <mean R|->" a group
//   report FILE.html          the run's report as one HTML file
// Returns false when `args` is none of them; otherwise runs it and sets
// `error` when it is malformed.
bool RunReviewCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                      const std::string& line, std::ostream& out, std::string* error);
