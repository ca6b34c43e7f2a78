/*
 * Turns text lines of one-minute bars into 44-byte records, with Lines feeding each line either to
 * the one-pass readers or to Line, the general reading that also names faults. The first line that
 * is not blank goes to Start, which fixes the separator, header and column roles. Every later line
 * is split by Fields, and its moment is converted through the zone clock. Its prices and volume
 * are checked before Append writes the record and remembers the bar for the repeat check. Bad
 * keeps the failing line and message, which Lines reports; Restart clears the counters but keeps
 * the layout.
 */
#include "data/TextBars.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "data/BarRecord.h"
#include "data/BarTime.h"
#include "data/Endian.h"
#include "platform/Format.h"
#include "platform/Translate.h"

using namespace textfields;

namespace {

// Fields calls Trim only when a field starts or ends with one of these, so plain fields are never
// copied or rescanned.
bool IsTrimmed(char c) {
    return c == ' ' || c == '"' || c == '\'';
}

}  // namespace

bool CTextBars::Line(std::string_view line, std::uint64_t number) {
    m_nLine = number;
    // The length is checked before a trailing '\r' is dropped, so the '\r' counts toward kMaxLine.
    if (line.size() > kMaxLine)
        return Bad(number, FormatString(Tr("CTextBars", "一行超过%zu个字节").c_str(), kMaxLine));
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // An empty line, or one that starts with a blank and holds only spaces and tabs, is passed
    // over and gives no bar.
    if (line.empty() || ((line[0] == ' ' || line[0] == '\t') &&
                         line.find_first_not_of(" \t") == std::string_view::npos))
        return true;
    if (std::memchr(line.data(), '\0', line.size()))
        return Bad(number, Tr("CTextBars", "含有NUL字节"));
    // The line that sets the layout is also read as a bar unless it was a header row.
    if (!Started()) {
        if (!Start(line, number)) return false;
        if (m_bHeader) return true;
    }
    const int count = Fields(line);
    if (count < m_nNeeded)
        return Bad(number, FormatString(Tr("CTextBars", "只有%d列").c_str(), count));
    // m_nColumns is the column count of the line that set the layout, so a later line may have
    // fewer columns down to m_nNeeded, but never more.
    if (count > m_nColumns)
        return Bad(number, FormatString(Tr("CTextBars", "有%d列，多于第一行的%d列").c_str(), count,
                                        m_nColumns));
    std::int64_t t;
    const bool separate = m_cols.time >= 0;
    const std::string_view date = m_field[m_cols.date];
    const std::string_view time = separate ? m_field[m_cols.time] : std::string_view();
    if (!ParseMoment(date, time, separate, t)) {
        const std::string moment =
            separate ? std::string(date) + " " + std::string(time) : std::string(date);
        return Bad(number, FormatString(Tr("CTextBars", "日期或时间\"%s\"无法识别").c_str(),
                                        moment.c_str()));
    }
    // The file's time is kept so that the message shows what the file wrote. The range (0, 2^31-1]
    // makes the time fit the int32 of the record, and it also refuses the very first second of
    // 1970.
    const std::int64_t local = t;
    t = Utc(local);
    if (t <= 0 || t > 2147483647)
        return Bad(
            number,
            FormatString(
                Tr("CTextBars", "时间%s（文件中的时间）换算为UTC后不在1970年到2038年之间").c_str(),
                FormatBarTime(static_cast<std::int32_t>(local)).c_str()));
    double o, h, l, c, v = 0;
    if (!ParseNumber(m_field[m_cols.open], o, m_bDecimalComma) ||
        !ParseNumber(m_field[m_cols.high], h, m_bDecimalComma) ||
        !ParseNumber(m_field[m_cols.low], l, m_bDecimalComma) ||
        !ParseNumber(m_field[m_cols.close], c, m_bDecimalComma))
        return Bad(number, Tr("CTextBars", "价格不是数字"));
    if (!PriceInRange(o) || !PriceInRange(h) || !PriceInRange(l) || !PriceInRange(c))
        return Bad(number, Tr("CTextBars", "价格须大于0、小于10000000"));
    // Volume is optional: a column past the line's end, or an empty one, leaves it at 0.
    if (m_cols.volume >= 0 && m_cols.volume < count && !m_field[m_cols.volume].empty()) {
        if (!ParseNumber(m_field[m_cols.volume], v, m_bDecimalComma))
            return Bad(number, Tr("CTextBars", "成交量不是数字"));
        if (!VolumeInRange(v)) return Bad(number, Tr("CTextBars", "成交量须在0到2^53之间"));
    }
    // Only the bar taken last is compared, and m_nLastTime is -1 before the first one, so the
    // first bar of a stretch never counts as a repeat.
    if (t == m_nLastTime) return Repeat(number, o, l, h, c, v);
    // The record keeps the low before the high.
    Append(static_cast<std::int32_t>(t), o, l, h, c, v, HasSpreads() ? LineSpread(count, c) : 0.0);
    return true;
}

// With an ask column, the spread is the ask's close against the close, at the larger decimal count
// of the two fields. Otherwise m_nDecimals grows from all four price fields, even on lines whose
// spread is missing, and the spread column is taken as written. NaN marks no spread.
double CTextBars::LineSpread(int count, double close) {
    constexpr double kNone = std::numeric_limits<double>::quiet_NaN();
    if (m_cols.askClose >= 0) {
        double ask;
        if (m_cols.askClose >= count ||
            !ParseNumber(m_field[m_cols.askClose], ask, m_bDecimalComma) || !PriceInRange(ask))
            return kNone;
        const int decimals = std::max(DecimalsOf(m_field[m_cols.askClose], m_bDecimalComma),
                                      DecimalsOf(m_field[m_cols.close], m_bDecimalComma));
        return SpreadOfPrices(ask, close, decimals);
    }
    for (const int k : {m_cols.open, m_cols.high, m_cols.low, m_cols.close})
        m_nDecimals = std::max(m_nDecimals, DecimalsOf(m_field[k], m_bDecimalComma));
    double spread;
    if (m_cols.spread >= count || m_field[m_cols.spread].empty() ||
        !ParseNumber(m_field[m_cols.spread], spread, m_bDecimalComma))
        return kNone;
    return spread;
}

bool CTextBars::Repeat(std::uint64_t number, double open, double low, double high, double close,
                       double volume) {
    // An exact repeat adds no record and is only counted; any difference fails and names the
    // earlier bar's line through OtherLine.
    if (open == m_last[0] && low == m_last[1] && high == m_last[2] && close == m_last[3] &&
        volume == m_last[4]) {
        ++m_nSkipped;
        return true;
    }
    m_nOtherLine = m_nLastBarLine;
    return Bad(number, RepeatedMinute(m_nLastBarLine));
}

std::string CTextBars::RepeatedMinute(std::uint64_t otherLine) {
    return FormatString(Tr("CTextBars", "与第%llu行是同一分钟，价格却不同").c_str(),
                        static_cast<unsigned long long>(otherLine));
}

// The record layout is the int32 time at offset 0, then open, low, high, close and volume as
// doubles at offsets 4, 12, 20, 28 and 36, 44 bytes in all.
bool CTextBars::SameBar(const unsigned char* a, const unsigned char* b) {
    if (le::Load<std::int32_t>(a) != le::Load<std::int32_t>(b)) return false;
    for (int k = 0; k < 5; ++k)
        if (le::Load<double>(a + 4 + 8 * k) != le::Load<double>(b + 4 + 8 * k)) return false;
    return true;
}

void CTextBars::SetZone(const CZone& zone) {
    // A UTC zone keeps no clock, so Utc returns times unchanged without a conversion.
    if (zone.IsUtc())
        m_zone.reset();
    else
        m_zone.emplace(zone);
}

// The separator, columns, zone and cached day stay as they are; only the counters and the last bar
// are cleared.
void CTextBars::Restart() {
    m_nLines = 0;
    m_nLine = 0;
    m_nLastTime = -1;
    m_nFirstBarLine = 0;
    m_nLastBarLine = 0;
    m_nSkipped = 0;
    m_nDecimals = 0;
    m_nBadLine = 0;
    m_nOtherLine = 0;
    m_strWhat.clear();
}

// Fields are stored only up to m_nLast, and after that the separators are just counted. Example:
// m_nLast 5 and a line of 9 fields: after storing field 5, count is 6, and the 2 separators left
// give 6+1+2 = 9.
int CTextBars::Fields(std::string_view line) {
    int count = 0;
    const char* b = line.data();
    const char* const e = b + line.size();
    for (const char* p = b;; ++p) {
        if (p == e || *p == m_sep) {
            std::string_view f(b, static_cast<std::size_t>(p - b));
            if (!f.empty() && (IsTrimmed(f.front()) || IsTrimmed(f.back()))) f = Trim(f);
            m_field[count++] = f;
            if (p == e) break;
            if (count > m_nLast) {
                // Only counted from here on.
                return count + 1 + static_cast<int>(std::count(p + 1, e, m_sep));
            }
            b = p + 1;
        }
    }
    return count;
}

// Stops at '\n' without passing it, so a '\r' before it is left for EndLine.
const char* CTextBars::RestOfLine(const char* p, const char* e, int fields) const {
    for (; p < e && *p != '\n'; ++p) {
        if (*p == m_sep) {
            if (++fields > m_nColumns) return nullptr;
        } else if (*p == '\0') {
            return nullptr;
        }
    }
    return p;
}

void CTextBars::Append(std::int32_t time, double open, double low, double high, double close,
                       double volume, double spread) {
    // The spread run is added before the record; Append runs only when the time differs from the
    // bar before.
    if (m_pSpreads && HasSpreads()) AddSpread(*m_pSpreads, time, spread);
    m_pOut->Reserve(BarRecord::kSize);  // room is mostly reserved by Lines
    unsigned char* r = m_pOut->Append(BarRecord::kSize);
    le::Store<std::int32_t>(r, time);
    le::Store<double>(r + 4, open);
    le::Store<double>(r + 12, low);
    le::Store<double>(r + 20, high);
    le::Store<double>(r + 28, close);
    le::Store<double>(r + 36, volume);
    m_nLastTime = time;
    m_last[0] = open;
    m_last[1] = low;
    m_last[2] = high;
    m_last[3] = close;
    m_last[4] = volume;
    if (!m_nFirstBarLine) m_nFirstBarLine = m_nLine;
    m_nLastBarLine = m_nLine;
}

// A failing line is still counted in *lines, so the count runs up to and including it.
bool CTextBars::Lines(std::string_view text, std::uint64_t* lines) {
    // Room for the records of the shortest lines ("YYYYMMDD,o,h,l,c"), so
    // that the output never moves while it grows.
    m_pOut->Reserve((text.size() / 16 + 1) * BarRecord::kSize);
    std::uint64_t n = m_nLines;
    const char* p = text.data();
    const char* const e = p + text.size();
    while (p < e) {
        m_nLine = ++n;
        // Until the layout is set, every line takes Line, so Start sees the first line that is not
        // blank.
        const char* next = !Started() || !m_bOnePass ? nullptr
                           : m_bFixed                ? QuickLineFixed(p, e)
                                                     : QuickLine(p, e);
        // A line read in one pass is short; a long one is named the general way.
        if (next && static_cast<std::size_t>(next - p) > kMaxLine) next = nullptr;
        if (!next) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', e - p));
            next = nl ? nl + 1 : e;
            // The line goes to Line without its '\n'; Line itself drops a '\r'.
            if (!Line(std::string_view(p, (nl ? nl : e) - p), n)) break;
        }
        p = next;
    }
    *lines = n - m_nLines;
    m_nLines = n;
    return m_strWhat.empty();
}

std::string CTextBars::Message(const std::string& path, std::uint64_t number,
                               const std::string& what) {
    return FormatString(
        Tr("CTextBars", "无法载入%s：第%llu行不能读作一分钟数据（%s）。未写入任何数据。").c_str(),
        path.c_str(), static_cast<unsigned long long>(number), what.c_str());
}

// The first line that is not empty decides the separator, whether there is a
// header row and where the columns are.
bool CTextBars::Start(std::string_view line, std::uint64_t number) {
    m_sep = ChooseSeparator(line);
    if (m_sep == 0) return Bad(number, Tr("CTextBars", "没有逗号、分号或制表符分隔的列"));
    // With ';' or tab as the separator, a comma is taken as a decimal point.
    m_bDecimalComma = m_sep != ',';
    std::vector<std::string_view> fields;
    Split(line, m_sep, fields);
    m_nColumns = static_cast<int>(fields.size());
    if (fields.empty() || fields[0].empty() || !IsDigit(fields[0][0])) {
        if (!ColumnsFromHeader(fields, m_cols))
            return Bad(number, Tr("CTextBars", "标题行缺少日期、开盘、最高、最低或收盘列"));
        m_bHeader = true;
    } else {
        // Without a header: date [time] open high low close [volume].
        const int first = HoldsTime(fields[0]) ? 1 : 2;
        m_cols.date = 0;
        m_cols.time = first == 2 ? 1 : -1;
        m_cols.open = first;
        m_cols.high = first + 1;
        m_cols.low = first + 2;
        m_cols.close = first + 3;
        m_cols.volume = first + 4;
    }
    m_nNeeded = m_cols.Needed();
    // Example: no header with a separate time gives volume at column 6, so m_nLast is 6 and seven
    // fields are stored.
    m_nLast = std::max({m_nNeeded - 1, m_cols.volume, m_cols.spread, m_cols.askClose});
    m_field.assign(static_cast<std::size_t>(m_nLast) + 1, {});
    m_role.assign(static_cast<std::size_t>(m_nLast) + 1, kSkip);
    m_role[m_cols.date] = m_cols.time >= 0 ? kDate : kDateTime;
    if (m_cols.time >= 0) m_role[m_cols.time] = kTime;
    m_role[m_cols.open] = kOpen;
    m_role[m_cols.high] = kHigh;
    m_role[m_cols.low] = kLow;
    m_role[m_cols.close] = kClose;
    if (m_cols.volume >= 0) m_role[m_cols.volume] = kVolume;
    if (m_cols.spread >= 0) m_role[m_cols.spread] = kSpread;
    if (m_cols.askClose >= 0) m_role[m_cols.askClose] = kAskClose;
    static const Role kFixed[] = {kDate, kTime, kOpen, kHigh, kLow, kClose, kVolume};
    // The four-iterator std::equal also compares lengths, so m_role must have exactly these seven
    // roles. The line that set the layout must have at least seven columns, the count RestOfLine
    // measures extra columns against.
    m_bFixed = std::equal(m_role.begin(), m_role.end(), std::begin(kFixed), std::end(kFixed)) &&
               m_nColumns >= 7;
    return true;
}

// A non-empty m_strWhat is what makes Lines return false, and only Restart clears it.
bool CTextBars::Bad(std::uint64_t number, const std::string& what) {
    m_nBadLine = number;
    m_strWhat = what;
    return false;
}
