#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "trade/Account.h"
#include "trade/Challenge.h"

// What the market did to the trainee's orders while the replay moved (a
// step, auto-play's step or a jump): an entry order filled, an order closed
// at its stop, its target or its trailing stop, an entry order expired; on a
// broker account a margin call (fPrice holds the margin level), a position
// stopped out, an entry order's fill cancelled for want of free margin.
struct MoveEvent {
    enum Kind {
        kFill,
        kStop,
        kTarget,
        kTrail,
        kExpiry,
        kMarginCall,
        kStopOut,
        kNoMargin,
        kBreach,  // a position closed when the equity broke a challenge's limit
        kPassed,  // the challenge passed
        kFailed,  // the challenge failed (strSymbol holds the rule: "daily", "max", "days")
    };
    Kind kind = kFill;
    int nDirection = 1;  // 1 buy, -1 sell
    double fLots = 0.0;
    std::string strSymbol;
    double fPrice = 0.0;  // the fill's, the close's, the expired order's
    std::int32_t nTime = 0;
    double fPoint = 0.0;  // of the pair, for the price's decimals
    bool operator==(const MoveEvent&) const = default;
};

// The account's orders before a move, to tell what the move did. Holds the
// open and entry orders (a few) and counts of the rest: taking it costs
// nothing that grows with the run.
struct AccountMarks {
    int nClosed = 0;
    int nRemoved = 0;
    int nMarginCalls = 0;
    std::vector<OrderRecord> arrOpen;
    std::vector<PendingOrder> arrPending;
};

AccountMarks MarkAccount(const CAccount& account);

// The events since `before`, in the order they happened (fills before
// closes at the same minute).
std::vector<MoveEvent> EventsSince(const CAccount& account, const AccountMarks& before);

// The challenge's outcome that came since `seen` (kNone, kActive or an
// outcome already told): kPassed or kFailed at its time; none otherwise.
std::vector<MoveEvent> ChallengeEvents(ChallengeStatus seen, const ChallengeState& now);

// "fill", "stop", "target", "trail", "expiry", "margincall", "stopout",
// "nomargin", "breach", "challenge passed", "challenge failed": a session's
// word for it.
const char* MoveEventName(MoveEvent::Kind kind);

// "<what> BUY 0.10 EURUSD 1.13684 <time>": `what` first, then the side,
// lots, pair, price and the time as the caller shows it; a margin call's
// "<what> 87.25% <time>"; a challenge's outcome "<what> <time>".
std::string MoveEventText(const MoveEvent& event, const std::string& what, const std::string& time);
