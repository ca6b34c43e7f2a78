/*
 * Handles the session's challenge, drill, prediction and run-ending commands by calling the
 * window's skill controller. Every command it recognises returns true, even when malformed, and
 * leaves any message in error. Only words it does not own return false, so the session moves on to
 * its next group.
 */
#include "cli/SkillCommands.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "data/BarTime.h"
#include "desk/ChallengeText.h"
#include "desk/DrillText.h"
#include "window/TarvelloWindow.h"

namespace {

// strtod must consume the whole text. Empty text, trailing characters, infinities and NaN are
// refused; only finiteness is checked here.
bool ParsePercentText(const std::string& text, double* value) {
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

}  // namespace

bool RunSkillCommand(CTarvelloWindow& window, const std::vector<std::string>& a, std::ostream& out,
                     std::string* error) {
    const std::string& cmd = a[0];
    // Besides practice and off, every word after "challenge" is handed to ParseRules, together
    // with error. When no rules come back, no challenge starts.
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
        // A run that is no challenge is reported as an error instead of printing a state line.
        if (challenge.State().status == ChallengeStatus::kNone) {
            *error = "the run is no challenge";
            return true;
        }
        out << ChallengeLine(challenge.State(), window.Run().ChallengeNow()) << "\n";
        return true;
    }
    if (cmd == "drill") {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off"))
            *error = "drill takes on or off";
        else
            // A script's questions come at the same bars every time.
            window.Skill().SetDrill(a[1] == "on", 1);
        return true;
    }
    if (cmd == "predict") {
        double percent = 0.0;
        if (a.size() != 3 || (a[1] != "up" && a[1] != "down") || !ParsePercentText(a[2], &percent))
            *error = "predict takes up or down and a per cent from 50 to 100";
        else
            window.Skill().Predict(a[1] == "up", percent);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "drill") {
        const bool blind = window.Run().IsBlind();
        // Example: the bar time "2005-01-03 09:00" becomes "2005-01-03T09:00". In a blind run it
        // becomes "****-**-**T09:00", so each time stays one word on the line.
        for (const std::string& line : DrillLines(window.Run().Drill(), [blind](std::int64_t time) {
                 const auto t = static_cast<std::int32_t>(time);
                 // One word: the date and the clock joined by a T.
                 std::string text = blind ? "****-**-** " + FormatBarClock(t) : FormatBarTime(t);
                 std::replace(text.begin(), text.end(), ' ', 'T');
                 return text;
             }))
            out << line << "\n";
        return true;
    }
    // Ends the current run as closed first, then retrains, so a new run starts.
    if (cmd == "end" && a.size() == 1) {
        window.Skill().EndRun(RunEnd::kClosed);
        window.Desk().OnRetrain();
        return true;
    }
    return false;
}
