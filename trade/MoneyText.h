#pragma once

#include <map>
#include <optional>
#include <string>

#include "trade/Money.h"

// The money settings as the settings file keeps them.

// "classic", or "USD 10000 100 50": currency, deposit, leverage and
// stop-out level. nullopt for a text that names no terms that may be traded
// on (AccountTermsFault).
std::string TermsText(const AccountTerms& terms);
std::optional<AccountTerms> ParseTerms(const std::string& text);

// "XAUUSD=100;US30=1": a value for each pair. Entries that are not a pair
// and a positive number up to `max` are left out.
std::string ValuesText(const std::map<std::string, double>& values);
std::map<std::string, double> ParseValues(const std::string& text, double max);

// "EURUSD=-5.2/1.1;USDJPY=3/-9": each pair's long and short swap.
std::string SwapsText(const std::map<std::string, SwapRates>& swaps);
std::map<std::string, SwapRates> ParseSwaps(const std::string& text);

// A number as the settings and a session take it: plain decimals, finite.
std::optional<double> ParseNumber(const std::string& text);
// A pair's name as a setting may hold it: letters, digits, ".", "_", "-",
// 1 to 32 of them.
bool IsPairName(const std::string& text);
