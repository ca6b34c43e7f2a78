#pragma once

// The lines a saved run keeps of the prediction drill: its switch, seed,
// draws, horizon, gap and skipped questions, the question waiting and every
// answer given. Readers bound every number as they read it and refuse what
// the drill never holds.
#include "desk/Drill.h"
#include "desk/RunFileLines.h"

namespace run_file {

// Whether a run needs them: the drill was ever started.
bool HasDrillLines(const DrillState& drill);
void PutDrill(Writer& w, const DrillState& drill);
// `drill` is set only when every line reads.
bool GetDrill(Reader& r, DrillState* drill);

}  // namespace run_file
