/*
 * Reads the values of arguments and session commands with the C library's strto* functions; each
 * parser refuses empty text and any trailing character, and writes its output only on success.
 */
#include "cli/Arguments.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "platform/Format.h"

bool ParseRange(const std::string& text, int lo, int hi, int* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    // errno is cleared first because strtoll only sets it, on overflow; a value past long long
    // fails on errno, and one past int fails on lo and hi.
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseUnsigned(const std::string& text, std::uint64_t* value) {
    // strtoull would take "-1" and wrap it to a huge value, so text starting with a minus is
    // refused beforehand.
    if (text.empty() || text[0] == '-') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno || *end) return false;
    *value = v;
    return true;
}

bool ParseNonNegative(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end || !std::isfinite(v) || v < 0.0) return false;
    *value = v;
    return true;
}

bool ParseColor(const std::string& text, Color* color) {
    int rgb[3];
    std::size_t start = 0;
    for (int i = 0; i < 3; ++i) {
        // The last part runs to the end of the text, so "1,2,3,4" fails: its third part "3,4" has
        // a trailing comma.
        const std::size_t comma = i < 2 ? text.find(',', start) : text.size();
        if (comma == std::string::npos ||
            !ParseRange(text.substr(start, comma - start), 0, 255, &rgb[i]))
            return false;
        start = comma + 1;
    }
    *color = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

std::string ExactNumber(double v) {
    return FormatString("%.17g", v);
}
