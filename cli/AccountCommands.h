#pragma once

#include <iosfwd>
#include <string>
#include <vector>

class CTarvelloWindow;

// The session's commands for the account a run trades on:
//   account classic           a new run on the classic account (10 a point
//                             and lot, 10,000, no margin)
//   account CURRENCY DEPOSIT LEVERAGE [stopout=N]
//                             a new run on a broker account: USD, EUR, GBP,
//                             JPY, CHF, AUD or CAD; a deposit of 100 to 10^9;
//                             leverage 1 to 1000 ("100" or "1:100"); the
//                             stop-out margin level in per cent (50)
//   print account             "account <currency|classic> balance <b>
//                             equity <e> margin <m> free <f> level <per cent
//                             or ->"
//   contract PAIR SIZE        the pair's contract size (units a lot)
//   rate PAIR VALUE           a fixed rate for two currencies ("GBPUSD 1.27";
//                             0 removes it)
//   swap PAIR LONG SHORT      the pair's swaps in points a lot a night
//   slippage POINTS SEED      stops and stop entries fill up to POINTS worse
//                             (0: off), drawn from SEED
//   print spread              "spread <points>" of the current minute
//   ask on|off                the ask line above the bid's on every chart
// A session starts on the classic account and changes none of the user's
// settings. Returns false when `args` is none of them; otherwise runs it
// and sets `error` when it is malformed.
bool RunAccountCommand(CTarvelloWindow& window, const std::vector<std::string>& args,
                       std::ostream& out, std::string* error);
