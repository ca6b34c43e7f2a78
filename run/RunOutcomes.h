#pragma once

// What the run's moves and trades come to (run/TrainingRun.h): the run
// changes itself and says what came of it; the window or a script turns it
// into what the trainee sees.
#include <string>

#include "desk/StopRules.h"

enum class RunStepStatus { kStepped, kNoPair, kAtEnd };
struct RunStepOutcome {
    RunStepStatus status = RunStepStatus::kStepped;
    bool bStopsClosed = false;  // a stop or target closed orders on the way
};

enum class RunJumpStatus { kJumped, kJumpedToEnd, kAlreadyPast, kAtEnd, kNoPair };
struct RunJumpOutcome {
    RunJumpStatus status = RunJumpStatus::kJumped;
    bool bStopsClosed = false;
};

// kStopped: the challenge failed and trading stopped.
// kNoMoney: a broker account cannot count the order in its currency or has
// not the free margin for it (strFault says which).
enum class RunTradeStatus {
    kDone,
    kNoPair,
    kNoBar,
    kNoOrder,
    kBadLevels,
    kBadPrice,
    kBadLots,
    kNoMoney,
    kStopped  // a failed challenge stopped trading
};
struct RunTradeOutcome {
    RunTradeStatus status = RunTradeStatus::kDone;
    StopFault fault = StopFault::kNone;  // with kBadLevels
    std::string strFault{};              // with kBadPrice, kBadLots, kNoMoney: what is wrong
};
