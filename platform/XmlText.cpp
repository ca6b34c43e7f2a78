/*
 * Escapes text for XML in a single pass: the five special characters become entities, forbidden
 * control bytes are dropped, and every other byte is checked as the start of a UTF-8 sequence. A
 * valid sequence is copied whole, while an invalid lead byte is replaced on its own and scanning
 * resumes at the very next byte.
 */
#include "platform/XmlText.h"

namespace {

// The length of the UTF-8 sequence at `i`, or 0 when it is not a valid one.
size_t SequenceLength(std::string_view s, size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    size_t n = 0;
    // Lead bytes 0xC0, 0xC1 and those above 0xF4 are refused outright, since they can only begin
    // overlong or out-of-range sequences.
    if (c < 0x80)
        return 1;
    else if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    else
        return 0;
    if (i + n > s.size()) return 0;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 0;
    // s[i + 1] exists here because n is at least 2 and the length check passed.
    const auto c1 = static_cast<unsigned char>(s[i + 1]);
    if (c == 0xE0 && c1 < 0xA0) return 0;   // overlong
    if (c == 0xED && c1 >= 0xA0) return 0;  // surrogates
    if (c == 0xF0 && c1 < 0x90) return 0;   // overlong
    if (c == 0xF4 && c1 >= 0x90) return 0;  // above U+10FFFF
    // U+FFFE and U+FFFF are not characters XML allows.
    if (c == 0xEF && c1 == 0xBF && static_cast<unsigned char>(s[i + 2]) >= 0xBE) return 0;
    return n;
}

}  // namespace

std::string XmlEscaped(std::string_view text) {
    std::string out;
    // The spare eighth leaves room for a few entities before the string has to grow.
    out.reserve(text.size() + text.size() / 8);
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        switch (c) {
            case '&':
                out += "&amp;";
                ++i;
                continue;
            case '<':
                out += "&lt;";
                ++i;
                continue;
            case '>':
                out += "&gt;";
                ++i;
                continue;
            case '"':
                out += "&quot;";
                ++i;
                continue;
            case '\'':
                out += "&#39;";
                ++i;
                continue;
            default:
                break;
        }
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\n' && c != '\r') {
            ++i;
            continue;
        }
        const size_t n = SequenceLength(text, i);
        // A truncated "E4 B8" at the end gives two replacement characters: E4 fails the length
        // check, and B8 is not a lead byte.
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            ++i;
            continue;
        }
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}
