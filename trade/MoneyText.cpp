/*
 * Writes the money settings as one-line texts for the settings file and reads them back. Each
 * parser checks what it reads, numbers through ParseNumber, names through IsPairName and terms
 * through AccountTermsFault, and drops a bad entry or refuses the terms instead of storing it.
 */
#include "trade/MoneyText.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "platform/Format.h"

namespace {

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    // Empty parts are skipped, so ";;" or a trailing ';' adds no entry.
    while (std::getline(in, part, by))
        if (!part.empty()) parts.push_back(part);
    return parts;
}

std::string Number(double v) {
    // Ten significant digits: 1.27 writes as 1.27 and 10000 as 10000; a value with more digits
    // reads back rounded.
    return FormatString("%.10g", v);
}

}  // namespace

std::optional<double> ParseNumber(const std::string& text) {
    // The character filter keeps out blanks, hexadecimal and words such as inf or nan that strtod
    // would take.
    if (text.empty() || text.find_first_not_of("+-.0123456789eE") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // The whole text must be read, so "1.2.3" is refused; an overflow such as 1e999 reads as
    // infinite and is refused too.
    if (end != text.c_str() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

bool IsPairName(const std::string& text) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '_' && c != '-')
            return false;
    return true;
}

std::string TermsText(const AccountTerms& t) {
    if (!t.bBroker) return "classic";
    return t.strCurrency + " " + Number(t.fDeposit) + " " + FormatString("%d", t.nLeverage) + " " +
           Number(t.fStopOut);
}

std::optional<AccountTerms> ParseTerms(const std::string& text) {
    if (text == "classic") return AccountTerms{};
    std::istringstream in(text);
    std::string currency, deposit, leverage, stopOut, more;
    // Exactly four fields; a fifth makes the text refused.
    if (!(in >> currency >> deposit >> leverage >> stopOut) || (in >> more)) return std::nullopt;
    const std::optional<double> d = ParseNumber(deposit), l = ParseNumber(leverage),
                                s = ParseNumber(stopOut);
    // Leverage must be whole and at most a million in size before the cast to int, so 100.5 is
    // refused; its range is left to AccountTermsFault.
    if (!d || !l || !s || *l != std::floor(*l) || std::fabs(*l) > 1e6) return std::nullopt;
    AccountTerms terms;
    terms.bBroker = true;
    terms.strCurrency = currency;
    terms.fDeposit = *d;
    terms.nLeverage = static_cast<int>(*l);
    terms.fStopOut = *s;
    if (!AccountTermsFault(terms).empty()) return std::nullopt;
    return terms;
}

std::string ValuesText(const std::map<std::string, double>& values) {
    std::string out;
    for (const auto& [pair, value] : values)
        out += (out.empty() ? "" : ";") + pair + "=" + Number(value);
    return out;
}

std::map<std::string, double> ParseValues(const std::string& text, double max) {
    std::map<std::string, double> values;
    for (const std::string& entry : Split(text, ';')) {
        const std::size_t eq = entry.find('=');
        // An entry without '=' is skipped; a pair named twice keeps its last value.
        if (eq == std::string::npos) continue;
        const std::string pair = entry.substr(0, eq);
        const std::optional<double> v = ParseNumber(entry.substr(eq + 1));
        if (IsPairName(pair) && v && *v > 0.0 && *v <= max) values[pair] = *v;
    }
    return values;
}

std::string SwapsText(const std::map<std::string, SwapRates>& swaps) {
    std::string out;
    for (const auto& [pair, rates] : swaps)
        out += (out.empty() ? "" : ";") + pair + "=" + Number(rates.fLong) + "/" +
               Number(rates.fShort);
    return out;
}

std::map<std::string, SwapRates> ParseSwaps(const std::string& text) {
    std::map<std::string, SwapRates> swaps;
    for (const std::string& entry : Split(text, ';')) {
        const std::size_t eq = entry.find('='), slash = entry.find('/');
        // The '/' must come after '=': "EURUSD=-5.2/1.1" gives long -5.2 and short 1.1.
        if (eq == std::string::npos || slash == std::string::npos || slash < eq) continue;
        const std::string pair = entry.substr(0, eq);
        const std::optional<double> l = ParseNumber(entry.substr(eq + 1, slash - eq - 1));
        const std::optional<double> s = ParseNumber(entry.substr(slash + 1));
        // Zero swaps pass here, unlike the positive values of ParseValues; CMoney::SetSwap drops a
        // pair whose two swaps are zero.
        if (IsPairName(pair) && l && s && std::fabs(*l) <= kMaxSwapPoints &&
            std::fabs(*s) <= kMaxSwapPoints)
            swaps[pair] = SwapRates{*l, *s};
    }
    return swaps;
}
