/*
 * Parses and runs the commands for entry orders, stops, partial closes, commission and risk
 * sizing. Each command checks its words, sets `error` on bad input and still returns true. Only a
 * word that matches no command returns false. RunPending starts from the desk's next-order stops,
 * lets sl=, tp= and expiry= override them, stores them as the next stops, and then places the
 * order.
 */
#include "cli/OrderCommands.h"

#include <ostream>

#include "cli/Arguments.h"
#include "data/BarTime.h"
#include "desk/Journal.h"
#include "desk/PendingRules.h"
#include "desk/RiskSize.h"
#include "trade/LotSize.h"
#include "window/TarvelloWindow.h"

namespace {

void RunPending(CTarvelloWindow& window, const std::vector<std::string>& a, std::string* error) {
    const char* usage =
        "pending takes buylimit, selllimit, buystop or sellstop, a price, and optionally "
        "sl=PRICE tp=PRICE expiry=YYYY-MM-DD HH:MM";
    // A type is looked up only when there are at least three words, which also makes a[2] safe to
    // read below.
    const std::optional<PendingType> type = a.size() >= 3 ? PendingTypeOf(a[1]) : std::nullopt;
    double price = 0.0;
    if (!type || !ParseNonNegative(a[2], &price)) {
        *error = usage;
        return;
    }
    // The levels default to the next order's stops, so a key that is left out keeps the current
    // value.
    double sl = window.Run().Desk().m_fNextStopLoss, tp = window.Run().Desk().m_fNextTakeProfit;
    std::int64_t expiry = -1;
    for (std::size_t i = 3; i < a.size(); ++i) {
        const std::string& w = a[i];
        bool ok = false;
        if (w.rfind("sl=", 0) == 0) ok = ParseNonNegative(w.substr(3), &sl);
        if (w.rfind("tp=", 0) == 0) ok = ParseNonNegative(w.substr(3), &tp);
        // The expiry spans two words, a date and then a time, so i skips past the time. An expiry=
        // given as the last word leaves ok false.
        if (w.rfind("expiry=", 0) == 0 && i + 1 < a.size()) {
            ok = ParseBarTime(w.substr(7), a[i + 1], &expiry);
            ++i;
        }
        // A word that is not one of the three keys also leaves ok false and gives the usage text.
        if (!ok) {
            *error = usage;
            return;
        }
    }
    // The stops are stored before placing, so the given sl and tp also remain the next order's
    // stops afterwards.
    window.Desk().SetNextStops(sl, tp);
    window.Desk().PlacePending(*type, price, expiry);
}

}  // namespace

bool RunOrderCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                     std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "pending") {
        RunPending(window, a, error);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "pending") {
        const std::vector<PendingOrder>& pending = window.Run().Account().Pending();
        for (std::size_t k = 0; k < pending.size(); ++k) {
            const PendingOrder& p = pending[k];
            // An expiry of -1 means none, and prints "-".
            out << "pending " << k << " " << PendingTypeName(p.type) << " " << p.strSymbol << " "
                << LotText(p.fLots, window.Run().IsExact()) << " " << ExactNumber(p.fPrice) << " "
                << ExactNumber(p.fStopLoss) << " " << ExactNumber(p.fTakeProfit) << " "
                << (p.nExpiry >= 0 ? FormatBarTime(static_cast<std::int32_t>(p.nExpiry)) : "-")
                << "\n";
        }
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "removed") {
        const GrowingList<RemovedPending>& removed = window.Run().Account().Removed();
        for (std::size_t k = 0; k < removed.size(); ++k) {
            const PendingOrder& p = removed[k].order;
            out << "removed " << k << " " << PendingTypeName(p.type) << " " << p.strSymbol << " "
                << LotText(p.fLots, window.Run().IsExact()) << " " << ExactNumber(p.fPrice) << " "
                << CJournal::RemovedReasonName(removed[k].nReason) << " "
                << FormatBarTime(removed[k].nTime) << "\n";
        }
        return true;
    }
    if (cmd == "cancel") {
        int k = 0;
        // ParseRange allows up to 100000000, and CancelPending decides whether entry K exists.
        if (a.size() != 2 || !ParseRange(a[1], 0, 100000000, &k)) {
            *error = "cancel takes the number of an entry order (from 0)";
        } else if (!window.Desk().CancelPending(k)) {
            *error = "there is no entry order " + a[1];
        }
        return true;
    }
    if (cmd == "trail") {
        int row = 0, points = 0;
        if (a.size() != 3 || !ParseRange(a[1], 0, 100000000, &row) ||
            !ParseRange(a[2], 0, 100000, &points)) {
            *error = "trail takes a row and a number of points from 0 to 100000";
            return true;
        }
        window.Desk().SetTrail(row, points);
        return true;
    }
    // A bare "close" is not claimed here, so this matches only the two-word form.
    if (cmd == "close" && a.size() == 2) {
        double lots = 0.0;
        if (!ParseNonNegative(a[1], &lots)) {
            *error = "close takes nothing (the whole order) or the lots to close of it";
            return true;
        }
        window.Desk().ClosePart(lots);
        return true;
    }
    if (cmd == "commission") {
        double money = 0.0;
        if (a.size() != 2 || !ParseNonNegative(a[1], &money) || money > 1e6) {
            *error = "commission takes money per lot from 0 to 1000000";
            return true;
        }
        // A script does not change the user's setting.
        window.Desk().SetCommission(money, false);
        return true;
    }
    if (cmd == "risk") {
        double percent = 0.0;
        // The non-negative parse is followed by IsRiskPercent, which sets the range the message
        // gives.
        if (a.size() != 2 || !ParseNonNegative(a[1], &percent) || !IsRiskPercent(percent)) {
            *error = "risk takes a per cent of the money from 0 (off) to 100";
            return true;
        }
        window.Desk().SetRiskPercent(percent, false);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "risk") {
        // Lots print only when sizing gives a positive value, otherwise "-". They always use the
        // non-exact lot format.
        const std::optional<double> lots = window.Run().SizedLots();
        out << "risk " << ExactNumber(window.Run().RiskPercent()) << " lots "
            << (lots && *lots > 0.0 ? LotText(*lots, false) : "-") << "\n";
        return true;
    }
    if (cmd == "breakeven") {
        int row = 0;
        if (a.size() != 2 || !ParseRange(a[1], 0, 100000000, &row)) {
            *error = "breakeven takes a row";
            return true;
        }
        window.Desk().BreakEven(row);
        return true;
    }
    return false;
}
