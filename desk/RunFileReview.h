#pragma once

// The lines a saved run keeps for the review of its trades since version
// 12: the orders' tickets and the next one, their best and worst prices
// (the excursions), the equity after each move, and the trainee's notes and
// tags. Readers bound every number and every text as they read it; the run
// check bounds the prices and the money.
#include <vector>

#include "desk/RunFileLines.h"
#include "desk/RunState.h"

namespace run_file {

// Whether a run needs them: a ticket given, an equity point, a note.
bool HasReviewLines(const CRunState& run);
void PutReview(Writer& w, const CRunState& run);
// `closed`: the closed orders as read so far (the run's list is filled
// after).
bool GetReview(Reader& r, CRunState* run, std::vector<OrderRecord>* closed);
// Tickets for the orders of a file written before they were given: by open
// time, a part closed on its own sharing the ticket of the order it came
// from (same pair, direction, open time and price); the next one after them.
void GiveTickets(AccountState* account, std::vector<OrderRecord>* closed);

}  // namespace run_file
