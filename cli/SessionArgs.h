#pragma once

#include <string>

#include "platform/Canvas.h"

// Values typed into the session's dialog commands.

// A whole decimal number from lo to hi.
bool ParseRange(const std::string& text, int lo, int hi, int* value);
// "R,G,B", each from 0 to 255.
bool ParseColor(const std::string& text, Color* color);
