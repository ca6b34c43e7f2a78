/*
 * Turns typed words into numbers and colours; both return false and leave the output untouched
 * when the text is malformed.
 */
#include "cli/SessionArgs.h"

#include <cstdlib>

// strtol must consume the whole text; any trailing character fails. Example: "12x" stops at x, so
// *end is nonzero and the result is false.
bool ParseRange(const std::string& text, int lo, int hi, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (*end || v < lo || v > hi) return false;
    *value = static_cast<int>(v);
    return true;
}

// Example: "10,20,30" splits at the first two commas, and the third part runs to the end.
// "1,2,3,4" fails because its third part "3,4" is not a whole number.
bool ParseColor(const std::string& text, Color* color) {
    int rgb[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseRange(text.substr(start, comma - start), 0, 255, &rgb[i]))
            return false;
        start = comma + 1;
    }
    *color = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}
