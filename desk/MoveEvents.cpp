/*
 * Tells what a replay move did to the trainee's account by comparing the account after the move
 * with a snapshot taken before it. MarkAccount must run before the move and EventsSince after it,
 * on the same account. EventsSince reads only the history and removed-order lists past the
 * snapshot's counts, compares open and entry orders with the snapshot's copies, and returns one
 * sorted list of events. ChallengeEvents reports a challenge outcome once. MoveEventName and
 * MoveEventText turn an event into a session's words.
 */
#include "desk/MoveEvents.h"

#include <algorithm>

#include "chart/Kbar.h"
#include "platform/Format.h"

namespace {

// The same order before and after: what opened it does not change.
bool SameOrder(const OrderRecord& a, const OrderRecord& b) {
    // Only opening fields are compared, so an order whose stop, target or trail changed during the
    // move still matches its snapshot.
    return a.strSymbol == b.strSymbol && a.nOpenTime == b.nOpenTime &&
           a.fOpenPrice == b.fOpenPrice && a.nDirection == b.nDirection &&
           a.fOrderSize == b.fOrderSize;
}

MoveEvent EventOf(MoveEvent::Kind kind, const OrderRecord& order, double price, std::int32_t time) {
    // The caller chooses the kind, price and time; pair, side, lots and point come from the order.
    return MoveEvent{kind, order.nDirection, order.fOrderSize, order.strSymbol, price,
                     time, order.fPoint};
}

}  // namespace

// Open and entry orders are copied whole; closed orders, removed orders and margin calls are kept
// only as counts, which EventsSince later uses as start indices and thresholds.
AccountMarks MarkAccount(const CAccount& account) {
    AccountMarks marks;
    const COrder& book = account.Book();
    marks.nClosed = book.GetHstOrderCount();
    marks.nRemoved = static_cast<int>(account.Removed().size());
    marks.nMarginCalls = account.MarginCalls();
    for (int k = 0; k < book.GetOpenOrderCount(); ++k)
        marks.arrOpen.push_back(book.GetOpenOrder(k));
    marks.arrPending = account.Pending();
    return marks;
}

std::vector<MoveEvent> EventsSince(const CAccount& account, const AccountMarks& before) {
    const COrder& book = account.Book();
    std::vector<MoveEvent> events;
    // Orders that were not open before: filled entry orders (still open or
    // already closed again).
    std::vector<OrderRecord> opened;
    const auto wasOpen = [&](const OrderRecord& order) {
        return std::any_of(before.arrOpen.begin(), before.arrOpen.end(),
                           [&](const OrderRecord& o) { return SameOrder(o, order); });
    };
    // An order open now that matches no snapshot order was filled during the move.
    for (int k = 0; k < book.GetOpenOrderCount(); ++k)
        if (const OrderRecord order = book.GetOpenOrder(k); !wasOpen(order))
            opened.push_back(order);
    // History past the snapshot's count holds only orders closed during the move.
    for (int k = before.nClosed; k < book.GetHstOrderCount(); ++k) {
        const OrderRecord order = book.GetHstOrder(k);
        // A partial close adds no event and is never offered as a fill for an entry order.
        if (order.nCloseReason == OrderRecord::kByPartial) continue;
        // Closed, yet not open before: it was filled and closed within the same move, so it still
        // needs its fill event.
        if (!wasOpen(order)) opened.push_back(order);
        // Only these four close reasons add an event; any other reason adds none.
        if (order.nCloseReason == OrderRecord::kByTakeProfit) {
            events.push_back(
                EventOf(MoveEvent::kTarget, order, order.fClosePrice, order.nCloseTime));
        } else if (order.nCloseReason == OrderRecord::kByStopOut) {
            events.push_back(
                EventOf(MoveEvent::kStopOut, order, order.fClosePrice, order.nCloseTime));
        } else if (order.nCloseReason == OrderRecord::kByBreach) {
            events.push_back(
                EventOf(MoveEvent::kBreach, order, order.fClosePrice, order.nCloseTime));
        } else if (order.nCloseReason == OrderRecord::kByStopLoss) {
            // A trailing stop is one the order trailed while open.
            bool trailed = false;
            // No break, so the last matching snapshot decides; a snapshot with nTrailPoints above
            // 0 makes the stop a trailing one.
            for (const OrderRecord& o : before.arrOpen)
                if (SameOrder(o, order)) trailed = o.nTrailPoints > 0;
            events.push_back(EventOf(trailed ? MoveEvent::kTrail : MoveEvent::kStop, order,
                                     order.fClosePrice, order.nCloseTime));
        }
    }
    // Entry orders gone: expired (the removed list says so) or filled.
    std::vector<PendingOrder> gone;
    // An entry order counts as gone when no equal order is still pending.
    for (const PendingOrder& p : before.arrPending)
        if (std::find(account.Pending().begin(), account.Pending().end(), p) ==
            account.Pending().end())
            gone.push_back(p);
    const auto& removed = account.Removed();
    // Negative counts are clamped to 0, so the scan starts at the list's beginning.
    for (std::size_t k = static_cast<std::size_t>(std::max(before.nRemoved, 0)); k < removed.size();
         ++k) {
        const RemovedPending& r = removed[k];
        // Every removed order leaves the gone list, cancelled ones included, so what remains there
        // can only have been filled.
        if (auto it = std::find(gone.begin(), gone.end(), r.order); it != gone.end())
            gone.erase(it);
        if (r.nReason != RemovedPending::kExpired && r.nReason != RemovedPending::kNoMargin)
            continue;
        // Only the fields EventOf reads are set; the event's price and time come from the entry
        // order and its removal.
        OrderRecord shape;
        shape.strSymbol = r.order.strSymbol;
        shape.nDirection = r.order.Direction();
        shape.fOrderSize = r.order.fLots;
        shape.fPoint = r.order.fPoint;
        events.push_back(EventOf(
            r.nReason == RemovedPending::kExpired ? MoveEvent::kExpiry : MoveEvent::kNoMargin,
            shape, r.order.fPrice, r.nTime));
    }

    // Each gone entry order takes the first unclaimed opened order of its pair, side and lots;
    // erasing it keeps two identical entry orders from claiming the same fill. With no match, no
    // fill event is added.
    for (const PendingOrder& p : gone) {
        // Its order: the first opened one of its pair, side and size.
        auto it = std::find_if(opened.begin(), opened.end(), [&](const OrderRecord& o) {
            return o.strSymbol == p.strSymbol && o.nDirection == p.Direction() &&
                   o.fOrderSize == p.fLots;
        });
        if (it == opened.end()) continue;
        events.push_back(EventOf(MoveEvent::kFill, *it, it->fOpenPrice, it->nOpenTime));
        opened.erase(it);
    }
    // A rise of two or more margin calls still yields a single event.
    if (account.MarginCalls() > before.nMarginCalls) {
        MoveEvent call;
        call.kind = MoveEvent::kMarginCall;
        call.fPrice = account.MarginCallLevel();
        call.nTime = account.MarginCallTime();
        events.push_back(call);
    }
    // Earlier times come first. At equal times a fill sorts before any non-fill; other ties keep
    // their push order: closes, then expiries and no-margin cancels, then fills, then the margin
    // call.
    std::stable_sort(events.begin(), events.end(), [](const MoveEvent& a, const MoveEvent& b) {
        if (a.nTime != b.nTime) return a.nTime < b.nTime;
        return (a.kind == MoveEvent::kFill) > (b.kind == MoveEvent::kFill);
    });
    return events;
}

std::vector<MoveEvent> ChallengeEvents(ChallengeStatus seen, const ChallengeState& now) {
    // With seen kPassed and now kPassed nothing returns, so an outcome already told is not
    // repeated; kNone or kActive now also returns nothing.
    if (now.status == seen ||
        (now.status != ChallengeStatus::kPassed && now.status != ChallengeStatus::kFailed))
        return {};
    MoveEvent event;
    event.kind = now.status == ChallengeStatus::kPassed ? MoveEvent::kPassed : MoveEvent::kFailed;
    if (now.status == ChallengeStatus::kFailed) event.strSymbol = ChallengeRuleName(now.failed);
    event.nTime = static_cast<std::int32_t>(now.nEnd);
    return {event};
}

const char* MoveEventName(MoveEvent::Kind kind) {
    switch (kind) {
        case MoveEvent::kFill:
            return "fill";
        case MoveEvent::kStop:
            return "stop";
        case MoveEvent::kTarget:
            return "target";
        case MoveEvent::kTrail:
            return "trail";
        case MoveEvent::kExpiry:
            return "expiry";
        case MoveEvent::kMarginCall:
            return "margincall";
        case MoveEvent::kStopOut:
            return "stopout";
        case MoveEvent::kNoMargin:
            return "nomargin";
        case MoveEvent::kBreach:
            return "breach";
        case MoveEvent::kPassed:
            return "challenge passed";
        case MoveEvent::kFailed:
            return "challenge failed";
    }
    // A value outside the enumerators falls through to the empty name.
    return "";
}

std::string MoveEventText(const MoveEvent& event, const std::string& what,
                          const std::string& time) {
    // Here fPrice is the margin level: 87.25 prints as " 87.25% " between `what` and the time.
    if (event.kind == MoveEvent::kMarginCall)
        return what + FormatString(" %.2f%% ", event.fPrice) + time;
    if (event.kind == MoveEvent::kPassed || event.kind == MoveEvent::kFailed)
        return what + " " + time;
    // The price's decimals come from the pair's point through CKbar::PriceText.
    return what + FormatString(" %s %.2f ", event.nDirection > 0 ? "BUY" : "SELL", event.fLots) +
           event.strSymbol + " " + CKbar::PriceText(event.fPrice, event.fPoint) + " " + time;
}
