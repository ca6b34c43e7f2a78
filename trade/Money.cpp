/*
 * Values a broker account: checks account terms, keeps contract sizes, fixed rates and swaps under
 * upper-cased names, and converts a pair's quote currency into the account currency. Rate tries
 * the order's own price, then an imported pair's minute close, then a fixed rate; Profit, Margin
 * and PointValue go through QuoteToAccount. HistoryClose keeps one opened history per pair in a
 * mutable cache, with the last minute found, so that rising times read only a few records.
 */
#include "trade/Money.h"

#include <cctype>
#include <cmath>

#include "data/Period.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

std::string Upper(std::string text) {
    // Goes through unsigned char, as std::toupper takes it.
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

double Cents(double money) {
    // Rounds to the cent; + 0.0 turns the -0.00 of a tiny loss such as -0.004 into 0.00.
    return std::round(money * 100.0) / 100.0 + 0.0;
}

}  // namespace

std::string AccountTermsFault(const AccountTerms& t) {
    if (!t.bBroker) return "";
    if (!IsAccountCurrency(t.strCurrency))
        return Tr("CMoney", "账户货币应是USD、EUR、GBP、JPY、CHF、AUD或CAD");
    // Written as !(in range) so that a NaN deposit is refused as well.
    if (!(t.fDeposit >= kMinDeposit && t.fDeposit <= kMaxDeposit))
        return FormatString(Tr("CMoney", "入金应在%.0f到%.0f之间").c_str(), kMinDeposit,
                            kMaxDeposit);
    if (t.nLeverage < kMinLeverage || t.nLeverage > kMaxLeverage)
        return FormatString(Tr("CMoney", "杠杆应在1:%d到1:%d之间").c_str(), kMinLeverage,
                            kMaxLeverage);
    if (!(t.fStopOut >= 0.0 && t.fStopOut <= kMaxStopOut))
        return Tr("CMoney", "强平水平应在0%到100%之间");
    return "";
}

void CMoney::SetHistoryFolder(const std::string& folder) {
    // A new folder drops every cached pair, whose histories were opened in the old one; the same
    // folder keeps them.
    if (folder == m_strFolder) return;
    m_strFolder = folder;
    m_sources.clear();
}

double CMoney::ContractSize(const std::string& symbol) const {
    if (auto it = m_contracts.find(Upper(symbol)); it != m_contracts.end()) return it->second;
    const std::optional<Instrument> instrument = InstrumentOf(symbol);
    return instrument ? instrument->fContractSize : 100000.0;
}

void CMoney::SetContractSize(const std::string& symbol, double size) {
    m_contracts[Upper(symbol)] = size;
}

void CMoney::SetContracts(const std::map<std::string, double>& sizes) {
    m_contracts.clear();
    for (const auto& [symbol, size] : sizes) SetContractSize(symbol, size);
}

void CMoney::SetFixedRates(const std::map<std::string, double>& rates) {
    m_rates.clear();
    for (const auto& [pair, value] : rates) SetFixedRate(pair, value);
}

void CMoney::SetSwaps(const std::map<std::string, SwapRates>& swaps) {
    m_swaps.clear();
    for (const auto& [symbol, rates] : swaps) SetSwap(symbol, rates);
}

void CMoney::SetFixedRate(const std::string& pair, double value) {
    // A value of zero, less or NaN removes the pair's rate rather than storing it.
    if (value > 0.0)
        m_rates[Upper(pair)] = value;
    else
        m_rates.erase(Upper(pair));
}

SwapRates CMoney::SwapOf(const std::string& symbol) const {
    auto it = m_swaps.find(Upper(symbol));
    return it != m_swaps.end() ? it->second : SwapRates{};
}

void CMoney::SetSwap(const std::string& symbol, SwapRates rates) {
    // All-zero rates are erased, so Swaps() holds only pairs with a swap; SwapOf gives zeros for
    // the others either way.
    if (rates == SwapRates{})
        m_swaps.erase(Upper(symbol));
    else
        m_swaps[Upper(symbol)] = rates;
}

std::optional<double> CMoney::HistoryClose(const std::string& pair, std::int64_t time) const {
    if (m_strFolder.empty()) return std::nullopt;
    auto [it, added] = m_sources.try_emplace(pair);
    Source& s = it->second;
    // A pair not there yet may be imported later.
    if (added || s.nCount <= 0) {
        s.pair = CPairHistory(m_strFolder, pair);
        s.nCount = static_cast<int>(s.pair.Count(period::M1));
    }
    if (s.nCount <= 0) return std::nullopt;
    if (s.nIndex >= 0 && s.nTime == time) return s.fClose;
    BarRecord bar;
    // The replay asks for the minutes in order: a few records on from the
    // last one found before a search of the whole file.
    if (s.nIndex >= 0 && time > s.nTime) {
        // Example: cached at index 100 for 10:00 and asked for 10:03 with a bar each minute, the
        // loop reads 101 to 104 and, finding 10:04 past 10:03, returns the close of 103. A failed
        // read, a bad close, the end of the file or eight steps without passing `time` fall back
        // to the search.
        int at = s.nIndex;
        for (int k = 0; k < 8 && at + 1 < s.nCount; ++k) {
            if (!s.pair.Read(bar, at + 1, period::M1)) break;
            if (bar.time > time) {
                BarRecord found;
                if (!s.pair.Read(found, at, period::M1) || !(found.close > 0.0)) break;
                s.nIndex = at;
                s.nTime = time;
                s.fClose = found.close;
                return found.close;
            }
            ++at;
        }
    }
    // The minute at or before `time`; the first minute before the history.
    int lo = 0, hi = s.nCount - 1, found = 0;
    // With bars in rising time, this finds the last bar at or before `time`; an earlier time than
    // the cached one always comes here.
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!s.pair.Read(bar, mid, period::M1)) return std::nullopt;
        if (bar.time <= time) {
            found = mid;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    // A failed read or a close not above zero gives nullopt and leaves the cache as it was.
    if (!s.pair.Read(bar, found, period::M1) || !(bar.close > 0.0)) return std::nullopt;
    s.nIndex = found;
    s.nTime = time;
    s.fClose = bar.close;
    return bar.close;
}

std::optional<double> CMoney::Rate(const std::string& from, const std::string& to,
                                   std::int64_t time, const std::string& own, double ownPrice,
                                   std::string* fixedPair) const {
    if (fixedPair) fixedPair->clear();
    if (from == to) return 1.0;
    if (!own.empty() && ownPrice > 0.0) {
        // An index or commodity has no base, so only a currency pair or metal gives a rate of its
        // own; from JPY to USD with own USDJPY at 150 gives 1/150.
        if (const std::optional<Instrument> i = InstrumentOf(own); i && !i->strBase.empty()) {
            if (i->strBase == from && i->strQuote == to) return ownPrice;
            if (i->strBase == to && i->strQuote == from) return 1.0 / ownPrice;
        }
    }
    // Imported pairs are tried before fixed rates, each first as from+to, then reversed with the
    // rate inverted.
    if (const std::optional<double> close = HistoryClose(from + to, time)) return *close;
    if (const std::optional<double> close = HistoryClose(to + from, time)) return 1.0 / *close;
    if (auto it = m_rates.find(from + to); it != m_rates.end()) {
        if (fixedPair) *fixedPair = it->first;
        return it->second;
    }
    if (auto it = m_rates.find(to + from); it != m_rates.end()) {
        if (fixedPair) *fixedPair = it->first;
        return 1.0 / it->second;
    }
    return std::nullopt;
}

std::string CMoney::FixedPairOf(const std::string& symbol, double price, std::int64_t time) const {
    const std::optional<Instrument> i = InstrumentOf(symbol);
    std::string pair;
    if (i) Rate(i->strQuote, m_terms.strCurrency, time, symbol, price, &pair);
    return pair;
}

std::optional<double> CMoney::QuoteToAccount(const std::string& symbol, double price,
                                             std::int64_t time) const {
    const std::optional<Instrument> i = InstrumentOf(symbol);
    if (!i) return std::nullopt;
    return Rate(i->strQuote, m_terms.strCurrency, time, symbol, price);
}

std::optional<double> CMoney::BaseToAccount(const std::string& symbol, double price,
                                            std::int64_t time) const {
    // What a lot holds is worth the pair's price in its quote currency, so
    // that a base no pair links to the account (gold, a cross) is counted
    // through the quote.
    const std::optional<double> quote = QuoteToAccount(symbol, price, time);
    if (!quote) return std::nullopt;
    // Example: XAUUSD at 2000 on a EUR account with EURUSD imported at 1.10 gives 2000 / 1.10,
    // about 1818.18 euros an ounce.
    return price * *quote;
}

std::string CMoney::MissingPair(const std::string& symbol, double price, std::int64_t time) const {
    const std::optional<Instrument> i = InstrumentOf(symbol);
    if (!i) return "?";
    if (!Rate(i->strQuote, m_terms.strCurrency, time, symbol, price))
        return MarketPairName(i->strQuote, m_terms.strCurrency);
    return "";
}

std::optional<double> CMoney::Profit(const std::string& symbol, int direction, double lots,
                                     double open, double price, std::int64_t time) const {
    const std::optional<double> rate = QuoteToAccount(symbol, price, time);
    if (!rate) return std::nullopt;
    // Example: buying 0.5 lots of EURUSD from 1.1000 to 1.1020 on a USD account gives 1 * 0.5 *
    // 100000 * 0.0020 * 1 = 100.00.
    return Cents(direction * lots * ContractSize(symbol) * (price - open) * *rate);
}

std::optional<double> CMoney::Margin(const std::string& symbol, double lots, double price,
                                     std::int64_t time) const {
    const std::optional<double> base = BaseToAccount(symbol, price, time);
    if (!base) return std::nullopt;
    // Example: 1 lot of EURUSD at 1.10 on a USD account at 1:100 holds 100000 * 1.10 / 100 =
    // 1100.00.
    return Cents(lots * ContractSize(symbol) * *base / m_terms.nLeverage);
}

std::optional<double> CMoney::PointValue(const std::string& symbol, double point, double price,
                                         std::int64_t time) const {
    if (!IsBroker()) return 10.0;
    const std::optional<double> rate = QuoteToAccount(symbol, price, time);
    if (!rate) return std::nullopt;
    // Not rounded: USDJPY with point 0.01 at 150 on a USD account gives 100000 * 0.01 / 150, about
    // 6.67.
    return ContractSize(symbol) * point * *rate;
}
