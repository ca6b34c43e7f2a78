#pragma once

#include <string>
#include <vector>

#include "desk/RunState.h"

// The version of the file EncodeRun writes.
constexpr int kRunFileVersion = 2;

// The run as a text file: a version line, one line per item, and a last line
// with a checksum of everything above it, so that a damaged or cut file is
// told from a whole one. Doubles keep every bit.
std::string EncodeRun(const CRunState& run);

// The closing line EncodeRun puts after `body`: "end <checksum>\n".
std::string RunChecksumLine(const std::string& body);

enum class RunFileError { kNone, kNotARun, kNewer, kDamaged };
// Reads what EncodeRun wrote. On failure nothing useful is in *run; *version
// holds the version a newer file gave.
RunFileError DecodeRun(const std::string& bytes, CRunState* run, int* version);
