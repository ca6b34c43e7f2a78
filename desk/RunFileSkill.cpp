/*
 * Writes and reads the skill lines: origin (the run's name and its random start flag), the three
 * challenge lines, then the drill lines. GetChallenge fills a local state, checks its fields
 * against each other and copies it out only when all agree. GetSkill sets bRandomStart and
 * strRunId before the challenge is read, so a later failure leaves those two already set.
 */
#include "desk/RunFileSkill.h"

#include <cmath>
#include <limits>

#include "desk/RunFileDrill.h"

namespace run_file {

namespace {

constexpr long long kMaxTime = std::numeric_limits<std::int32_t>::max();
// Days since 1970 of the times a run can hold, with a day to spare.
constexpr long long kMaxDay = kMaxTime / 86400 + 2;

// A money value must be finite and below 1e15 in size; a NaN fails isfinite.
bool Money(Reader& r, double* v) {
    return r.Num(v) && std::isfinite(*v) && std::fabs(*v) < 1e15;
}

}  // namespace

// Only lowercase hex digits pass, so "AB" fails.
bool IsRunId(const std::string& id) {
    return !id.empty() && id.size() <= 32 &&
           id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

bool HasSkillLines(const CRunState& run) {
    if (!run.strRunId.empty() || run.bRandomStart || HasDrillLines(run.drill)) return true;
    if (run.challenge.status != ChallengeStatus::kNone) return true;
    // A challenge ended after its breach leaves the orders it closed.
    for (const OrderRecord& o : run.account.arrHstOrders)
        if (o.nCloseReason == OrderRecord::kByBreach) return true;
    return false;
}

namespace {

void PutChallenge(Writer& w, const ChallengeState& c) {
    w.Word("challenge")
        .Int(static_cast<int>(c.status))
        .Int(static_cast<int>(c.failed))
        .Int(c.bPractice)
        .End();
    const ChallengeRules& rules = c.rules;
    w.Word("challengerules")
        .Num(rules.fTarget)
        .Num(rules.fDaily)
        .Num(rules.fMax)
        .Int(rules.bTrailing)
        .Int(rules.nMinDays)
        .Int(rules.nDays)
        .End();
    w.Word("challengestate")
        .Num(c.fDeposit)
        .Int(c.nStart)
        .Int(c.nDay)
        .Num(c.fDayStart)
        .Num(c.fPeak)
        .Int(c.nDaysIn)
        .Int(c.nTradeDays)
        .Int(c.nLastTradeDay)
        .Int(c.nEnd)
        .End();
}

bool GetChallenge(Reader& r, ChallengeState* out) {
    ChallengeState c;
    int status = 0, failed = 0;
    bool ok = r.Line("challenge") && r.Int(&status, 0, 3) && r.Int(&failed, 0, 3) &&
              r.Int(&c.bPractice, 0, 1) && r.Done();
    // The casts run even after a failed read, but `c` reaches `out` only when everything passed.
    c.status = static_cast<ChallengeStatus>(status);
    c.failed = static_cast<ChallengeRule>(failed);
    ChallengeRules& rules = c.rules;
    ok = ok && r.Line("challengerules") && r.Num(&rules.fTarget) && r.Num(&rules.fDaily) &&
         r.Num(&rules.fMax) && r.Int(&rules.bTrailing, 0, 1) &&
         r.Int(&rules.nMinDays, 0, kMaxChallengeDays) &&
         r.Int(&rules.nDays, 0, kMaxChallengeDays) && r.Done();
    // -1 is the lowest value accepted for the times and days. For nEnd, that -1 is what a
    // challenge without an outcome must hold.
    ok = ok && r.Line("challengestate") && Money(r, &c.fDeposit) &&
         r.Int(&c.nStart, -1, kMaxTime) && r.Int(&c.nDay, -1, kMaxDay) && Money(r, &c.fDayStart) &&
         Money(r, &c.fPeak) && r.Int(&c.nDaysIn, 0, kMaxChallengeDays + 1) &&
         r.Int(&c.nTradeDays, 0, kMaxChallengeDays * 7) && r.Int(&c.nLastTradeDay, -1, kMaxDay) &&
         r.Int(&c.nEnd, -1, kMaxTime) && r.Done();
    if (!ok) return false;
    const bool none = c.status == ChallengeStatus::kNone;
    // Rules within their bounds, a failure with its rule and only then, an
    // end only for an outcome, practice only after a failure.
    if (!none && !RulesFault(rules).empty()) return false;
    if ((c.status == ChallengeStatus::kFailed) != (c.failed != ChallengeRule::kNone)) return false;
    const bool over = c.status == ChallengeStatus::kPassed || c.status == ChallengeStatus::kFailed;
    // Passed or failed needs nEnd of 0 or more, any other status needs -1. So passed with -1, or
    // none with 5, is refused.
    if (over != (c.nEnd >= 0)) return false;
    if (c.bPractice && c.status != ChallengeStatus::kFailed) return false;
    // Written as a negated test so that a NaN deposit, which is not above 0, is also refused.
    if (!none && !(c.fDeposit > 0.0)) return false;
    *out = c;
    return true;
}

}  // namespace

void PutSkill(Writer& w, const CRunState& run) {
    // An empty name is written as "-" and read back as empty. "-" is not hex, so it cannot clash
    // with a real name.
    w.Word("origin").Text(run.strRunId.empty() ? "-" : run.strRunId).Int(run.bRandomStart).End();
    PutChallenge(w, run.challenge);
    PutDrill(w, run.drill);
}

bool GetSkill(Reader& r, CRunState* run) {
    std::string id;
    bool ok = r.Line("origin") && r.Text(&id) && r.Int(&run->bRandomStart, 0, 1) && r.Done();
    if (!ok || (id != "-" && !IsRunId(id))) return false;
    run->strRunId = id == "-" ? "" : id;
    // The drill is read only after the challenge lines succeed.
    return GetChallenge(r, &run->challenge) && GetDrill(r, &run->drill);
}

}  // namespace run_file
