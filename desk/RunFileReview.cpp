/*
 * Writes and reads the review lines: the next ticket, each open and closed order's ticket with its
 * best and worst price, the equity points, and the notes with their tags. GetReview reads them in
 * the writer's order. It checks ticket bounds, the order of equity times and each note through
 * CTradeNotes, and replaces the equity list and the notes only once all of their lines have read.
 * GiveTickets numbers the orders itself for files that lack these lines.
 */
#include "desk/RunFileReview.h"

#include <algorithm>

#include "desk/RunFileItems.h"

namespace run_file {

namespace {

// Order tickets are read from 0 to one below this, and each must lie below a next ticket of at
// most this. So even the highest ticket leaves a next one that fits.
constexpr long long kMaxTicket = 2147483647;

void PutTickets(Writer& w, const char* key, const std::vector<OrderRecord>& orders) {
    w.Word(key).Int(static_cast<long long>(orders.size()));
    for (const OrderRecord& o : orders) w.Int(o.nTicket).Num(o.fBestPrice).Num(o.fWorstPrice);
    w.End();
}

// The count must equal the list's size, and the triples are assigned to the orders by position.
bool GetTickets(Reader& r, const char* key, std::vector<OrderRecord>* orders) {
    long long n = 0;
    const auto count = static_cast<long long>(orders->size());
    bool ok = r.Line(key) && r.Int(&n, count, count);
    for (OrderRecord& o : *orders)
        ok = ok && r.Int(&o.nTicket, 0, kMaxTicket - 1) && r.Num(&o.fBestPrice) &&
             r.Num(&o.fWorstPrice);
    return ok && r.Done();
}

}  // namespace

bool HasReviewLines(const CRunState& run) {
    const AccountState& a = run.account;
    if (a.nNextTicket != 1 || !a.arrEquity.empty() || !run.notes.All().empty()) return true;
    for (const OrderRecord& o : a.arrOpenOrders)
        if (o.nTicket != 0 || o.fBestPrice != 0.0) return true;
    for (const OrderRecord& o : a.arrHstOrders)
        if (o.nTicket != 0 || o.fBestPrice != 0.0) return true;
    return false;
}

void PutReview(Writer& w, const CRunState& run) {
    const AccountState& a = run.account;
    w.Word("tickets").Int(a.nNextTicket).End();
    PutTickets(w, "opentickets", a.arrOpenOrders);
    PutTickets(w, "closedtickets", a.arrHstOrders.ToVector());
    w.Word("equity").Int(static_cast<long long>(a.arrEquity.size())).End();
    for (const EquityPoint& p : a.arrEquity)
        w.Word("point").Int(p.nTime).Num(p.fBalance).Num(p.fEquity).Num(p.fLow).End();
    w.Word("notes").Int(static_cast<long long>(run.notes.All().size())).End();
    for (const auto& [ticket, note] : run.notes.All()) {
        w.Word("note")
            .Int(ticket)
            .Text(note.strNote)
            .Int(static_cast<long long>(note.arrTags.size()));
        for (const std::string& tag : note.arrTags) w.Text(tag);
        w.End();
    }
}

// The open orders and `closed` must already be filled, since the ticket lines are matched to them
// by count and position.
bool GetReview(Reader& r, CRunState* run, std::vector<OrderRecord>* closed) {
    AccountState& a = run->account;
    bool ok = r.Line("tickets") && r.Int(&a.nNextTicket, 1, kMaxTicket) && r.Done();
    ok = ok && GetTickets(r, "opentickets", &a.arrOpenOrders) &&
         GetTickets(r, "closedtickets", closed);
    // Every ticket given lies below the next one.
    for (const OrderRecord& o : a.arrOpenOrders) ok = ok && o.nTicket < a.nNextTicket;
    for (const OrderRecord& o : *closed) ok = ok && o.nTicket < a.nNextTicket;
    long long n = 0;
    ok = ok && r.Line("equity") && r.Int(&n, 0, kMaxCount) && r.Done();
    std::vector<EquityPoint> equity;
    for (long long i = 0; ok && i < n; ++i) {
        EquityPoint p;
        // A point's time has the same bounds as a ticket, 0 to the 32-bit maximum.
        ok = r.Line("point") && r.Int(&p.nTime, 0, kMaxTicket) && r.Num(&p.fBalance) &&
             r.Num(&p.fEquity) && r.Num(&p.fLow) && r.Done() &&
             // In time order, each at its own time.
             (equity.empty() || equity.back().nTime < p.nTime);
        equity.push_back(p);
    }
    // The equity list is replaced only when every point read, so a fault leaves the run's list as
    // it was.
    if (ok) a.arrEquity = GrowingList<EquityPoint>(equity);
    ok = ok && r.Line("notes") && r.Int(&n, 0, kMaxCount) && r.Done();
    CTradeNotes notes;
    for (long long i = 0; ok && i < n; ++i) {
        std::int32_t ticket = 0;
        std::string text;
        long long tags = 0;
        // A note that `notes` refuses through SetNote fails the read. The tag count is bounded by
        // kMaxTags before any tag is read.
        ok = r.Line("note") && r.Int(&ticket, 0, kMaxTicket - 1) && r.Text(&text) &&
             r.Int(&tags, 0, static_cast<long long>(CTradeNotes::kMaxTags)) &&
             notes.SetNote(ticket, text);
        std::vector<std::string> list;
        for (long long k = 0; ok && k < tags; ++k) {
            std::string tag;
            ok = r.Text(&tag);
            list.push_back(tag);
        }
        ok = ok && r.Done() && notes.SetTags(ticket, list);
    }
    // The notes are built apart and copied in only when all of them read.
    if (ok) run->notes = notes;
    return ok;
}

// Closed orders are gathered first, then open ones, and stable-sorted by open time. Equal times
// keep closed before open and each list's own order. An order takes the ticket of an earlier one
// that matches its time, symbol, direction and open price when either of the two is a partial
// close; otherwise it takes the next number. For example, a partial A and an open B that match at
// time 100 both get 1, and nNextTicket becomes 2.
void GiveTickets(AccountState* account, std::vector<OrderRecord>* closed) {
    std::vector<OrderRecord*> all;
    for (OrderRecord& o : *closed) all.push_back(&o);
    for (OrderRecord& o : account->arrOpenOrders) all.push_back(&o);
    std::stable_sort(all.begin(), all.end(), [](const OrderRecord* a, const OrderRecord* b) {
        return a->nOpenTime < b->nOpenTime;
    });
    std::int32_t next = 1;
    for (std::size_t i = 0; i < all.size(); ++i) {
        OrderRecord& o = *all[i];
        // Cleared so that the inner loop, which stops once a ticket is set, starts from none.
        o.nTicket = 0;
        for (std::size_t j = 0; j < i && !o.nTicket; ++j) {
            const OrderRecord& p = *all[j];
            if (p.nOpenTime == o.nOpenTime && p.Symbol() == o.Symbol() &&
                p.nDirection == o.nDirection && p.fOpenPrice == o.fOpenPrice &&
                (p.nCloseReason == OrderRecord::kByPartial ||
                 o.nCloseReason == OrderRecord::kByPartial))
                o.nTicket = p.nTicket;
        }
        if (!o.nTicket) o.nTicket = next++;
    }
    // One above the highest ticket given, or 1 when there are no orders.
    account->nNextTicket = next;
}

}  // namespace run_file
