// The one-pass reading of text bars: the numbers, dates and times of a line
// read straight from its bytes, for the layouts most exports share.
#include <algorithm>
#include <cstring>
#include <limits>

#include "data/BarRecord.h"
#include "data/Endian.h"
#include "data/TextBars.h"
#include "platform/Format.h"

using namespace textfields;

namespace {

// Two doubles divided with one instruction.
using Pair = double __attribute__((vector_size(16)));

[[gnu::always_inline]] inline bool Digit(char c) {
    return static_cast<unsigned>(c - '0') < 10;
}
[[gnu::always_inline]] inline int Two(const char* p) {
    return (p[0] - '0') * 10 + (p[1] - '0');
}

// The digits leading the 8 bytes at `p` (0 to 8), and their value.
[[gnu::always_inline]] inline int LeadingDigits(const char* p, std::uint64_t& value) {
    const std::uint64_t v = le::Load<std::uint64_t>(reinterpret_cast<const unsigned char*>(p));
    // A digit byte has 3 in its high nibble, before and after adding 6.
    // Carries and borrows only run from a byte that is no digit into the
    // bytes after it, which are not counted.
    const std::uint64_t nibbles =
        (v & 0xF0F0F0F0F0F0F0F0) | (((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) >> 4);
    const std::uint64_t other = nibbles ^ 0x3333333333333333;
    const int n = other ? __builtin_ctzll(other) / 8 : 8;
    if (n == 0) return 0;
    // The digits moved to the top, zeros in front, then summed in pairs,
    // fours and eights.
    std::uint64_t d = (v - 0x3030303030303030) << (8 * (8 - n));
    d = d * 10 + (d >> 8);
    d = (((d & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((d >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
        32;
    value = d & 0xFFFFFFFF;
    return n;
}

constexpr std::uint64_t kTens[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// A run of digits at `p`, added to `mant`; how many.
[[gnu::always_inline]] inline std::ptrdiff_t DigitRun(const char*& p, const char* e,
                                                      std::uint64_t& mant) {
    const char* const start = p;
    while (e - p >= 8) {
        std::uint64_t chunk;
        const int n = LeadingDigits(p, chunk);
        if (n == 0) return p - start;
        mant = mant * kTens[n] + chunk;
        p += n;
        if (n < 8) return p - start;
    }
    while (p < e && Digit(*p)) mant = mant * 10 + static_cast<unsigned>(*p++ - '0');
    return p - start;
}

// A plain decimal: digits with '.' (or `comma`, when that is a decimal
// point too) among them, as its signed digits `mant` over 10^`frac`: the
// quotient, taken later, is what the general reader gives.
[[gnu::always_inline]] inline bool QuickNumber(const char*& p, const char* e, char comma,
                                               double& mant, int& frac) {
    const bool neg = p < e && *p == '-';
    if (neg) ++p;
    // The integer part is short in prices and volumes: byte by byte.
    std::uint64_t digitsValue = 0;
    const char* const start = p;
    while (p < e && Digit(*p)) digitsValue = digitsValue * 10 + static_cast<unsigned>(*p++ - '0');
    std::ptrdiff_t digits = p - start;
    frac = 0;
    if (p < e && (*p == '.' || *p == comma)) {
        ++p;
        const std::ptrdiff_t f = DigitRun(p, e, digitsValue);
        digits += f;
        frac = static_cast<int>(f);
    }
    if (digits <= 0 || digits > kExactDigits) return false;
    mant = static_cast<double>(static_cast<std::int64_t>(digitsValue));  // exact below 2^53
    if (neg) mant = -mant;
    return true;
}

// YYYY.MM.DD, YYYY-MM-DD, YYYY/MM/DD or YYYYMMDD.
[[gnu::always_inline]] inline bool QuickDate(const char*& p, const char* e, int& y, int& m,
                                             int& d) {
    if (e - p < 8 || !Digit(p[0]) || !Digit(p[1]) || !Digit(p[2]) || !Digit(p[3])) return false;
    y = Two(p) * 100 + Two(p + 2);
    const char s = p[4];
    if (s == '.' || s == '-' || s == '/') {
        if (e - p < 10 || p[7] != s || !Digit(p[5]) || !Digit(p[6]) || !Digit(p[8]) ||
            !Digit(p[9]) || (e - p > 10 && Digit(p[10])))
            return false;
        m = Two(p + 5);
        d = Two(p + 8);
        p += 10;
        return true;
    }
    if (!Digit(p[4]) || !Digit(p[5]) || !Digit(p[6]) || !Digit(p[7]) || (e - p > 8 && Digit(p[8])))
        return false;
    m = Two(p + 4);
    d = Two(p + 6);
    p += 8;
    return true;
}

// HH:MM, HH:MM:SS, HHMM or HHMMSS.
[[gnu::always_inline]] inline bool QuickTime(const char*& p, const char* e, int& h, int& mi,
                                             int& se) {
    se = 0;
    if (e - p < 4 || !Digit(p[0]) || !Digit(p[1])) return false;
    h = Two(p);
    if (p[2] == ':') {
        if (e - p < 5 || !Digit(p[3]) || !Digit(p[4])) return false;
        mi = Two(p + 3);
        p += 5;
        if (p < e && *p == ':') {
            if (e - p < 3 || !Digit(p[1]) || !Digit(p[2])) return false;
            se = Two(p + 1);
            p += 3;
        }
        return p == e || !Digit(*p);
    }
    if (!Digit(p[2]) || !Digit(p[3])) return false;
    mi = Two(p + 2);
    p += 4;
    if (e - p >= 2 && Digit(p[0]) && Digit(p[1])) {
        se = Two(p);
        p += 2;
    }
    return p == e || !Digit(*p);
}

}  // namespace

std::int64_t CTextBars::Moment(int y, int m, int d, int h, int mi, int se) {
    const int day = y * 10000 + m * 100 + d;
    if (day != m_nDay) {
        m_nDay = day;
        m_nDayStart = DayStart(y, m, d);
    }
    if (m_nDayStart < 0 || h > 23 || mi > 59 || se > 59) return -1;
    const std::int64_t t = Utc(m_nDayStart + h * 3600 + mi * 60 + se);
    return t > 0 && t <= 2147483647 ? t : -1;
}

// What a one-pass reading has of a line before its end.
struct CTextBars::QuickBar {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, se = 0;
    // The four prices as digits over powers of ten: open, high, low, close.
    double mant[4], scale[4];
    double volume = 0;
    int volumeFrac = 0;
    // The most decimals of the prices, and those of the close.
    int decimals = 0, closeDecimals = 0;
    // The spread column (`spreadFrac` -1: empty or missing), the ask's close
    // (`askFrac` -1: missing), as digits over powers of ten.
    double spread = 0, ask = 0;
    int spreadFrac = -1, askFrac = -1;
};

[[gnu::always_inline]] inline const char* CTextBars::EndLine(const char* p, const char* e,
                                                             QuickBar& bar) {
    // The line ends here: "\n", "\r\n" or the end of the text.
    if (p < e && *p == '\r') ++p;
    if (p < e && *p != '\n') return nullptr;
    const std::int64_t t = Moment(bar.y, bar.mo, bar.d, bar.h, bar.mi, bar.se);
    // A minute like the one before goes the general way, which skips or names it.
    if (t < 0 || t == m_nLastTime) return nullptr;
    // Two divisions at a time: the same quotients, in half the time.
    const Pair openHigh = Pair{bar.mant[0], bar.mant[1]} / Pair{bar.scale[0], bar.scale[1]};
    const Pair lowClose = Pair{bar.mant[2], bar.mant[3]} / Pair{bar.scale[2], bar.scale[3]};
    if (bar.volumeFrac) bar.volume /= kPow10[bar.volumeFrac];
    if (!PriceInRange(openHigh[0]) || !PriceInRange(openHigh[1]) || !PriceInRange(lowClose[0]) ||
        !PriceInRange(lowClose[1]) || !VolumeInRange(bar.volume))
        return nullptr;
    double spread = 0;
    if (HasSpreads()) {
        spread = std::numeric_limits<double>::quiet_NaN();
        if (m_cols.askClose >= 0) {
            if (bar.askFrac >= 0) {
                const double ask = bar.ask / kPow10[bar.askFrac];
                if (PriceInRange(ask))
                    spread =
                        SpreadOfPrices(ask, lowClose[1], std::max(bar.askFrac, bar.closeDecimals));
            }
        } else {
            m_nDecimals = std::max(m_nDecimals, bar.decimals);
            if (bar.spreadFrac >= 0) spread = bar.spread / kPow10[bar.spreadFrac];
        }
    }
    Append(static_cast<std::int32_t>(t), openHigh[0], lowClose[0], openHigh[1], lowClose[1],
           bar.volume, spread);
    return p < e ? p + 1 : e;
}

const char* CTextBars::QuickLine(const char* p, const char* e) {
    const char sep = m_sep;
    const char comma = m_bDecimalComma ? ',' : '.';
    QuickBar bar;
    for (int col = 0;; ++col) {
        switch (m_role[col]) {
            case kSkip:
                for (; p < e && *p != sep && *p != '\n' && *p != '\r'; ++p)
                    if (*p == '\0') return nullptr;
                break;
            case kDate:
                if (!QuickDate(p, e, bar.y, bar.mo, bar.d)) return nullptr;
                break;
            case kDateTime:
                if (!QuickDate(p, e, bar.y, bar.mo, bar.d)) return nullptr;
                if (p < e && (*p == ' ' || *p == 'T')) {
                    ++p;
                    if (!QuickTime(p, e, bar.h, bar.mi, bar.se)) return nullptr;
                }
                break;
            case kTime:
                if (!QuickTime(p, e, bar.h, bar.mi, bar.se)) return nullptr;
                break;
            case kVolume:
                if (p < e && *p != sep && *p != '\n' && *p != '\r' &&
                    !QuickNumber(p, e, comma, bar.volume, bar.volumeFrac))
                    return nullptr;
                break;
            case kSpread:
                if (p < e && *p != sep && *p != '\n' && *p != '\r' &&
                    !QuickNumber(p, e, comma, bar.spread, bar.spreadFrac))
                    return nullptr;
                break;
            case kAskClose:
                if (!QuickNumber(p, e, comma, bar.ask, bar.askFrac)) return nullptr;
                break;
            default: {  // a price
                const int k = m_role[col] - kOpen;
                int frac;
                if (!QuickNumber(p, e, comma, bar.mant[k], frac)) return nullptr;
                bar.scale[k] = kPow10[frac];
                bar.decimals = std::max(bar.decimals, frac);
                if (k == 3) bar.closeDecimals = frac;
                break;
            }
        }
        if (p < e && *p == sep) {
            if (col < m_nLast) {
                if (col + 2 > m_nColumns) return nullptr;
                ++p;
                continue;
            }
            p = RestOfLine(p, e, col + 1);  // columns no bar needs
            if (!p) return nullptr;
        } else if (col + 1 < m_nNeeded) {
            return nullptr;
        }
        break;
    }
    return EndLine(p, e, bar);
}

// The layout of most exports (date, time, open, high, low, close, volume) in
// one straight pass, without the column loop; what it does not take goes on
// to the general reading, as with QuickLine.
const char* CTextBars::QuickLineFixed(const char* p, const char* e) {
    const char sep = m_sep;
    const char comma = m_bDecimalComma ? ',' : '.';
    QuickBar bar;
    if (!QuickDate(p, e, bar.y, bar.mo, bar.d) || p >= e || *p++ != sep) return nullptr;
    if (!QuickTime(p, e, bar.h, bar.mi, bar.se) || p >= e || *p++ != sep) return nullptr;
    for (int k = 0; k < 4; ++k) {
        int frac;
        if (!QuickNumber(p, e, comma, bar.mant[k], frac)) return nullptr;
        bar.scale[k] = kPow10[frac];
        if (k < 3 && (p >= e || *p++ != sep)) return nullptr;
    }
    // The volume, when a separator follows the close.
    if (p < e && *p == sep) {
        ++p;
        if (p < e && *p != sep && *p != '\n' && *p != '\r' &&
            !QuickNumber(p, e, comma, bar.volume, bar.volumeFrac))
            return nullptr;
        if (p < e && *p == sep && !(p = RestOfLine(p, e, 7)))
            return nullptr;  // columns no bar needs
    }
    return EndLine(p, e, bar);
}
