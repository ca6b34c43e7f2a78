#pragma once

// Settings of the trading desk in tarvello.ini.
namespace desk_settings {
constexpr const char* kSection = "Desk";
constexpr const char* kSpread = "Spread";
constexpr const char* kExactProfit = "ExactProfit";
// Money per lot for the round trip, charged when an order closes.
constexpr const char* kCommission = "Commission";
// Per cent of the account's money an order with a stop risks (0: the lot
// box's size).
constexpr const char* kRiskPercent = "RiskPercent";
// The account a new run is offered (trade/MoneyText.h: "classic" or
// "USD 10000 100 50"), and the contract sizes, swaps and fixed rates set
// per pair.
constexpr const char* kAccount = "Account";
constexpr const char* kContracts = "Contracts";
constexpr const char* kSwaps = "Swaps";
constexpr const char* kRates = "Rates";
// The ask line above the bid's on the charts.
constexpr const char* kAskLine = "AskLine";
}  // namespace desk_settings

// What the desk adds to the trade panel of a run: the stop-loss and
// take-profit that the order opened next gets (0.0: none), and the risk
// that sizes an order with a stop (0.0: off).
struct CDesk {
    double m_fNextStopLoss = 0.0;
    double m_fNextTakeProfit = 0.0;
    double m_fRiskPercent = 0.0;
};
