/*
 * Turns a challenge's state and its computed view into text. ChallengeLine gives one untranslated
 * line for the session, and ChallengePanelLines gives translated lines for the live panel.
 * ChallengeRuleText gives the wording of the broken rule, which the panel's failure line uses.
 * Money figures (room, floors, target level, progress) come from the view; limits and day counts
 * come from the state and its rules.
 */
#include "desk/ChallengeText.h"

#include "platform/Format.h"
#include "platform/Translate.h"

// kNone breaks out to the empty string, and so does any value the switch does not list.
std::string ChallengeRuleText(ChallengeRule rule) {
    switch (rule) {
        case ChallengeRule::kDaily:
            return Tr("ChallengeText", "日亏损限额");
        case ChallengeRule::kMax:
            return Tr("ChallengeText", "最大亏损限额");
        case ChallengeRule::kDays:
            return Tr("ChallengeText", "期限");
        case ChallengeRule::kNone:
            break;
    }
    return "";
}

std::string ChallengeLine(const ChallengeState& state, const ChallengeView& view) {
    // Uses the untranslated status and rule names, so this line stays the same in every display
    // language. The days field is the count of trading days with a trade, not the days used.
    return FormatString("challenge %s %s daily_room %.2f max_room %.2f progress %.2f days %d",
                        ChallengeStatusName(state.status), ChallengeRuleName(state.failed),
                        view.fDailyRoom, view.fMaxRoom, view.fProgress, state.nTradeDays);
}

std::vector<std::string> ChallengePanelLines(const ChallengeState& state,
                                             const ChallengeView& view) {
    std::vector<std::string> lines;
    // With no challenge the list comes back empty, so no panel is shown. The other three statuses
    // add their heading line and then all get the same four figure lines.
    switch (state.status) {
        case ChallengeStatus::kActive:
            lines.push_back(Tr("ChallengeText", "挑战进行中"));
            break;
        case ChallengeStatus::kPassed:
            lines.push_back(Tr("ChallengeText", "挑战通过！"));
            break;
        case ChallengeStatus::kFailed:
            // The translated template is filled with the rule's translated text, so both parts
            // follow the display language.
            lines.push_back(FormatString(Tr("ChallengeText", "挑战失败：违反%s").c_str(),
                                         ChallengeRuleText(state.failed).c_str()));
            break;
        case ChallengeStatus::kNone:
            return lines;
    }
    // %% prints a literal per cent sign after the limit, e.g. a daily limit of 5 reads "5.00%".
    lines.push_back(
        FormatString(Tr("ChallengeText", "日亏损限额 %.2f%%：还余 %.2f（净值线 %.2f）").c_str(),
                     state.rules.fDaily, view.fDailyRoom, view.fDailyFloor));
    // A trailing limit changes only the wording; the room and the floor come from the view in both
    // cases.
    lines.push_back(
        FormatString((state.rules.bTrailing
                          ? Tr("ChallengeText", "最大亏损 %.2f%%（跟踪）：还余 %.2f（净值线 %.2f）")
                          : Tr("ChallengeText", "最大亏损 %.2f%%：还余 %.2f（净值线 %.2f）"))
                         .c_str(),
                     state.rules.fMax, view.fMaxRoom, view.fMaxFloor));
    lines.push_back(
        FormatString(Tr("ChallengeText", "盈利目标 %.2f%%：已完成 %.1f%%（目标 %.2f）").c_str(),
                     state.rules.fTarget, view.fProgress, view.fTargetLevel));
    // Days traded are shown against the minimum, e.g. "交易天数 3/5".
    std::string days = FormatString(Tr("ChallengeText", "交易天数 %d/%d").c_str(), state.nTradeDays,
                                    state.rules.nMinDays);
    // The days-used part is added only when the rules set a day limit (nDays > 0).
    if (state.rules.nDays > 0)
        days += FormatString(Tr("ChallengeText", "，已用 %d/%d 个交易日").c_str(), state.nDaysIn,
                             state.rules.nDays);
    lines.push_back(days);
    return lines;
}
