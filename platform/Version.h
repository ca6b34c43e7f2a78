#pragma once

#include <string>

// The program's version, as the caption, the about box and the version
// check name it ("V6.0").
constexpr int kProgramVersion = 6;

// The version as `--version` prints it ("6.0").
inline std::string ProgramVersionText() {
    return std::to_string(kProgramVersion) + ".0";
}
