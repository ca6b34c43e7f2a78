#pragma once

// The program's version, as the caption, the about box and the version
// check name it ("V6.0").
constexpr int kProgramVersion = 6;
