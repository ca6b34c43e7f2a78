#include "data/PairPoint.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "data/HistoryFile.h"
#include "data/Period.h"
#include "platform/Files.h"
#include "platform/Format.h"

namespace {

// Quoted in hundredths of their unit: a pip of these is 0.01.
constexpr std::array<std::string_view, 2> kHundredths = {"JPY", "HUF"};
// Quoted to four places (a pip of 0.0001) against each other.
constexpr std::array<std::string_view, 20> kFourPlaces = {
    "USD", "EUR", "GBP", "CHF", "AUD", "NZD", "CAD", "SEK", "NOK", "DKK",
    "PLN", "CZK", "TRY", "ZAR", "MXN", "SGD", "HKD", "CNH", "RUB", "ILS"};

template <std::size_t N>
bool IsOneOf(const std::array<std::string_view, N>& codes, std::string_view code) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// Powers of ten as the nearest doubles, from 0.0001 up.
constexpr std::array<double, 11> kPowers = {1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1,
                                            1e2,  1e3,  1e4,  1e5,  1e6};

constexpr const char* kPointSuffix = ".point";
// A point file being written; left behind only by a killed write.
constexpr const char* kWritingMark = ".point-new-";

std::optional<double> ReadPointFile(const std::string& path) {
    char text[64] = {};
    const std::size_t got = files::ReadAt(path, 0, text, sizeof text - 1);
    if (got == 0) return std::nullopt;
    char* end = nullptr;
    const double point = std::strtod(text, &end);
    while (end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // Anything else is no point: it is derived again and written over.
    if (!end || *end != '\0' || !(point >= 1e-6 && point <= 1e6)) return std::nullopt;
    return point;
}

// The median close of the pair's monthly bars: a level no single spike
// moves; 0 without bars.
double MedianMonthlyClose(const std::string& historyFolder, const std::string& symbol) {
    const unsigned count = GetBarCount(historyFolder, symbol, period::MN);
    std::vector<double> closes;
    closes.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        BarRecord bar;
        if (ReadBar(bar, static_cast<int>(i), historyFolder, symbol, period::MN) &&
            std::isfinite(bar.close) && bar.close > 0.0)
            closes.push_back(bar.close);
    }
    if (closes.empty()) return 0.0;
    const auto middle = closes.begin() + static_cast<std::ptrdiff_t>(closes.size() / 2);
    std::nth_element(closes.begin(), middle, closes.end());
    return *middle;
}

}  // namespace

std::optional<double> PointOfName(std::string_view symbol) {
    if (symbol.size() < 6) return std::nullopt;
    std::string name(symbol.substr(0, 6));
    for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const std::string_view base = std::string_view(name).substr(0, 3);
    const std::string_view quote = std::string_view(name).substr(3, 3);
    const bool baseIsCurrency = IsOneOf(kFourPlaces, base) || IsOneOf(kHundredths, base);
    if (baseIsCurrency && IsOneOf(kHundredths, quote)) return 0.01;
    if (baseIsCurrency && IsOneOf(kFourPlaces, quote)) return 0.0001;
    if (base == "XAU" && IsOneOf(kFourPlaces, quote)) return 0.01;
    if (base == "XAG" && IsOneOf(kFourPlaces, quote)) return 0.001;
    return std::nullopt;
}

double PointOfLevel(double level) {
    // Five digits from the leading one: 10^(whole digits - 5), at least
    // 0.0001 (prices below 10 have one whole digit, a "0" counting as one).
    std::size_t k = 0;
    double bound = 10.0;
    while (k + 1 < kPowers.size() && level >= bound) {
        ++k;
        bound *= 10.0;
    }
    return kPowers[k];
}

double PairPoint(std::string_view symbol, double level) {
    if (std::optional<double> named = PointOfName(symbol)) return *named;
    return PointOfLevel(level);
}

long long PointsOf(double price, double point) {
    const long long unit = std::max(1LL, std::llround(point * 1e6));
    // Beyond this the price has no six decimals in a 64-bit count anyway.
    constexpr double kLimit = 9e18;
    const double micro = std::clamp(price * 1e6, -kLimit, kLimit);
    if (std::isnan(micro)) return 0;
    // Integer division cuts toward zero, as the cut-off digits of "%f" did.
    return std::llround(micro) / unit;
}

int PriceDecimals(double point) {
    if (!(point > 0.0)) return 5;
    return std::max(0, 1 - static_cast<int>(std::lround(std::log10(point))));
}

std::string QuotePrice(double price, double point) {
    if (!(price > 0.0)) return "";
    return FormatString("%.*f", PriceDecimals(point), price);
}

std::string PointText(double point) {
    std::string text = FormatString("%.6f", point);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

double RoundToPoints(double price, double point) {
    // No point known (no pair): the price as it is.
    if (!(point > 0.0)) return price;
    return std::round(price / point) * point;
}

double AddPoints(double price, double points, double point) {
    if (points == 0.0) return price;
    return price + points * point;
}

double HistoryPoint(const std::string& historyFolder, const std::string& symbol,
                    double fallbackLevel) {
    if (std::optional<double> named = PointOfName(symbol)) return *named;
    if (symbol.empty()) return PointOfLevel(fallbackLevel);
    const std::string path = historyFolder + symbol + "/" + symbol + kPointSuffix;
    if (std::optional<double> kept = ReadPointFile(path)) return *kept;
    const double level = MedianMonthlyClose(historyFolder, symbol);
    if (!(level > 0.0)) return PointOfLevel(fallbackLevel);
    const double point = PointOfLevel(level);
    // Kept where it can be; a folder that cannot be written derives it
    // again, from the same bars, the next time.
    static std::atomic<unsigned> serial{0};
    const std::string temporary = historyFolder + symbol + "/" + symbol + kWritingMark +
                                  std::to_string(::getpid()) + "-" +
                                  std::to_string(serial.fetch_add(1));
    int err = 0;
    files::ReplaceThrough(temporary, path, PointText(point) + "\n", &err);
    return point;
}

bool IsPointFileName(const std::string& name) {
    const std::string_view suffix = kPointSuffix;
    const bool kept = name.size() > suffix.size() &&
                      name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    return kept || name.find(kWritingMark) != std::string::npos;
}
