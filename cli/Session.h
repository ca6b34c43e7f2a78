#pragma once

#include <iosfwd>
#include <string>

#include "platform/ImageWriter.h"

// A scripted session: reads commands from `in`, one a line, drives the same
// window logic as the trainer's window and writes results to `out`. It is a
// world of its own: it reads no setting the window saved (risk, commission,
// spread, day start, zones, layout start from their defaults) and writes
// none, unless `settingsPath` names a settings file to use instead. Its
// ended runs go into the record of runs only when `recordPath` names one.
int RunSession(const std::string& historyFolder, std::istream& in, std::ostream& out,
               const ImageWriterFn& writer, const std::string& settingsPath = "",
               const std::string& recordPath = "");
