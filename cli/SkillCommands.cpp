#include "cli/SkillCommands.h"

#include <ostream>

#include "desk/ChallengeText.h"
#include "window/TarvelloWindow.h"

bool RunSkillCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                     std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "challenge") {
        if (a.size() == 2 && a[1] == "practice") {
            if (!window.Run().Challenge().StopsTrading())
                *error = "no failed challenge stops trading";
            else
                window.Skill().GoOnAsPractice();
            return true;
        }
        if (a.size() == 2 && a[1] == "off") {
            window.Skill().EndChallenge();
            return true;
        }
        const std::optional<ChallengeRules> rules =
            ParseRules(std::vector<std::string>(a.begin() + 1, a.end()), error);
        if (rules) window.Skill().StartChallenge(*rules);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "challenge") {
        const CChallenge& challenge = window.Run().Challenge();
        if (challenge.State().status == ChallengeStatus::kNone) {
            *error = "the run is no challenge";
            return true;
        }
        out << ChallengeLine(challenge.State(), window.Run().ChallengeNow()) << "\n";
        return true;
    }
    if (cmd == "end" && a.size() == 1) {
        window.Skill().EndRun(RunEnd::kClosed);
        window.Desk().OnRetrain();
        return true;
    }
    return false;
}
