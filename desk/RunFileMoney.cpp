/*
 * Writes and reads a run's money lines in a fixed order: account, contracts, rates, swaps,
 * slippage, margincalls, holds, held. GetMoney must meet them in exactly that order, each reader
 * call taking the next word of the current line, and the `ok` chain stops at the first failure.
 * The holds and held lines carry no tickets: they rely on the open and closed order lists already
 * read having the same length and order as when written.
 */
#include "desk/RunFileMoney.h"

#include <cerrno>
#include <cstdlib>

#include "desk/RunFileItems.h"
#include "platform/Format.h"

namespace run_file {

namespace {

// One line: the key, the count, then a text and a number per entry, in the map's key order.
void PutValues(Writer& w, const char* key, const std::map<std::string, double>& values) {
    w.Word(key).Int(static_cast<long long>(values.size()));
    for (const auto& [pair, value] : values) w.Text(pair).Num(value);
    w.End();
}

// Adds into `values` without clearing it, and a repeated pair keeps its last number. A count
// larger than the entries fails at the missing word, a smaller one at Done.
bool GetValues(Reader& r, const char* key, std::map<std::string, double>* values) {
    long long n = 0;
    if (!r.Line(key) || !r.Int(&n, 0, kMaxCount)) return false;
    for (long long i = 0; i < n; ++i) {
        std::string pair;
        double value = 0.0;
        if (!r.Text(&pair) || !r.Num(&value)) return false;
        (*values)[pair] = value;
    }
    return r.Done();
}

}  // namespace

bool HasMoneyLines(const CRunState& run) {
    if (run.terms.bBroker || !run.contracts.empty() || !run.rates.empty() || !run.swaps.empty() ||
        run.nSlipPoints != 0 || run.nSlipSeed != 0 || run.account.nMarginCalls != 0 ||
        run.account.nSlipDraws != 0)
        return true;
    // Open orders need the lines once they carry a swap, a swap time or a margin. Closed orders
    // also need them when stopped out.
    for (const OrderRecord& o : run.account.arrOpenOrders)
        if (o.fSwap != 0.0 || o.nSwapTime != 0 || o.fMargin != 0.0) return true;
    for (const OrderRecord& o : run.account.arrHstOrders)
        if (o.fSwap != 0.0 || o.nSwapTime != 0 || o.fMargin != 0.0 ||
            o.nCloseReason == OrderRecord::kByStopOut)
            return true;
    for (const RemovedPending& r : run.account.arrRemoved)
        if (r.nReason == RemovedPending::kNoMargin) return true;
    return false;
}

void PutMoney(Writer& w, const CRunState& run) {
    const AccountTerms& t = run.terms;
    w.Word("account").Int(t.bBroker).Text(t.strCurrency).Num(t.fDeposit).Int(t.nLeverage);
    w.Num(t.fStopOut).End();
    PutValues(w, "contracts", run.contracts);
    PutValues(w, "rates", run.rates);
    w.Word("swaps").Int(static_cast<long long>(run.swaps.size()));
    for (const auto& [pair, swap] : run.swaps) w.Text(pair).Num(swap.fLong).Num(swap.fShort);
    w.End();
    const AccountState& a = run.account;
    // The seed is written as the text of its unsigned digits, so a seed above the signed range
    // keeps its value. GetMoney parses it back with strtoull.
    w.Word("slippage")
        .Int(run.nSlipPoints)
        .Text(FormatString("%llu", static_cast<unsigned long long>(run.nSlipSeed)));
    w.Int(a.nSlipDraws).End();
    w.Word("margincalls").Int(a.nMarginCalls).Int(a.nMarginCallTime).Int(a.bMarginCalled);
    w.Num(a.fMarginCallLevel).End();
    // Each open and each closed order's swap, up to when, and margin.
    w.Word("holds").Int(static_cast<long long>(a.arrOpenOrders.size()));
    // One triple per open order, in list order; the reader assigns them by position.
    for (const OrderRecord& o : a.arrOpenOrders) w.Num(o.fSwap).Int(o.nSwapTime).Num(o.fMargin);
    w.End();
    w.Word("held").Int(static_cast<long long>(a.arrHstOrders.size()));
    for (const OrderRecord& o : a.arrHstOrders) w.Num(o.fSwap).Int(o.nSwapTime).Num(o.fMargin);
    w.End();
}

// The run's open orders and `closed` must already hold what the file wrote before this point.
// Otherwise the holds and held counts cannot match.
bool GetMoney(Reader& r, CRunState* run, std::vector<OrderRecord>* closed) {
    AccountTerms& t = run->terms;
    bool ok = r.Line("account") && r.Int(&t.bBroker, 0, 1) && r.Text(&t.strCurrency) &&
              r.Num(&t.fDeposit) && r.Int(&t.nLeverage, kMinLeverage, kMaxLeverage) &&
              r.Num(&t.fStopOut) && r.Done();
    ok = ok && GetValues(r, "contracts", &run->contracts) && GetValues(r, "rates", &run->rates);
    long long n = 0;
    ok = ok && r.Line("swaps") && r.Int(&n, 0, kMaxCount);
    for (long long i = 0; ok && i < n; ++i) {
        std::string pair;
        SwapRates swap;
        ok = r.Text(&pair) && r.Num(&swap.fLong) && r.Num(&swap.fShort);
        run->swaps[pair] = swap;
    }
    AccountState& a = run->account;
    std::string seed;
    ok = ok && r.Done() && r.Line("slippage") && r.Int(&run->nSlipPoints, 0, 10000) &&
         r.Text(&seed) && r.Int(&a.nSlipDraws, 0, kMaxInt) && r.Done();
    // strtoull accepts a leading minus and wraps it, so "-" is refused by hand. errno catches
    // digits past the unsigned range, such as "18446744073709551616".
    if (ok) {
        char* end = nullptr;
        errno = 0;
        run->nSlipSeed = std::strtoull(seed.c_str(), &end, 10);
        ok = !seed.empty() && seed[0] != '-' && *end == '\0' && errno == 0;
    }
    ok = ok && r.Line("margincalls") && r.Int(&a.nMarginCalls, 0, kMaxInt) &&
         r.Int(&a.nMarginCallTime, kMinInt, kMaxInt) && r.Int(&a.bMarginCalled, 0, 1) &&
         r.Num(&a.fMarginCallLevel) && r.Done();
    const auto open = static_cast<long long>(a.arrOpenOrders.size());
    // The count's bounds are the open list's size on both sides. With 3 open orders, "holds 2"
    // records a RangeFault and fails.
    ok = ok && r.Line("holds") && r.Int(&n, open, open);
    for (OrderRecord& o : a.arrOpenOrders)
        ok = ok && r.Num(&o.fSwap) && r.Int(&o.nSwapTime, kMinInt, kMaxInt) && r.Num(&o.fMargin);
    const auto count = static_cast<long long>(closed->size());
    ok = ok && r.Done() && r.Line("held") && r.Int(&n, count, count);
    for (OrderRecord& o : *closed)
        ok = ok && r.Num(&o.fSwap) && r.Int(&o.nSwapTime, kMinInt, kMaxInt) && r.Num(&o.fMargin);
    return ok && r.Done();
}

}  // namespace run_file
