#pragma once

// The lines of a saved run's file: words separated by blanks, texts with
// bytes outside the printable range escaped, numbers that read back to the
// same bits.
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Format.h"

namespace run_file {

// Bytes outside the printable range, and "%", as "%XX"; the empty text as a
// lone "%".
inline std::string Escape(const std::string& text) {
    if (text.empty()) return "%";
    std::string out;
    for (unsigned char c : text) {
        if (c <= 0x20 || c >= 0x7f || c == '%')
            out += FormatString("%%%02X", c);
        else
            out += static_cast<char>(c);
    }
    return out;
}

inline bool Unescape(const std::string& text, std::string* out) {
    out->clear();
    if (text == "%") return true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            *out += text[i];
            continue;
        }
        if (i + 2 >= text.size()) return false;
        char* end = nullptr;
        const std::string hex = text.substr(i + 1, 2);
        const long v = std::strtol(hex.c_str(), &end, 16);
        if (*end) return false;
        *out += static_cast<char>(v);
        i += 2;
    }
    return true;
}

class Writer {
public:
    Writer& Word(const std::string& w) {
        m_line += (m_line.empty() ? "" : " ") + w;
        return *this;
    }
    Writer& Int(long long v) { return Word(FormatString("%lld", v)); }
    Writer& Num(double v) { return Word(FormatString("%.17g", v)); }
    Writer& Text(const std::string& t) { return Word(Escape(t)); }
    void End() {
        m_out += m_line + "\n";
        m_line.clear();
    }
    const std::string& Out() const { return m_out; }

private:
    std::string m_out;
    std::string m_line;
};

// A number that reads as one but lies outside what its place allows: the
// line, the line's first word, the number's place after it (from 1), the
// word and the bounds.
struct RangeFault {
    int nLine = 0;
    std::string strKey;
    std::size_t nPlace = 0;
    std::string strValue;
    long long nLow = 0;
    long long nHigh = 0;
};

class Reader {
public:
    explicit Reader(const std::string& body) : m_in(body) {}
    // The next line, which must start with `key`.
    bool Line(const char* key) {
        std::string line;
        if (!std::getline(m_in, line)) return false;
        ++m_line;
        m_words.clear();
        m_next = 0;
        std::istringstream words(line);
        for (std::string w; words >> w;) m_words.push_back(w);
        return !m_words.empty() && m_words[0] == key && (m_next = 1);
    }
    bool Int(long long* v, long long lo, long long hi) {
        if (m_next >= m_words.size()) return false;
        const std::string& w = m_words[m_next++];
        char* end = nullptr;
        errno = 0;
        const long long x = std::strtoll(w.c_str(), &end, 10);
        if (w.empty() || *end) return false;
        if (errno || x < lo || x > hi) {
            if (!m_range) m_range = RangeFault{m_line, m_words[0], m_next - 1, w, lo, hi};
            return false;
        }
        *v = x;
        return true;
    }
    template <typename T>
    bool Int(T* v, long long lo, long long hi) {
        long long x = 0;
        if (!Int(&x, lo, hi)) return false;
        *v = static_cast<T>(x);
        return true;
    }
    bool Num(double* v) {
        if (m_next >= m_words.size()) return false;
        const std::string& w = m_words[m_next++];
        char* end = nullptr;
        *v = std::strtod(w.c_str(), &end);
        return !w.empty() && !*end;
    }
    bool Text(std::string* t) { return m_next < m_words.size() && Unescape(m_words[m_next++], t); }
    // Takes the next word when it is `word` (a "-" for a value not given);
    // leaves it to the other readers otherwise.
    bool Take(const char* word) {
        if (m_next >= m_words.size() || m_words[m_next] != word) return false;
        ++m_next;
        return true;
    }
    bool Done() const { return m_next == m_words.size(); }
    // The first number read out of its bounds, if one was.
    const std::optional<RangeFault>& Range() const { return m_range; }
    bool AtEnd() {
        std::string line;
        return !std::getline(m_in, line);
    }

private:
    std::istringstream m_in;
    std::vector<std::string> m_words;
    std::size_t m_next = 0;
    int m_line = 0;
    std::optional<RangeFault> m_range;
};

}  // namespace run_file
