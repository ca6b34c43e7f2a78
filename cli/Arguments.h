#pragma once

#include <cstdint>
#include <string>

#include "platform/Canvas.h"

// The values tarvello-cli reads from its arguments and from the commands of
// a session, read one way throughout, and the way it writes numbers back.

// A whole decimal number from lo to hi: digits after an optional '-',
// nothing else.
bool ParseRange(const std::string& text, int lo, int hi, int* value);
// A whole decimal number of 0 or more, up to 2^64 - 1.
bool ParseUnsigned(const std::string& text, std::uint64_t* value);
// A finite decimal number of 0 or more (a price, 0 for none).
bool ParseNonNegative(const std::string& text, double* value);
// "R,G,B", each from 0 to 255.
bool ParseColor(const std::string& text, Color* color);

// A double with every digit it has ("%.17g").
std::string ExactNumber(double v);
