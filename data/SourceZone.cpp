#include "data/SourceZone.h"

#include <cctype>

#include "data/BarTime.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

constexpr std::int64_t kDay = 86400;
constexpr int kMarketHour = 17 * 60;  // the close and the open, in minutes of a New York day
// How far a close may lie before the hour (a quiet last few minutes) or an
// open after it, and the other way round; well under half an hour, so that
// offsets an hour apart never both fit.
constexpr int kEarly = 20;
constexpr int kLate = 5;

// The zones looked at, the simplest first: a tie goes to the earlier one.
const std::vector<CZone>& Candidates() {
    static const std::vector<CZone> zones = [] {
        std::vector<CZone> z{CZone::Utc()};
        for (int h = -12; h <= 14; ++h)
            if (h != 0) z.push_back(CZone::Fixed(h * 3600));
        for (const char* name :
             {"America/New_York", "NY+7", "Europe/London", "Europe/Berlin", "Europe/Athens"})
            if (auto named = CZone::Parse(name)) z.push_back(*named);
        return z;
    }();
    return zones;
}

const CZone& NewYork() {
    static const CZone ny = CZone::Parse("America/New_York").value_or(CZone::Fixed(-5 * 3600));
    return ny;
}

// The weekday (0 Sunday) and the minute of the day of New York's time at
// `utc`.
void NewYorkDay(std::int64_t utc, int* weekday, int* minute) {
    const std::int64_t local = NewYork().ToLocal(utc);
    const std::int64_t days = local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    *weekday = static_cast<int>(((days + 4) % 7 + 7) % 7);  // 1970-01-01 was a Thursday
    *minute = static_cast<int>((local - days * kDay) / 60);
}

// How many of the gap's close and open fall on the market's hours when the
// file's times are in `zone`.
int Fits(const CZone& zone, const WeekendGap& gap) {
    int fits = 0;
    int weekday = 0, minute = 0;
    // The close is where the last minute ends.
    NewYorkDay(zone.ToUtc(gap.lastBefore) + 60, &weekday, &minute);
    if (weekday == 5 && minute >= kMarketHour - kEarly && minute <= kMarketHour + kLate) ++fits;
    NewYorkDay(zone.ToUtc(gap.firstAfter), &weekday, &minute);
    if (weekday == 0 && minute >= kMarketHour - kLate && minute <= kMarketHour + kEarly) ++fits;
    return fits;
}

}  // namespace

ZoneDetection DetectZone(const std::vector<WeekendGap>& gaps) {
    ZoneDetection best;
    best.weekends = static_cast<int>(gaps.size());
    for (const CZone& zone : Candidates()) {
        int matched = 0;
        for (const WeekendGap& gap : gaps) matched += Fits(zone, gap);
        if (matched > best.matched) {
            best.matched = matched;
            best.zone = zone;
        }
    }
    return best;
}

std::optional<SourceZoneChoice> ParseSourceZone(const std::string& text, std::string* error) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    SourceZoneChoice choice;
    if (lower == kAutoZone) {
        choice.automatic = true;
        return choice;
    }
    std::optional<CZone> zone = CZone::Parse(text, error);
    if (!zone) return std::nullopt;
    choice.zone = *zone;
    return choice;
}

std::string ZoneRangeMessage(const std::string& path, std::uint64_t index, std::int64_t written) {
    return FormatString(Tr("SourceZone",
                           "无法载入%s：第%llu条记录的时间%s（文件中的时间）换算为UTC后不在1970年"
                           "到2038年之间。未写入任何数据。")
                            .c_str(),
                        path.c_str(), static_cast<unsigned long long>(index),
                        FormatBarTime(static_cast<std::int32_t>(written)).c_str());
}
