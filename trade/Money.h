#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "data/PairHistory.h"
#include "trade/Instruments.h"

// The money a classic run starts with.
constexpr double kInitialMoney = 10000.0;

// The account a run trades on. The classic account books 10 money units a
// point and a lot on 10,000, whatever the pair, and knows no margin. A broker
// account is kept in a currency: a profit is the lots times the contract
// size times the price's move, in the pair's quote currency, converted into
// the account's; every position holds margin, and the account is stopped
// out when its margin level falls to the stop-out level.
struct AccountTerms {
    bool bBroker = false;
    std::string strCurrency = "USD";
    double fDeposit = kInitialMoney;
    int nLeverage = 100;     // 1:nLeverage
    double fStopOut = 50.0;  // margin level, per cent
    // The money the run starts with.
    double Deposit() const { return bBroker ? fDeposit : kInitialMoney; }
    bool operator==(const AccountTerms&) const = default;
};

constexpr int kMinLeverage = 1;
constexpr int kMaxLeverage = 1000;
constexpr double kMinDeposit = 100.0;
constexpr double kMaxDeposit = 1.0e9;
constexpr double kMaxStopOut = 100.0;

// "" when the terms may be traded on, else what is wrong with them: a
// currency not offered, a deposit, leverage or stop-out level out of range.
std::string AccountTermsFault(const AccountTerms& terms);

// A pair's swap: points per lot a night, held long and held short (a
// negative swap is paid, a positive one earned).
struct SwapRates {
    double fLong = 0.0;
    double fShort = 0.0;
    bool operator==(const SwapRates&) const = default;
};
constexpr double kMaxSwapPoints = 10000.0;
constexpr double kMaxContractSize = 1.0e9;

// How a run's money is counted: the account's terms, the contract sizes set
// per pair, the fixed rates typed by the trainee and the swaps, and the
// rates read from the imported pairs of the history folder.
class CMoney {
public:
    void SetHistoryFolder(const std::string& folder);

    const AccountTerms& Terms() const { return m_terms; }
    void SetTerms(const AccountTerms& terms) { m_terms = terms; }
    bool IsBroker() const { return m_terms.bBroker; }

    // The contract size of `symbol`: the one set for it, else its
    // instrument's (100,000 for a name that settles none).
    double ContractSize(const std::string& symbol) const;
    void SetContractSize(const std::string& symbol, double size);
    const std::map<std::string, double>& Contracts() const { return m_contracts; }
    void SetContracts(const std::map<std::string, double>& sizes);

    // A fixed rate for a pair of currencies ("GBPUSD" 1.27), used where no
    // imported pair links the two.
    void SetFixedRate(const std::string& pair, double value);
    const std::map<std::string, double>& FixedRates() const { return m_rates; }
    void SetFixedRates(const std::map<std::string, double>& rates);

    SwapRates SwapOf(const std::string& symbol) const;
    void SetSwap(const std::string& symbol, SwapRates rates);
    const std::map<std::string, SwapRates>& Swaps() const { return m_swaps; }
    void SetSwaps(const std::map<std::string, SwapRates>& swaps);

    // What one unit of `from` is worth in `to` at `time`: 1 for the same
    // currency; the pair `own` itself at `ownPrice` where it quotes the two;
    // else the close of the minute at or before `time` of an imported pair
    // quoting them (either way round), else a fixed rate. nullopt without
    // any. *fixedPair names the fixed rate's pair when one was taken.
    std::optional<double> Rate(const std::string& from, const std::string& to, std::int64_t time,
                               const std::string& own = "", double ownPrice = 0.0,
                               std::string* fixedPair = nullptr) const;
    // The fixed rate's pair `symbol`'s profits are converted by ("" when
    // they come from its own price or an imported pair), for showing it
    // as such.
    std::string FixedPairOf(const std::string& symbol, double price, std::int64_t time) const;

    // One unit of `symbol`'s quote currency, and one unit of what a lot of
    // it holds (its base currency, an index or a commodity: `price` in the
    // quote currency), in the account's currency at `time` with the pair at
    // `price`.
    std::optional<double> QuoteToAccount(const std::string& symbol, double price,
                                         std::int64_t time) const;
    std::optional<double> BaseToAccount(const std::string& symbol, double price,
                                        std::int64_t time) const;
    // "" when a broker account can value `symbol` at `time`; otherwise the
    // pair to import (or a fixed rate to set), or "?" for a name that is no
    // instrument at all.
    std::string MissingPair(const std::string& symbol, double price, std::int64_t time) const;

    // The profit of `lots` of `symbol` of `direction` from `open` to `price`,
    // in account money to the cent; nullopt when it cannot be converted.
    std::optional<double> Profit(const std::string& symbol, int direction, double lots, double open,
                                 double price, std::int64_t time) const;
    // The margin `lots` of `symbol` hold at `price` and `time`.
    std::optional<double> Margin(const std::string& symbol, double lots, double price,
                                 std::int64_t time) const;
    // What a point (`point`) of one lot of `symbol` is worth: 10 on the
    // classic account.
    std::optional<double> PointValue(const std::string& symbol, double point, double price,
                                     std::int64_t time) const;

private:
    AccountTerms m_terms;
    std::map<std::string, double> m_contracts;
    std::map<std::string, double> m_rates;
    std::map<std::string, SwapRates> m_swaps;
    std::string m_strFolder;

    // The imported pairs read for rates, and the newest minute found in each.
    struct Source {
        CPairHistory pair;
        int nCount = 0;
        std::int64_t nTime = -1;
        double fClose = 0.0;
        int nIndex = -1;
    };
    mutable std::map<std::string, Source> m_sources;
    std::optional<double> HistoryClose(const std::string& pair, std::int64_t time) const;
};
