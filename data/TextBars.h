#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/MinuteSpread.h"
#include "data/RecordBuffer.h"
#include "data/TextFields.h"
#include "platform/Zone.h"

// The lines of a text file of one-minute bars turned into 44-byte records.
// The first line that is not empty sets the layout (separator, header row,
// columns); after that a copy can parse another stretch of lines into
// records of its own, so that threads share the work.
class CTextBars {
public:
    // The longest line read, without its newline: a longer one is refused
    // as soon as this many bytes have been seen, so that memory stays flat
    // whatever the file holds.
    static constexpr std::size_t kMaxLine = 4096;

    explicit CTextBars(CRecordBuffer* out = nullptr) : m_pOut(out) {}

    bool Started() const { return m_sep != 0; }
    // Off: every line takes the general reading (for checks that the
    // one-pass reading agrees with it).
    void SetOnePass(bool on) { m_bOnePass = on; }
    void SetOutput(CRecordBuffer* out) { m_pOut = out; }
    // Where the spreads of the records go, when the layout has a spread or
    // an ask column: a run from each record whose spread differs from the
    // one before (NaN where a line gives none); nullptr for nowhere.
    void SetSpreadOutput(std::vector<SpreadRun>* spreads) { m_pSpreads = spreads; }
    // Whether the layout gives spreads: from the ask's close where it has
    // one, else from its spread column.
    bool HasSpreads() const { return m_cols.spread >= 0 || m_cols.askClose >= 0; }
    // The unit of the spreads: -1 when they are price differences (or there
    // are none), else they count points of this many decimals, the most the
    // prices of the bars since the start have had.
    int SpreadDecimals() const {
        return m_cols.askClose < 0 && m_cols.spread >= 0 ? m_nDecimals : -1;
    }
    // The zone the lines' times are written in; the records take them in
    // UTC. Each copy converts with a clock of its own.
    void SetZone(const CZone& zone);

    // One line (without its newline), `number` counted from 1 where the
    // failure is reported.
    bool Line(std::string_view line, std::uint64_t number);

    // Every line of `text`, the last one with or without its newline,
    // numbered on from the lines read since the start (or Restart);
    // `*lines` is how many there were (up to a failure).
    bool Lines(std::string_view text, std::uint64_t* lines);

    // A new stretch of lines, numbered from 1 again, whose bar before is
    // not known here (the layout stays).
    void Restart();

    // After a failure: the line (numbered as given) and what is wrong with it.
    std::uint64_t BadLine() const { return m_nBadLine; }
    const std::string& What() const { return m_strWhat; }
    // With a minute that repeats the one before at other prices: the line
    // of that earlier bar, else 0.
    std::uint64_t OtherLine() const { return m_nOtherLine; }
    static std::string RepeatedMinute(std::uint64_t otherLine);

    // Lines skipped since the start because they repeat the bar before
    // exactly (an export that wrote a minute twice).
    std::uint64_t Skipped() const { return m_nSkipped; }
    // The lines of the first and the last bar taken since the start, 0 for
    // none.
    std::uint64_t FirstBarLine() const { return m_nFirstBarLine; }
    std::uint64_t LastBarLine() const { return m_nLastBarLine; }
    // Whether two records hold the same bar (time, prices and volume).
    static bool SameBar(const unsigned char* a, const unsigned char* b);
    // Whether the line that set the layout was a header row.
    bool HasHeader() const { return m_bHeader; }
    // What the user is told about line `number` of the file `path`.
    static std::string Message(const std::string& path, std::uint64_t number,
                               const std::string& what);

private:
    // What each column up to m_nLast holds.
    enum Role : char {
        kSkip,
        kDate,
        kDateTime,
        kTime,
        kOpen,
        kHigh,
        kLow,
        kClose,
        kVolume,
        kSpread,
        kAskClose
    };

    bool Start(std::string_view line, std::uint64_t number);
    // The common line starting at `p`, in one pass up to its newline:
    // plain fields without quotes or blanks, dates as YYYY.MM.DD (or with -
    // or /) or YYYYMMDD, times as HH:MM[:SS] or HHMM[SS], plain decimals.
    // Where the next line starts; nullptr when the line needs the general
    // reading (Line), which also names its faults. Both read a line alike.
    const char* QuickLine(const char* p, const char* e);
    // The same for the columns date, time, open, high, low, close, volume.
    const char* QuickLineFixed(const char* p, const char* e);
    struct QuickBar;
    // The end of a line read in one pass: the bar appended, where the next
    // line starts; nullptr when the line goes on or is no valid moment.
    const char* EndLine(const char* p, const char* e, QuickBar& bar);
    // The seconds of a moment, using the day of the line before when it is
    // the same; -1 when it is no valid moment.
    std::int64_t Moment(int y, int m, int d, int h, int mi, int se);
    // A moment of the file's zone in UTC.
    std::int64_t Utc(std::int64_t local) { return m_zone ? m_zone->ToUtc(local) : local; }
    bool Bad(std::uint64_t number, const std::string& what);
    // The fields up to the last one a bar needs; how many the line has in
    // all.
    int Fields(std::string_view line);
    // What a one-pass reading finds after the last column it reads (`p` at
    // its separator, `fields` the columns so far): where the line ends, or
    // nullptr when it has more columns than the layout or a NUL byte.
    const char* RestOfLine(const char* p, const char* e, int fields) const;
    void Append(std::int32_t time, double open, double low, double high, double close,
                double volume, double spread);
    // The spread of the line read last, from its fields (general reading).
    double LineSpread(int count, double close);
    // The line's bar when its minute is that of the bar before: true when
    // it repeats that bar exactly (skipped), else the failure.
    bool Repeat(std::uint64_t number, double open, double low, double high, double close,
                double volume);

    CRecordBuffer* m_pOut;
    std::vector<SpreadRun>* m_pSpreads = nullptr;
    int m_nDecimals = 0;  // the most decimals of a price since the start
    char m_sep = 0;
    bool m_bDecimalComma = false;
    bool m_bHeader = false;
    bool m_bOnePass = true;
    bool m_bFixed = false;  // the columns QuickLineFixed reads
    textfields::Columns m_cols;
    int m_nNeeded = 0;   // columns a line must have
    int m_nColumns = 0;  // columns a line may have: those of the line that set the layout
    int m_nLast = 0;     // the last column read
    std::vector<std::string_view> m_field;  // room for the columns up to m_nLast
    std::vector<Role> m_role;               // index = column, up to m_nLast
    int m_nDay = -1;                        // the last day seen, as y * 10000 + m * 100 + d
    std::int64_t m_nDayStart = -1;
    std::optional<CZoneClock> m_zone;  // none: the times are UTC
    std::uint64_t m_nBadLine = 0;
    std::uint64_t m_nOtherLine = 0;
    std::string m_strWhat;

    // Lines read since the start, the line being read, and the bar taken
    // last (its time -1 before the first).
    std::uint64_t m_nLines = 0;
    std::uint64_t m_nLine = 0;
    std::int64_t m_nLastTime = -1;
    double m_last[5] = {};  // open, low, high, close, volume
    std::uint64_t m_nFirstBarLine = 0;
    std::uint64_t m_nLastBarLine = 0;
    std::uint64_t m_nSkipped = 0;
};
