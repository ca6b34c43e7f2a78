/*
 * Parses, checks and formats challenge rules, and tracks one challenge as the replay advances.
 * ParseRules reads name=value words once each, requires target, daily and max, and then applies
 * the bounds in RulesFault. CChallenge keeps a single ChallengeState: Start sets the deposit, day
 * and peak; EnterDay moves the day forward and counts weekdays; Traded counts trade days; and
 * SeeEquity raises the peak. View derives both floors and the target from that state, and Floor,
 * Fail and CheckPass all go through it.
 */
#include "trade/Challenge.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace {

std::string Number(double value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

// The whole text must be one finite number; any trailing text such as "5%" leaves the stream short
// of eof and is rejected. The sign and range are left to RulesFault.
bool ParsePercent(const std::string& text, double* value) {
    std::istringstream in(text);
    double v = 0.0;
    if (!(in >> v) || !in.eof() || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

// Only plain digits are accepted, at most six of them, so stoi cannot overflow; an empty string or
// a sign is rejected.
bool ParseCount(const std::string& text, int* value) {
    if (text.empty() || text.size() > 6 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::stoi(text);
    return true;
}

}  // namespace

// Returns the first bound broken, in the order checked; the negated comparisons also reject NaN.
std::string RulesFault(const ChallengeRules& r) {
    if (!(r.fTarget > 0.0 && r.fTarget <= kMaxTargetPercent))
        return "target is a per cent above 0 and at most 1000";
    if (!(r.fDaily > 0.0 && r.fDaily <= 100.0))
        return "daily is a per cent above 0 and at most 100";
    if (!(r.fMax > 0.0 && r.fMax <= 100.0)) return "max is a per cent above 0 and at most 100";
    if (r.nMinDays < 0 || r.nMinDays > kMaxChallengeDays) return "mindays is from 0 to 1000";
    if (r.nDays < 0 || r.nDays > kMaxChallengeDays) return "days is from 0 to 1000";
    // With days 0, meaning no limit, mindays is bounded only by kMaxChallengeDays.
    if (r.nDays > 0 && r.nMinDays > r.nDays) return "mindays cannot exceed days";
    return "";
}

const std::vector<ChallengePreset>& ChallengePresets() {
    // Built once on the first call; the fields are target, daily, max, trailing, mindays and days.
    static const std::vector<ChallengePreset> presets{
        {"two-step-1", {10.0, 5.0, 10.0, false, 4, 0}},
        {"two-step-2", {5.0, 5.0, 10.0, false, 4, 0}},
        {"one-step", {10.0, 3.0, 6.0, true, 0, 0}},
    };
    return presets;
}

std::string RulesText(const ChallengeRules& r) {
    return "target=" + Number(r.fTarget) + " daily=" + Number(r.fDaily) + " max=" + Number(r.fMax) +
           " trailing=" + (r.bTrailing ? "1" : "0") + " mindays=" + std::to_string(r.nMinDays) +
           " days=" + std::to_string(r.nDays);
}

// Names that are left out keep the ChallengeRules defaults.
std::optional<ChallengeRules> ParseRules(const std::vector<std::string>& words,
                                         std::string* error) {
    ChallengeRules rules;
    std::vector<std::string> seen;
    for (const std::string& word : words) {
        const std::size_t eq = word.find('=');
        const std::string name = word.substr(0, eq);
        const std::string value = eq == std::string::npos ? "" : word.substr(eq + 1);
        // Duplicates are caught by name before the value is read; a word without '=' uses the
        // whole word as its name and then fails below.
        if (std::find(seen.begin(), seen.end(), name) != seen.end()) {
            *error = "challenge names " + name + " twice";
            return std::nullopt;
        }
        seen.push_back(name);
        bool ok = eq != std::string::npos;
        int flag = 0;
        if (name == "target")
            ok = ok && ParsePercent(value, &rules.fTarget);
        else if (name == "daily")
            ok = ok && ParsePercent(value, &rules.fDaily);
        else if (name == "max")
            ok = ok && ParsePercent(value, &rules.fMax);
        else if (name == "trailing")
            ok = ok && ParseCount(value, &flag) && flag <= 1 &&
                 ((rules.bTrailing = flag == 1), true);
        else if (name == "mindays")
            ok = ok && ParseCount(value, &rules.nMinDays);
        else if (name == "days")
            ok = ok && ParseCount(value, &rules.nDays);
        else
            ok = false;
        if (!ok) {
            *error = "challenge takes target=P daily=P max=P [trailing=0|1] [mindays=N] [days=N]";
            return std::nullopt;
        }
    }
    // The required names are checked only after every word has parsed.
    for (const char* required : {"target", "daily", "max"})
        if (std::find(seen.begin(), seen.end(), required) == seen.end()) {
            *error = "challenge takes target=P daily=P max=P [trailing=0|1] [mindays=N] [days=N]";
            return std::nullopt;
        }
    if (std::string fault = RulesFault(rules); !fault.empty()) {
        *error = fault;
        return std::nullopt;
    }
    return rules;
}

const char* ChallengeStatusName(ChallengeStatus status) {
    switch (status) {
        case ChallengeStatus::kActive:
            return "active";
        case ChallengeStatus::kPassed:
            return "passed";
        case ChallengeStatus::kFailed:
            return "failed";
        case ChallengeStatus::kNone:
            break;
    }
    return "none";
}

const char* ChallengeRuleName(ChallengeRule rule) {
    switch (rule) {
        case ChallengeRule::kDaily:
            return "daily";
        case ChallengeRule::kMax:
            return "max";
        case ChallengeRule::kDays:
            return "days";
        case ChallengeRule::kNone:
            break;
    }
    return "-";
}

// The +7 keeps a negative remainder in range: day 0 gives 4 (Thursday), day -1 gives 3, and day 2
// gives 6 (Saturday, not a weekday).
bool IsWeekday(std::int64_t day) {
    // 1970-01-01 was a Thursday.
    const std::int64_t weekday = ((day % 7) + 7 + 4) % 7;  // 0 Sunday
    return weekday >= 1 && weekday <= 5;
}

void CChallenge::Start(const ChallengeRules& rules, double balance, double equity,
                       std::int64_t time, std::int64_t day) {
    // The state is replaced wholesale, so an earlier outcome, its trade days or the practice flag
    // do not carry over.
    m_state = ChallengeState{};
    m_state.rules = rules;
    m_state.status = ChallengeStatus::kActive;
    m_state.fDeposit = balance;
    m_state.nStart = time;
    m_state.nDay = day;
    m_state.fDayStart = std::max(balance, equity);
    m_state.fPeak = std::max(balance, equity);
    m_state.nDaysIn = IsWeekday(day) ? 1 : 0;
}

bool CChallenge::EnterDay(std::int64_t day, double balance, double equity, std::int64_t time) {
    if (!IsActive()) return false;
    // A start time of -1 is fixed here on the first day entered, without counting days or checking
    // the limit.
    if (m_state.nStart < 0) {
        // Started before the run's first bar: from this one on.
        m_state.nStart = time;
        m_state.nDay = day;
        m_state.nDaysIn = IsWeekday(day) ? 1 : 0;
        m_state.fDayStart = std::max(balance, equity);
        return false;
    }
    // Re-entering the same or an earlier day changes nothing.
    if (day <= m_state.nDay) return false;
    // Weekdays only: a long step over a weekend passes five days, not seven.
    for (std::int64_t d = m_state.nDay + 1; d <= day && m_state.nDaysIn <= kMaxChallengeDays; ++d)
        if (IsWeekday(d)) ++m_state.nDaysIn;
    m_state.nDay = day;
    m_state.fDayStart = std::max(balance, equity);
    // Fails on entering the weekday past the limit: with nDays 30, entering the 31st weekday fails
    // it.
    if (m_state.rules.nDays > 0 && m_state.nDaysIn > m_state.rules.nDays) {
        m_state.status = ChallengeStatus::kFailed;
        m_state.failed = ChallengeRule::kDays;
        m_state.nEnd = time;
        return true;
    }
    return false;
}

void CChallenge::Traded(std::int64_t day) {
    // Only the last trade day is remembered, so one day counts once as long as its trades arrive
    // together.
    if (!IsActive() || day == m_state.nLastTradeDay) return;
    m_state.nLastTradeDay = day;
    ++m_state.nTradeDays;
}

void CChallenge::SeeEquity(double equity) {
    if (IsActive()) m_state.fPeak = std::max(m_state.fPeak, equity);
}

double CChallenge::Floor(ChallengeRule* rule) const {
    // The floors do not depend on equity, so any value serves here; a tie goes to the daily floor.
    const ChallengeView view = View(0.0);
    const bool daily = view.fDailyFloor >= view.fMaxFloor;
    if (rule) *rule = daily ? ChallengeRule::kDaily : ChallengeRule::kMax;
    return daily ? view.fDailyFloor : view.fMaxFloor;
}

void CChallenge::Fail(std::int64_t time) {
    if (!IsActive()) return;
    ChallengeRule rule = ChallengeRule::kNone;
    Floor(&rule);
    m_state.status = ChallengeStatus::kFailed;
    m_state.failed = rule;
    m_state.nEnd = time;
}

bool CChallenge::CheckPass(double balance, double equity, std::int64_t time) {
    if (!IsActive()) return false;
    const double target = View(equity).fTargetLevel;
    // Both balance and equity must reach the target: a deposit of 10000 with a target of 10 needs
    // 11000.
    if (balance < target || equity < target || m_state.nTradeDays < m_state.rules.nMinDays)
        return false;
    m_state.status = ChallengeStatus::kPassed;
    m_state.nEnd = time;
    return true;
}

// Example: deposit 10000, day start 10200, daily 5, max 10 gives a daily floor of 9690 and a max
// floor of 9000 (9500 when trailing from a peak of 10500). A target of 8 needs 800 profit, so an
// equity of 10400 shows 50 progress.
ChallengeView CChallenge::View(double equity) const {
    const ChallengeRules& r = m_state.rules;
    ChallengeView v;
    v.fDailyFloor = m_state.fDayStart * (1.0 - r.fDaily / 100.0);
    const double allowed = m_state.fDeposit * r.fMax / 100.0;
    v.fMaxFloor = (r.bTrailing ? m_state.fPeak : m_state.fDeposit) - allowed;
    v.fDailyRoom = std::max(equity - v.fDailyFloor, 0.0);
    v.fMaxRoom = std::max(equity - v.fMaxFloor, 0.0);
    const double targetProfit = m_state.fDeposit * r.fTarget / 100.0;
    v.fTargetLevel = m_state.fDeposit + targetProfit;
    v.fProgress = targetProfit > 0.0 ? (equity - m_state.fDeposit) / targetProfit * 100.0 : 0.0;
    return v;
}
