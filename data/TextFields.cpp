/*
 * Parses the fields of delimited text lines of bars. It picks a separator, splits and trims a line
 * into fields, maps a header row's names to column indexes, and turns date, time and number fields
 * into seconds since 1970 and doubles. The date and time readers share a position `p` that each
 * one advances past what it accepted, so ParseMoment can chain ParseDate and ParseTime on one
 * field or on two. ToTime and DayStart check calendar ranges and return -1 for anything that is
 * not a positive 32-bit time.
 */
#include "data/TextFields.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "data/BarTime.h"

namespace textfields {

bool IsLeap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}
// `m` must be 1 to 12 because it indexes the table directly; DayStart checks this before calling.
unsigned DaysIn(int y, unsigned m) {
    static constexpr unsigned kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads `n` digits at `p`.
bool Digits(std::string_view s, std::size_t& p, std::size_t n, int& v) {
    if (p + n > s.size()) return false;
    v = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!IsDigit(s[p + i])) return false;
        v = v * 10 + (s[p + i] - '0');
    }
    p += n;
    return true;
}

// Counts digits from `p` without moving it; the date and time readers choose a layout by this
// count.
std::size_t DigitRun(std::string_view s, std::size_t p) {
    std::size_t n = 0;
    while (p + n < s.size() && IsDigit(s[p + n])) ++n;
    return n;
}

// A date at the start of `s`: YYYY.MM.DD, YYYY-MM-DD, YYYY/MM/DD, YYYYMMDD or
// DD.MM.YYYY (also with - or /). `p` is left after it.
bool ParseDate(std::string_view s, std::size_t& p, int& y, int& m, int& d) {
    // The length of the first digit run picks the layout: 8 is YYYYMMDD, 4 a leading year, 1 or 2
    // a leading day. For "5/3/2024" the run is 1, so d = 5, the separator is '/', m = 3, and the
    // final run of 4 gives y = 2024.
    const std::size_t run = DigitRun(s, p);
    if (run == 8) {
        return Digits(s, p, 4, y) && Digits(s, p, 2, m) && Digits(s, p, 2, d);
    }
    auto isSep = [](char c) { return c == '.' || c == '-' || c == '/'; };
    if (run == 4) {
        if (!Digits(s, p, 4, y) || p >= s.size() || !isSep(s[p])) return false;
        // The second separator must equal the first, so "2024.03-05" is refused.
        const char sep = s[p++];
        std::size_t r = DigitRun(s, p);
        if (r < 1 || r > 2 || !Digits(s, p, r, m) || p >= s.size() || s[p] != sep) return false;
        ++p;
        r = DigitRun(s, p);
        // Whatever follows the day, such as " 10:00", is left at `p` for the caller; month and day
        // ranges are checked later by DayStart.
        return r >= 1 && r <= 2 && Digits(s, p, r, d);
    }
    if (run == 1 || run == 2) {
        if (!Digits(s, p, run, d) || p >= s.size() || !isSep(s[p])) return false;
        const char sep = s[p++];
        std::size_t r = DigitRun(s, p);
        if (r < 1 || r > 2 || !Digits(s, p, r, m) || p >= s.size() || s[p] != sep) return false;
        ++p;
        return DigitRun(s, p) == 4 && Digits(s, p, 4, y);
    }
    return false;
}

// A time of day at `p`: HH:MM, HH:MM:SS (fractions of a second ignored),
// HHMM or HHMMSS; the rest of `s` must be empty.
bool ParseTime(std::string_view s, std::size_t& p, int& h, int& mi, int& se) {
    se = 0;
    const std::size_t run = DigitRun(s, p);
    // A bare run of 4 or 6 digits is HHMM or HHMMSS; "0930" gives h = 9, mi = 30.
    if (run == 4 || run == 6) {
        if (!Digits(s, p, 2, h) || !Digits(s, p, 2, mi)) return false;
        if (run == 6 && !Digits(s, p, 2, se)) return false;
    } else if (run == 1 || run == 2) {
        if (!Digits(s, p, run, h) || p >= s.size() || s[p] != ':') return false;
        ++p;
        // Minutes and seconds need exactly two digits while the hour may have one, so
        // "9:30:15.250" reads as 9, 30 and 15, with the fraction skipped.
        if (!Digits(s, p, 2, mi)) return false;
        if (p < s.size() && s[p] == ':') {
            ++p;
            if (!Digits(s, p, 2, se)) return false;
            if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
                ++p;
                p += DigitRun(s, p);
            }
        }
    } else {
        return false;
    }
    // Anything left after the time, even a space, makes the whole parse fail.
    return p == s.size();
}

std::int64_t DayStart(int y, int m, int d) {
    if (m < 1 || m > 12 || d < 1 || d > static_cast<int>(DaysIn(y, static_cast<unsigned>(m))))
        return -1;
    // A date before 1970 gives a negative value here, which ToTime treats as a refusal.
    return ::DaysFromCivil(y, m, d) * 86400;
}

std::int64_t ToTime(int y, int m, int d, int h, int mi, int se) {
    const std::int64_t day = DayStart(y, m, d);
    if (day < 0 || h > 23 || mi > 59 || se > 59) return -1;
    const std::int64_t t = day + h * 3600 + mi * 60 + se;
    // Only results from 1 to 2^31 - 1 are kept, so the moment fits a signed 32-bit time; every
    // other value becomes -1.
    return t > 0 && t <= 2147483647 ? t : -1;
}

// Every power up to 10^22 is exactly representable in a double, so dividing by one adds only the
// rounding of the quotient.
const double kPow10[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal number. Plain decimals of up to 15 digits are read as an exact
// integer divided by an exact power of ten, which rounds correctly; anything
// else goes to the library's reader. `decimalComma` lets ',' stand for '.'.
bool ParseNumber(std::string_view s, double& v, bool decimalComma) {
    const char* p = s.data();
    const char* const e = p + s.size();
    bool neg = false;
    if (p < e && (*p == '-' || *p == '+')) neg = *p++ == '-';
    std::uint64_t mant = 0;
    const char* const intStart = p;
    while (p < e && static_cast<unsigned>(*p - '0') < 10)
        mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
    // `digits` counts integer and fraction digits together. For "1.2345", mant = 12345, frac = 4
    // and digits = 5, so v = 12345 / 1e4.
    std::ptrdiff_t digits = p - intStart, frac = 0;
    if (p < e && (*p == '.' || (decimalComma && *p == ','))) {
        const char* const fracStart = ++p;
        while (p < e && static_cast<unsigned>(*p - '0') < 10)
            mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
        frac = p - fracStart;
        digits += frac;
    }
    // Up to 15 digits the mantissa is exact, and so is its quotient's rounding.
    if (p == e && digits > 0 && digits <= kExactDigits) {
        v = static_cast<double>(mant) / kPow10[frac];
        if (neg) v = -v;
        return true;
    }
    std::string copy(s);
    if (decimalComma)
        for (char& c : copy)
            if (c == ',') c = '.';
    const char* b = copy.data();
    // std::from_chars does not accept a leading '+', so it is stepped over; success requires that
    // the whole copy is consumed.
    if (*b == '+') ++b;
    auto [end, ec] = std::from_chars(b, copy.data() + copy.size(), v);
    return ec == std::errc() && end == copy.data() + copy.size();
}

std::string_view Trim(std::string_view s) {
    // Removes blanks and both kinds of quote from both ends, plus a trailing CR from CRLF lines;
    // tabs are kept.
    while (!s.empty() && (s.front() == ' ' || s.front() == '"' || s.front() == '\''))
        s.remove_prefix(1);
    while (!s.empty() &&
           (s.back() == ' ' || s.back() == '"' || s.back() == '\'' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

int Columns::Needed() const {
    // The field count a line needs to reach every price and date column. With close at index 5 and
    // the others lower, it is 6; an absent time column (-1) does not raise it.
    return std::max({date, time, open, high, low, close}) + 1;
}

std::string Lower(std::string_view s) {
    // Angle brackets, spaces and underscores are dropped while lowering, so "<TICKVOL>" becomes
    // "tickvol" and "Open Bid" becomes "openbid".
    std::string out;
    for (char c : s)
        if (c != '<' && c != '>' && c != ' ' && c != '_')
            out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The columns a header row names; false when it lacks a date or a price.
bool ColumnsFromHeader(const std::vector<std::string_view>& f, Columns& c) {
    // Indexes already set in `c` survive unless a name overrides them, so the result assumes `c`
    // starts with every index at -1.
    for (int i = 0; i < static_cast<int>(f.size()); ++i) {
        const std::string n = Lower(f[i]);
        if (n == "date" || n == "day") {
            // The first "date" or "day" column wins, but a later combined date-time name still
            // replaces it.
            if (c.date < 0) c.date = i;
        } else if (n == "time") {
            // A later time, price, ask close or spread name replaces an earlier one, whereas
            // volume keeps its first match.
            c.time = i;
        } else if (n == "datetime" || n == "timestamp" || n == "gmttime" || n == "localtime" ||
                   n == "time(utc)" || n == "date/time") {
            c.date = i;
        } else if (n == "open" || n == "o" || n == "bidopen" || n == "openbid") {
            c.open = i;
        } else if (n == "high" || n == "h" || n == "bidhigh" || n == "highbid") {
            c.high = i;
        } else if (n == "low" || n == "l" || n == "bidlow" || n == "lowbid") {
            c.low = i;
        } else if (n == "close" || n == "c" || n == "bidclose" || n == "closebid") {
            c.close = i;
        } else if (n == "askclose" || n == "closeask") {
            c.askClose = i;
        } else if (n == "spread") {
            c.spread = i;
        } else if (c.volume < 0 && (n == "volume" || n == "vol" || n == "tickvol" ||
                                    n == "tickvolume" || n == "v")) {
            c.volume = i;
        }
    }
    // Time, volume, spread and ask close are optional; a time of -1 means the date field must also
    // carry the time.
    return c.date >= 0 && c.open >= 0 && c.high >= 0 && c.low >= 0 && c.close >= 0;
}

char ChooseSeparator(std::string_view line) {
    std::size_t tabs = 0, semis = 0, commas = 0;
    for (char c : line) {
        tabs += c == '\t';
        semis += c == ';';
        commas += c == ',';
    }
    // Ties favour tab, then semicolon: "a;b,c;d,e" has two semicolons and two commas and gives
    // ';'.
    if (tabs > 0 && tabs >= semis && tabs >= commas) return '\t';
    if (semis > 0 && semis >= commas) return ';';
    if (commas > 0) return ',';
    return '\0';
}

void Split(std::string_view line, char sep, std::vector<std::string_view>& out) {
    // Consecutive separators give empty fields, and a line with no separator gives one field. The
    // views point into `line`, so `line` must outlive `out`.
    out.clear();
    const char* b = line.data();
    const char* const e = b + line.size();
    for (const char* p = b;; ++p) {
        if (p == e || *p == sep) {
            out.push_back(Trim(std::string_view(b, static_cast<std::size_t>(p - b))));
            if (p == e) return;
            b = p + 1;
        }
    }
}

// A date, optionally followed by a time after a space or a 'T'.
bool ParseMoment(std::string_view dateField, std::string_view timeField, bool separateTime,
                 std::int64_t& t) {
    int y, m, d, h = 0, mi = 0, se = 0;
    std::size_t p = 0;
    if (!ParseDate(dateField, p, y, m, d)) return false;
    if (separateTime) {
        // With a separate time column, the date field must end right after the date.
        if (p != dateField.size()) return false;
        std::size_t q = 0;
        if (!ParseTime(timeField, q, h, mi, se)) return false;
    } else if (p < dateField.size()) {
        if (dateField[p] != ' ' && dateField[p] != 'T') return false;
        while (p < dateField.size() && (dateField[p] == ' ' || dateField[p] == 'T')) ++p;
        if (!ParseTime(dateField, p, h, mi, se)) return false;
    }
    t = ToTime(y, m, d, h, mi, se);
    return t >= 0;
}

int DecimalsOf(std::string_view s, bool decimalComma) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '.' || (decimalComma && s[i] == ',')) {
            int n = 0;
            while (i + 1 + n < s.size() && IsDigit(s[i + 1 + n])) ++n;
            return n;
        }
    }
    return 0;
}

double SpreadOfPrices(double ask, double bid, int decimals) {
    const double unit = kPow10[std::clamp(decimals, 0, 22)];
    // Rounds the difference to whole units of the last place: ask 1.10025 and bid 1.10010 with 5
    // decimals give 15 units, returned as 0.00015.
    return static_cast<double>(std::llround((ask - bid) * unit)) / unit;
}

// Whether a date field of a line without a header also holds the time.
bool HoldsTime(std::string_view f) {
    std::size_t p = 0;
    int y, m, d;
    // True when anything follows the date: "2024.03.05 10:00" gives true, "2024.03.05" alone gives
    // false.
    return ParseDate(f, p, y, m, d) && p < f.size();
}

}  // namespace textfields
