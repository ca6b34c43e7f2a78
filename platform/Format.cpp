/*
 * Builds printf-style text into std::string: first into a 256-byte stack buffer, then into one of
 * exactly the needed size when the text is longer. WithCrLf turns plain line breaks into CR LF.
 */
#include "platform/Format.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    // The first vsnprintf uses up args, so a second pass needs its own copy. A 300-character
    // result gives n = 300 and a 301-byte buffer.
    va_copy(copy, args);
    char small[256];
    int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    std::string out;
    if (n < 0) {
        out.clear();
    } else if (static_cast<size_t>(n) < sizeof small) {
        out.assign(small, static_cast<size_t>(n));
    } else {
        std::vector<char> big(static_cast<size_t>(n) + 1);
        std::vsnprintf(big.data(), big.size(), format, copy);
        out.assign(big.data(), static_cast<size_t>(n));
    }
    va_end(copy);
    return out;
}

std::string FormatStatDouble(double value) { return FormatString("%.*g", 15, value); }

std::string WithCrLf(const std::string& text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (char c : text) {
        // An LF already after a CR is left alone: "a\nb" becomes "a\r\nb", and "a\r\nb" stays as
        // it is.
        if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
        out += c;
    }
    return out;
}
