/*
 * Maps a symbol to an Instrument: its quote currency and contract size, plus a base currency for
 * pairs. Symbols are first matched against known index and commodity name prefixes, and otherwise
 * the first six letters are read as two three-letter codes. The file also checks account
 * currencies and puts two currencies in their market order by a fixed precedence.
 */
#include "trade/Instruments.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool IsCode(std::string_view text) {
    return text.size() == 3 && std::all_of(text.begin(), text.end(), [](char c) {
               return std::isalpha(static_cast<unsigned char>(c)) != 0;
           });
}

// One entry per named symbol prefix: its quote currency and its contract size.
struct Named {
    const char* szName;
    const char* szQuote;
    double fContract;
};

// Longer names before the names they start with (US500 before US50...).
constexpr Named kNamed[] = {
    {"SPX500", "USD", 1.0},    {"NAS100", "USD", 1.0},   {"US500", "USD", 1.0},
    {"US100", "USD", 1.0},     {"USTEC", "USD", 1.0},    {"US30", "USD", 1.0},
    {"GER30", "EUR", 1.0},     {"GER40", "EUR", 1.0},    {"DE30", "EUR", 1.0},
    {"DE40", "EUR", 1.0},      {"FRA40", "EUR", 1.0},    {"ESTX50", "EUR", 1.0},
    {"EU50", "EUR", 1.0},      {"UK100", "GBP", 1.0},    {"JPN225", "JPY", 1.0},
    {"JP225", "JPY", 1.0},     {"AUS200", "AUD", 1.0},   {"XTIUSD", "USD", 1000.0},
    {"XBRUSD", "USD", 1000.0}, {"USOIL", "USD", 1000.0}, {"UKOIL", "USD", 1000.0},
    {"BRENT", "USD", 1000.0},  {"WTI", "USD", 1000.0},
};

// Currencies in the order markets name them first.
constexpr const char* kFirst[] = {"EUR", "GBP", "AUD", "NZD", "USD", "CAD", "CHF", "JPY"};

// The code's index in kFirst; any unknown code ranks after all of them, at 8.
int Rank(const std::string& code) {
    for (int i = 0; i < static_cast<int>(std::size(kFirst)); ++i)
        if (code == kFirst[i]) return i;
    return static_cast<int>(std::size(kFirst));
}

}  // namespace

// Matching ignores case and works by prefix, so text after a known name still matches; named
// instruments get an empty base.
std::optional<Instrument> InstrumentOf(std::string_view symbol) {
    const std::string name = Upper(symbol);
    for (const Named& n : kNamed)
        if (name.rfind(n.szName, 0) == 0) return Instrument{"", n.szQuote, n.fContract};
    // Only the first six characters are read, so anything after them is ignored: "eurusd" gives
    // EUR, USD and 100000.
    if (name.size() < 6 || !IsCode(std::string_view(name).substr(0, 3)) ||
        !IsCode(std::string_view(name).substr(3, 3)))
        return std::nullopt;
    Instrument pair{name.substr(0, 3), name.substr(3, 3), 100000.0};
    // Metals keep the pair form but use their own contract sizes.
    if (pair.strBase == "XAU" || pair.strBase == "XPT" || pair.strBase == "XPD")
        pair.fContractSize = 100.0;
    else if (pair.strBase == "XAG")
        pair.fContractSize = 5000.0;
    return pair;
}

bool IsAccountCurrency(std::string_view code) {
    return std::any_of(std::begin(kAccountCurrencies), std::end(kAccountCurrencies),
                       [&](const char* c) { return code == c; });
}

std::string MarketPairName(const std::string& a, const std::string& b) {
    // ("USD", "EUR") ranks 4 against 0 and gives "EURUSD"; two unknown codes tie and keep a first.
    return Rank(a) <= Rank(b) ? a + b : b + a;
}
