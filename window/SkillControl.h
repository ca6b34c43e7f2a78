#pragma once

#include <functional>
#include <optional>
#include <string>

#include "desk/SkillRecord.h"
#include "trade/Challenge.h"
#include "window/WindowCore.h"

// What proves skill rather than luck: a run played as a funded-account
// challenge, and the record of every ended run (desk/SkillRecord.h) that
// the progress window reads (window/SkillHandlers.cpp).
class CSkillControl : private CWindowPart {
public:
    CSkillControl(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}

    // --- the challenge ---
    // The run becomes a challenge from its current bar; false (with a
    // message) for rules out of their bounds.
    bool StartChallenge(const ChallengeRules& rules);
    // After a failure: trading is open again, as practice.
    void GoOnAsPractice();
    // The run is no challenge any more.
    void EndChallenge();
    // After a move or a trade: a pass or a failure that came is told as an
    // event, and a failure ends the run into the record.
    void Judge();

    // --- the prediction drill ---
    // On: the run turns blind and a question is asked at the current bar
    // (then at random bars); off: no more questions.
    // `seed` draws the bars asked at (none: a fresh one); a script gives one
    // so that its questions come where they came before.
    void SetDrill(bool on, std::optional<std::uint64_t> seed = std::nullopt);
    // Answers the waiting question; false (with a message) when there is
    // none or the per cent is not 50..100.
    bool Predict(bool up, double percent);
    // After a move: the answers whose bar came are scored, and a question
    // that came is asked.
    void DrillAfterMove();

    // --- the record of runs ---
    // Where ended runs are written (none: nowhere). The function returns
    // false with a message when it could not write.
    using WriteFn = std::function<bool(const SkillRun& run, std::string* error)>;
    void SetRecord(WriteFn write) { m_write = std::move(write); }
    bool HasRecord() const { return static_cast<bool>(m_write); }
    // Ended runs go into the record at the file `path` gives when asked (a
    // record set aside as damaged is told, and a new one started).
    void SetRecordFile(std::function<std::string()> path);
    // The run as it stands written into the record, ended by `end`, once
    // (until another run begins or is loaded; a run resumed, ended again,
    // replaces its record). A run with no trade, no answer and no
    // challenge is not written.
    void EndRun(RunEnd end);
    // A new run begins (retrain, new account, a start at a date or at
    // random): its own name in the record.
    void BeginRun(bool randomStart);
    // A saved run was put in place: it is judged from where it stands.
    void RunLoaded();
    // The run as the record keeps it, ended by `end`.
    SkillRun RunRecord(RunEnd end) const;

private:
    // The waiting question put to the trainee, if the port asks.
    void AskNow();

    WriteFn m_write;
    // The challenge's outcome already told.
    ChallengeStatus m_seen = ChallengeStatus::kNone;
    // The end of a run resumed after its challenge failed; whether the run
    // was blind (the end of the history shows the dates); whether it has
    // ended into the record.
    std::optional<RunEnd> m_end;
    bool m_bWasBlind = false;
    bool m_bEnded = false;
};
