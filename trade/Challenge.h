#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// A funded-account challenge's rules, as prop firms set them: reach a
// profit target without the equity ever falling to the day's loss limit or
// the overall loss limit, trade on enough days, and (optionally) finish
// within so many trading days.
struct ChallengeRules {
    double fTarget = 8.0;    // profit target, per cent of the deposit
    double fDaily = 5.0;     // the day's loss limit, per cent of the day's start
    double fMax = 10.0;      // the overall loss limit, per cent of the deposit
    bool bTrailing = false;  // the overall limit trails the equity's peak
    int nMinDays = 0;        // days with a trade opened, at least
    int nDays = 0;           // trading days to finish in; 0 no limit
    bool operator==(const ChallengeRules&) const = default;
};

// What the rules' numbers may be: per cents above 0 and at most 100 (the
// target up to 1000), days 0..1000.
constexpr double kMaxTargetPercent = 1000.0;
constexpr int kMaxChallengeDays = 1000;
// Empty when the rules are within those bounds, otherwise what is wrong.
std::string RulesFault(const ChallengeRules& rules);

// The presets offered: the two steps of the common two-step challenge and
// the one-step form with its trailing limit.
struct ChallengePreset {
    const char* name;  // "two-step-1", "two-step-2", "one-step"
    ChallengeRules rules;
};
const std::vector<ChallengePreset>& ChallengePresets();

// "target=8 daily=5 max=10 trailing=0 mindays=4 days=0": how a session
// gives them, and how the record keeps them.
std::string RulesText(const ChallengeRules& rules);
// The words of a session's challenge command (after "challenge"): target=P
// daily=P max=P [trailing=0|1] [mindays=N] [days=N], each once, the first
// three required. nullopt with `error` set otherwise.
std::optional<ChallengeRules> ParseRules(const std::vector<std::string>& words, std::string* error);

enum class ChallengeStatus { kNone, kActive, kPassed, kFailed };
enum class ChallengeRule { kNone, kDaily, kMax, kDays };
// "active", "passed", "failed" ("none" for kNone); "daily", "max", "days"
// ("-" for kNone).
const char* ChallengeStatusName(ChallengeStatus status);
const char* ChallengeRuleName(ChallengeRule rule);

// Where a challenge stands; a run keeps it with each step, so that step
// back undoes a breach or a pass.
struct ChallengeState {
    ChallengeRules rules;
    ChallengeStatus status = ChallengeStatus::kNone;
    ChallengeRule failed = ChallengeRule::kNone;
    double fDeposit = 0.0;     // the balance it started with
    std::int64_t nStart = -1;  // the time it started at
    // The trading day it is in (days since 1970 of the date the day is
    // named for), and the higher of the balance and the equity at its start.
    std::int64_t nDay = 0;
    double fDayStart = 0.0;
    double fPeak = 0.0;  // the equity's highest, for a trailing limit
    int nDaysIn = 0;     // trading days (Monday to Friday) it has been in
    int nTradeDays = 0;  // days on which a trade was opened
    std::int64_t nLastTradeDay = -1;
    std::int64_t nEnd = -1;  // the time it passed or failed
    // After a failure the trainee chose to go on as practice: trading is
    // open again, the outcome stays.
    bool bPractice = false;
    bool operator==(const ChallengeState&) const = default;
};

// The figures the live panel and `print challenge` show.
struct ChallengeView {
    double fDailyFloor = 0.0;  // the equity the day's limit lies at
    double fMaxFloor = 0.0;    // the equity the overall limit lies at
    double fDailyRoom = 0.0;   // equity above each floor (0 at or below it)
    double fMaxRoom = 0.0;
    double fTargetLevel = 0.0;
    double fProgress = 0.0;  // per cent of the target's profit made (may be negative)
};

// A challenge's rules applied to the account as the replay moves. Times are
// UTC seconds; `day` is a trading day as CTradingDays names it.
class CChallenge {
public:
    const ChallengeState& State() const { return m_state; }
    void SetState(const ChallengeState& state) { m_state = state; }
    bool IsActive() const { return m_state.status == ChallengeStatus::kActive; }
    // Trading is stopped: the challenge failed and the trainee has not
    // chosen to go on as practice.
    bool StopsTrading() const {
        return m_state.status == ChallengeStatus::kFailed && !m_state.bPractice;
    }
    void GoOnAsPractice() { m_state.bPractice = true; }
    void Clear() { m_state = ChallengeState{}; }

    // A challenge from now: the balance is its deposit. With a `time` of -1
    // its start waits for the first day entered.
    void Start(const ChallengeRules& rules, double balance, double equity, std::int64_t time,
               std::int64_t day);
    // The time reaches `day`: a new day's start is taken from the balance and
    // equity as they stand, the trading days it passed are counted, and a
    // time limit passed fails it. True when that failed it.
    bool EnterDay(std::int64_t day, double balance, double equity, std::int64_t time);
    // A trade was opened on `day`.
    void Traded(std::int64_t day);
    // The equity as the end of a move leaves it: the trailing limit's peak.
    void SeeEquity(double equity);

    // The equity at or below which a rule is broken, and which one: the
    // higher of the two floors (the day's when they are equal).
    double Floor(ChallengeRule* rule = nullptr) const;
    // Whether `equity` (the worst the account came to) breaks a limit.
    bool Breaks(double equity) const { return IsActive() && equity <= Floor(); }
    // The challenge failed at `time` on the rule whose floor was broken.
    void Fail(std::int64_t time);
    // The target and the days met with the balance and equity as they
    // stand: passed at `time`. True when it passed now.
    bool CheckPass(double balance, double equity, std::int64_t time);

    ChallengeView View(double equity) const;

private:
    ChallengeState m_state;
};

// Whether `day` (days since 1970) is a weekday.
bool IsWeekday(std::int64_t day);
