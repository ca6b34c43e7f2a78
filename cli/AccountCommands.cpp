/*
 * Runs the session's account commands against the window by their first word, checking every word
 * of a command before anything changes and then handing the values to the window's desk or replay,
 * or printing from the current run. A malformed command writes one usage line into `error` and
 * still counts as handled, so false comes back only for a first word this code does not know. `a`
 * must hold at least one word, since a[0] is read unchecked.
 */
#include "cli/AccountCommands.h"

#include <cmath>
#include <ostream>

#include "cli/Arguments.h"
#include "platform/Format.h"
#include "trade/MoneyText.h"
#include "window/TarvelloWindow.h"

namespace {

// Rounds to cents; a small negative such as -0.004 formats as "-0.00" and is printed as "0.00", so
// no signed zero reaches the output.
std::string Money(double v) {
    const std::string text = FormatString("%.2f", v);
    return text == "-0.00" ? "0.00" : text;
}

// "100" or "1:100".
bool ParseLeverage(const std::string& text, int* leverage) {
    // rfind at position 0 is a prefix test: "1:100" passes on "100", "100" is passed on as it
    // stands, and any other form fails in ParseRange against kMinLeverage and kMaxLeverage.
    const std::string digits = text.rfind("1:", 0) == 0 ? text.substr(2) : text;
    return ParseRange(digits, kMinLeverage, kMaxLeverage, leverage);
}

// Either exactly "account classic", which starts a run on default terms, or a broker account of
// four or five words; each check is chained into `ok`, so a later word is parsed only when the
// ones before it passed.
void RunAccount(CTarvelloWindow& window, const std::vector<std::string>& a, std::string* error) {
    if (a.size() == 2 && a[1] == "classic") {
        window.Desk().NewRun(AccountTerms{}, false);
        return;
    }
    AccountTerms terms;
    terms.bBroker = true;
    // The size test comes first, so a[2] and a[3] are read only when they exist.
    bool ok = (a.size() == 4 || a.size() == 5) && IsAccountCurrency(a[1]);
    if (ok) terms.strCurrency = a[1];
    const std::optional<double> deposit = ok ? ParseNumber(a[2]) : std::nullopt;
    ok = ok && deposit && *deposit >= kMinDeposit && *deposit <= kMaxDeposit &&
         ParseLeverage(a[3], &terms.nLeverage);
    if (ok) terms.fDeposit = *deposit;
    if (ok && a.size() == 5) {
        // The fifth word must start with "stopout="; its 8 characters are cut off, so "stopout=50"
        // parses 50, and a level below 0 or above kMaxStopOut fails.
        const std::optional<double> level =
            a[4].rfind("stopout=", 0) == 0 ? ParseNumber(a[4].substr(8)) : std::nullopt;
        ok = level && *level >= 0.0 && *level <= kMaxStopOut;
        if (ok) terms.fStopOut = *level;
    }
    // Every way the command can fail ends here with one message; no run is started.
    if (!ok) {
        *error =
            "account takes classic, or CURRENCY (USD EUR GBP JPY CHF AUD CAD) DEPOSIT (100 to "
            "1e9) LEVERAGE (1 to 1000) [stopout=N (0 to 100)]";
        return;
    }
    // Terms that were not given keep the values AccountTerms starts with, e.g. the stop-out level
    // when there is no fifth word.
    window.Desk().NewRun(terms, false);
}

}  // namespace

bool RunAccountCommand(CTarvelloWindow& window, const std::vector<std::string>& a,
                       std::ostream& out, std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "account") {
        RunAccount(window, a, error);
        return true;
    }
    // The margin level is optional in MarginStats; without one a "-" is printed in its place.
    if (cmd == "print" && a.size() == 2 && a[1] == "account") {
        const CTrainingRun& run = window.Run();
        const MarginStats m = run.Margin();
        out << "account " << (run.Terms().bBroker ? run.Terms().strCurrency : "classic")
            << " balance " << Money(m.fBalance) << " equity " << Money(m.fEquity) << " margin "
            << Money(m.fMargin) << " free " << Money(m.fFree) << " level "
            << (m.fLevel ? FormatString("%.2f", *m.fLevel) : "-") << "\n";
        return true;
    }
    if (cmd == "ask") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) {
            *error = "ask takes on or off";
            return true;
        }
        // A script does not change the user's setting.
        window.Replay().SetAskLine(a[1] == "on", false);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "spread") {
        out << "spread " << FormatString("%.1f", window.Run().SpreadNow()) << "\n";
        return true;
    }
    if (cmd == "contract") {
        const std::optional<double> size = a.size() == 3 ? ParseNumber(a[2]) : std::nullopt;
        // The a.size() == 3 test guards a[1] and a[2]; a size of 0 or below, or above
        // kMaxContractSize, fails, and the negated range test also refuses a NaN.
        if (!size || !IsPairName(a[1]) || !(*size > 0.0 && *size <= kMaxContractSize)) {
            *error = "contract takes a pair and a size above 0 up to 1e9";
            return true;
        }
        window.Desk().SetContractSize(a[1], *size, false);
        return true;
    }
    if (cmd == "rate") {
        const std::optional<double> value = a.size() == 3 ? ParseNumber(a[2]) : std::nullopt;
        // A rate of 0 passes the check, as the usage line gives 0 for none.
        if (!value || !IsPairName(a[1]) || !(*value >= 0.0 && *value <= 1e9)) {
            *error = "rate takes a pair and its price (0: none)";
            return true;
        }
        window.Desk().SetFixedRate(a[1], *value, false);
        return true;
    }
    if (cmd == "swap") {
        const std::optional<double> rateLong = a.size() == 4 ? ParseNumber(a[2]) : std::nullopt;
        const std::optional<double> rateShort = a.size() == 4 ? ParseNumber(a[3]) : std::nullopt;
        // fabs bounds both swaps by kMaxSwapPoints either way, so negative swaps are accepted.
        if (!rateLong || !rateShort || !IsPairName(a[1]) || std::fabs(*rateLong) > kMaxSwapPoints ||
            std::fabs(*rateShort) > kMaxSwapPoints) {
            *error = "swap takes a pair and its long and short swap in points (-10000 to 10000)";
            return true;
        }
        window.Desk().SetSwap(a[1], SwapRates{*rateLong, *rateShort}, false);
        return true;
    }
    if (cmd == "slippage") {
        int points = 0;
        std::uint64_t seed = 0;
        // Both values are parsed into locals first, so the desk changes only when the points lie
        // in 0 to 10000 and the seed is a whole unsigned number.
        if (a.size() != 3 || !ParseRange(a[1], 0, 10000, &points) || !ParseUnsigned(a[2], &seed)) {
            *error = "slippage takes points from 0 to 10000 and a seed";
            return true;
        }
        window.Desk().SetSlippage(points, seed);
        return true;
    }
    // Any other first word is no account command, so the caller can try the others.
    return false;
}
