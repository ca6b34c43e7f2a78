/*
 * Drives the skill side of a run: turning it into a challenge and judging it after each move,
 * running the prediction drill, and writing each ended run once into the skill record. The state
 * lives in the run (m_run) and in three members here. m_seen holds the challenge status already
 * told, so Judge reports only a change. m_end pins a resumed failed run to its failure, and
 * m_bEnded lets EndRun write at most once until BeginRun, RunLoaded or StartChallenge clears it.
 * RunRecord builds the record from the run's account, drill, challenge and journal, and EndRun
 * hands it to the writer that SetRecord or SetRecordFile installed.
 */
#include <algorithm>
#include <ctime>
#include <random>

#include "data/PairHistory.h"
#include "data/Period.h"
#include "desk/ChallengeText.h"
#include "desk/Journal.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "window/SkillControl.h"
#include "window/TarvelloWindow.h"

namespace {

// Two 32-bit draws from the random device, the first shifted into the high half, make a 64-bit id
// written as 16 zero-padded lower-case hex digits.
std::string NewRunId() {
    std::random_device device;
    std::uint64_t id = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    return FormatString("%016llx", static_cast<unsigned long long>(id));
}

}  // namespace

bool CSkillControl::StartChallenge(const ChallengeRules& rules) {
    // RulesFault gives an empty string for rules it accepts; any text it gives is the reason
    // shown, and the run is left as it was.
    if (const std::string fault = RulesFault(rules); !fault.empty()) {
        m_port.MessageBox(fault);
        return false;
    }
    // A run that has no id yet gets one here, keeping its random-start flag, so the challenge's
    // record has a name.
    if (m_run.RunId().empty()) m_run.SetOrigin(NewRunId(), m_run.IsRandomStart());
    m_run.StartChallenge(rules);
    // The new challenge counts as already told as active, so the next Judge reports only a later
    // pass or failure. Clearing m_end and m_bEnded lets this challenge's run be recorded afresh
    // even after an earlier end.
    m_seen = ChallengeStatus::kActive;
    m_end.reset();
    m_bEnded = false;
    m_port.StateChanged(CWindowPort::kChallenge);
    return true;
}

void CSkillControl::GoOnAsPractice() {
    m_run.GoOnAsPractice();
    m_port.StateChanged(CWindowPort::kChallenge);
}

void CSkillControl::EndChallenge() {
    m_run.EndChallenge();
    m_seen = ChallengeStatus::kNone;
    m_port.StateChanged(CWindowPort::kChallenge);
}

void CSkillControl::Judge() {
    const ChallengeState& state = m_run.Challenge().State();
    // Only a status that differs from the last one told produces events; an unchanged status
    // returns without telling the view.
    if (state.status == m_seen) return;
    const std::vector<MoveEvent> events = ChallengeEvents(m_seen, state);
    // Updated before the events go out, so the same change is never told twice.
    m_seen = state.status;
    m_port.StateChanged(CWindowPort::kChallenge);
    if (events.empty()) return;
    m_port.EventsHappened(events, m_run.IsBlind());
    // A failure ends the challenge's run; what follows is practice.
    if (state.status == ChallengeStatus::kFailed) {
        // Play stops at the failure and the run is written as failed; m_bEnded then keeps the
        // practice that follows out of the record.
        m_core.StopPlay();
        EndRun(RunEnd::kFailed);
    }
}

namespace {

// The drill's view of the bar now shown: the active cursor's period and index, with the last bar's
// time and close.
DrillBar BarNow(const CTrainingRun& run) {
    DrillBar bar;
    bar.nPeriod = run.Cursor().GetPeriod();
    bar.nIndex = run.Cursor().GetIndex();
    bar.nTime = run.Chart().GetLastBar().time;
    bar.fClose = run.Chart().GetLastBar().close;
    return bar;
}

}  // namespace

void CSkillControl::SetDrill(bool on, std::optional<std::uint64_t> seed) {
    CDrill& drill = m_run.Drill();
    // Asking for the state already in force does nothing, so a repeated switch-on neither reseeds
    // nor asks again.
    if (on == drill.IsOn()) return;
    if (!on) {
        drill.Stop();
        return;
    }
    // A blind exercise: the dates would tell what came next.
    if (!m_run.IsBlind()) m_window.Replay().SetBlind(true);
    if (!seed) {
        std::random_device device;
        // Without a seed, one is drawn the same way as a run id; a given seed reproduces the bars
        // asked at.
        seed = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    }
    drill.Start(*seed);
    // A question is asked at once only when the chart has a bar to ask about.
    if (m_run.Chart().HasLastBar()) {
        drill.Ask(BarNow(m_run));
        AskNow();
    }
}

bool CSkillControl::Predict(bool up, double percent) {
    std::string error;
    // The drill's Answer fills `error` when it refuses, and the message is shown as it is.
    if (!m_run.Drill().Answer(up, percent, &error)) {
        m_port.MessageBox(error);
        return false;
    }
    return true;
}

void CSkillControl::DrillAfterMove() {
    CDrill& drill = m_run.Drill();
    // Without a last bar there is nothing to score or ask, so the drill is not stepped.
    if (!m_run.Chart().HasLastBar()) return;
    const CPairHistory& pair = m_run.Pair();
    const int shown = m_run.Cursor().GetIndex();
    const int period = m_run.Cursor().GetPeriod();
    // The callback lets the drill read the close of an earlier bar in order to score an answer. It
    // gives no value for another period or for an index past the one shown, so no price the replay
    // has not reached is used. For example, with index 120 shown, a request for bar 125 gets
    // nullopt.
    drill.OnBar(BarNow(m_run), [&pair, shown, period](int p, int index) -> std::optional<double> {
        // Only bars the replay has shown.
        BarRecord bar;
        if (p != period || index > shown || !pair.Read(bar, index, p)) return std::nullopt;
        return bar.close;
    });
    AskNow();
}

void CSkillControl::AskNow() {
    const std::optional<DrillQuestion>& question = m_run.Drill().Pending();
    if (!question) return;
    // When the port gives a direction and a per cent, they answer the question through Predict,
    // which shows any refusal; with no reply the question stays pending.
    if (const auto answer = m_port.AskPrediction(question->nHorizon))
        Predict(answer->first, answer->second);
}

void CSkillControl::BeginRun(bool randomStart) {
    m_run.SetOrigin(NewRunId(), randomStart);
    // The status at the start of the new run counts as told, so Judge does not report it.
    // m_bWasBlind starts over because blindness is counted per run.
    m_seen = m_run.Challenge().State().status;
    m_end.reset();
    m_bWasBlind = false;
    m_bEnded = false;
    m_port.StateChanged(CWindowPort::kChallenge);
}

void CSkillControl::RunLoaded() {
    const ChallengeState& state = m_run.Challenge().State();
    m_seen = state.status;
    m_end.reset();
    // A saved run whose challenge had failed keeps that end, so EndRun writes it as failed however
    // it is ended now.
    if (state.status == ChallengeStatus::kFailed) m_end = RunEnd::kFailed;
    // A run loaded blind is still recorded as blind if its dates are shown later.
    m_bWasBlind = m_run.IsBlind();
    m_bEnded = false;
    m_port.StateChanged(CWindowPort::kChallenge);
}

SkillRun CSkillControl::RunRecord(RunEnd end) const {
    SkillRun r;
    r.strRunId = m_run.RunId();
    // The end time is the wall clock in seconds at the moment the record is built.
    r.nEndedAt = static_cast<std::int64_t>(std::time(nullptr));
    r.end = end;
    r.strSymbol = m_run.Symbol();
    for (int k = 0; k < m_run.ChartCount(); ++k)
        r.strPeriods +=
            (k ? "," : "") + std::string(period::Name(m_run.View(k).Cursor().GetPeriod()));
    r.bBlind = m_run.IsBlind() || m_bWasBlind;
    r.bRandomStart = m_run.IsRandomStart();
    const auto& equity = m_run.Account().Equity();
    // The span is taken from the times of the first and last equity samples; with no samples both
    // stay at SkillRun's defaults.
    if (equity.size() > 0) {
        r.nFrom = equity[0].nTime;
        r.nTo = equity[equity.size() - 1].nTime;
    }
    // The end of the history shows the dates.
    r.bRevealed = !m_run.IsBlind() || end == RunEnd::kFinished;
    r.fDeposit = m_run.Terms().Deposit();
    // Net profit is the margin balance less the deposit from the run's terms.
    r.fNetProfit = m_run.Account().Margin().fBalance - r.fDeposit;
    r.arrForecasts = m_run.Drill().Forecasts();
    // The drill counts when it is on now, or when it holds any answer from earlier.
    r.bDrill = m_run.Drill().IsOn() || !m_run.Drill().State().answers.empty();
    const ChallengeState& c = m_run.Challenge().State();
    if (c.status != ChallengeStatus::kNone) {
        r.strChallenge = RulesText(c.rules);
        r.strOutcome = ChallengeStatusName(c.status);
        if (c.status == ChallengeStatus::kFailed) r.strFailedRule = ChallengeRuleName(c.failed);
    }
    // The journal is taken by value, and each of its entries becomes one trade in the record, with
    // its R, excursions, close reason and tags.
    const CJournal journal = m_run.Journal();
    for (const CJournal::Entry& e : journal.Entries()) {
        SkillTrade t;
        t.strSymbol = e.order.Symbol();
        t.nDirection = e.order.nDirection;
        t.fLots = e.order.fOrderSize;
        t.fProfit = e.order.fprofit;
        t.fR = e.fR;
        t.fMfePips = e.excursion.fMfePips;
        t.fMaePips = e.excursion.fMaePips;
        t.nOpenTime = e.order.nOpenTime;
        t.nCloseTime = e.order.nCloseTime;
        t.strCloseReason = CJournal::ReasonName(e.order.nCloseReason);
        t.arrTags = e.arrTags;
        r.arrTrades.push_back(std::move(t));
    }
    return r;
}

void CSkillControl::SetRecordFile(std::function<std::string()> path) {
    // Opened for each run, so that two trainers share it through SQLite's
    // locks.
    m_write = [this, path = std::move(path)](const SkillRun& run, std::string* error) {
        CSkillRecord record;
        const bool opened = record.Open(path());
        // A notice from opening is shown even when the write then succeeds.
        if (!record.Notice().empty()) m_port.MessageBox(record.Notice());
        if (!opened || !record.AddRun(run)) {
            *error = record.Error();
            return false;
        }
        return true;
    };
}

void CSkillControl::EndRun(RunEnd end) {
    // A run ends once: what follows its end (practice after a failure, a
    // retrain after the history's end) is no part of it.
    if (m_bEnded || !m_write || m_run.Symbol().empty()) return;
    // A run resumed after its challenge failed stays failed.
    if (m_end) end = *m_end;
    m_bWasBlind = m_bWasBlind || m_run.IsBlind();
    // A run never given an id gets one now, so its record has a name.
    if (m_run.RunId().empty()) m_run.SetOrigin(NewRunId(), m_run.IsRandomStart());
    const SkillRun record = RunRecord(end);
    // An empty run is skipped and m_bEnded stays false, so a later end of the same run can still
    // write it once it has a trade, an answer or a challenge.
    if (record.arrTrades.empty() && record.strChallenge.empty() && record.arrForecasts.empty())
        return;
    // The run is marked as ended before the write, so a failed write is only reported and is not
    // tried again on a later end.
    m_bEnded = true;
    std::string error;
    if (!m_write(record, &error))
        m_port.MessageBox(
            FormatString(Tr("CTarvelloWindow", "训练记录没有写入：%s").c_str(), error.c_str()));
}
