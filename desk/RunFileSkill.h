#pragma once

// The lines a saved run keeps since version 13: its name in the record of
// runs, a funded-account challenge's rules and where it stands, and the
// prediction drill (desk/RunFileDrill.h). The reader bounds every number.
#include "desk/RunFileLines.h"
#include "desk/RunState.h"

namespace run_file {

// Whether a run needs them: a name, a challenge set, or orders a breach
// closed.
bool HasSkillLines(const CRunState& run);
void PutSkill(Writer& w, const CRunState& run);
bool GetSkill(Reader& r, CRunState* run);
// A run's name: 1 to 32 of "0-9a-f".
bool IsRunId(const std::string& id);

}  // namespace run_file
