#pragma once

#include <optional>
#include <string>
#include <string_view>

// What a traded name stands for: the currency it is priced in (the quote),
// what one lot of it holds (the contract size) and, for a currency pair or a
// metal, the currency or metal bought (the base).
struct Instrument {
    // A three-letter code ("EUR", "XAU"); "" for an index or a commodity,
    // whose lot holds the instrument itself.
    std::string strBase;
    std::string strQuote;
    double fContractSize = 100000.0;
};

// The instrument a name settles: a currency pair or metal ("EURUSD",
// "usdjpy.micro", "XAUUSD") by its first six letters, an index or commodity
// of the table below by its name (any case, any suffix). nullopt for a name
// that settles none: it can be traded on the classic account only.
//
//   name                         quote  contract
//   a currency pair              2nd    100,000
//   XAU (gold)                   2nd    100
//   XAG (silver)                 2nd    5,000
//   XPT, XPD                     2nd    100
//   US30, US500, SPX500, NAS100,
//   US100, USTEC                 USD    1
//   GER30, GER40, DE30, DE40,
//   FRA40, EU50, ESTX50          EUR    1
//   UK100                        GBP    1
//   JP225, JPN225                JPY    1
//   AUS200                       AUD    1
//   WTI, XTIUSD, USOIL,
//   BRENT, XBRUSD, UKOIL         USD    1,000
std::optional<Instrument> InstrumentOf(std::string_view symbol);

// Whether `code` is one of the currencies an account may be kept in:
// USD, EUR, GBP, JPY, CHF, AUD, CAD.
bool IsAccountCurrency(std::string_view code);
inline constexpr const char* kAccountCurrencies[] = {"USD", "EUR", "GBP", "JPY",
                                                     "CHF", "AUD", "CAD"};

// The name a market quotes two currencies under, as a pair to import:
// "GBPUSD" for GBP and USD either way round, "EURJPY", "AUDCAD".
std::string MarketPairName(const std::string& a, const std::string& b);
