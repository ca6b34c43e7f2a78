#pragma once

#include <string>
#include <vector>

#include "trade/Challenge.h"

// A broken rule as the trainee reads it: "日亏损限额", "最大亏损限额",
// "期限" ("" for none).
std::string ChallengeRuleText(ChallengeRule rule);

// The session's line: "challenge <active|passed|failed> <daily|max|days|->
// daily_room <money> max_room <money> progress <per cent> days <n>", money
// and per cent with two decimals, days the trading days with a trade.
std::string ChallengeLine(const ChallengeState& state, const ChallengeView& view);

// The live panel's lines: where the challenge stands (and why it failed),
// the room left to each limit with the equity it lies at, the progress to
// the target, the days traded against the minimum and the days used against
// the limit.
std::vector<std::string> ChallengePanelLines(const ChallengeState& state,
                                             const ChallengeView& view);
