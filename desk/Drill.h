#pragma once

// The prediction drill: at random bars of the replay the trainee is asked
// whether the close a few bars later will be higher or lower than the
// current one, and how sure. Answers resolve as the replay reaches their
// target bar and are scored as forecasts.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "desk/Forecast.h"

// The bar the replay shows: the active chart's period, the bar's index in
// that period's bars, its open time and its close.
struct DrillBar {
    int nPeriod = 0;
    int nIndex = -1;
    std::int64_t nTime = 0;
    double fClose = 0.0;
};

// A question asked at a bar.
struct DrillQuestion {
    int nPeriod = 0;
    int nIndex = 0;
    std::int64_t nTime = 0;
    double fClose = 0.0;
    int nHorizon = 5;
    bool operator==(const DrillQuestion&) const = default;
};

// An answered question, resolved or not yet.
struct DrillAnswer {
    DrillQuestion question;
    bool bSaidUp = true;
    double fConfidence = 0.5;  // 0.5..1, of the side said
    // Resolved: the close N bars later was higher (equal counts as not
    // higher), and that close.
    std::optional<bool> bUp;
    std::optional<double> fLaterClose;
    bool operator==(const DrillAnswer&) const = default;
};

// Everything a saved run keeps of the drill.
struct DrillState {
    bool bOn = false;
    std::uint64_t nSeed = 0;
    std::uint64_t nDraws = 0;  // gaps drawn from the seed so far
    int nHorizon = 5;
    int nGapLeft = 0;  // bars until the next question
    std::optional<DrillQuestion> pending;
    std::vector<DrillAnswer> answers;
    int nSkipped = 0;  // questions passed without an answer
    bool operator==(const DrillState&) const = default;
};

class CDrill {
public:
    static constexpr int kDefaultHorizon = 5;
    static constexpr int kMaxHorizon = 100;
    static constexpr int kMaxGap = 8;

    // On with `seed` (the gaps between questions are drawn from it, so a
    // run's drill is reproducible) and `horizon` bars, held to 1..100. The
    // answers given before are kept; the first question comes at the next
    // bar unless Ask poses it at once.
    void Start(std::uint64_t seed, int horizon = kDefaultHorizon);
    // Off; the answers are kept and still resolve, a waiting question is
    // dropped.
    void Stop();
    bool IsOn() const { return m_state.bOn; }

    // The close of bar `index` of `period`; none when that bar cannot be
    // read.
    using CloseAtFn = std::function<std::optional<double>(int period, int index)>;
    // After every move forward of the replay (a step or a jump; each counts
    // as one bar of the gap): resolves the answers whose target bar (the
    // question's index plus its horizon, in its period) the replay has
    // reached in that period; a question not answered before this move is
    // skipped; then, when the gap is used up, poses a new question at `now`
    // and draws the next gap (1..8 bars).
    void OnBar(const DrillBar& now, const CloseAtFn& closeAt);
    // Poses a question at `now` (a waiting one is skipped) and draws the
    // next gap; nothing when off or without a bar.
    void Ask(const DrillBar& now);
    const std::optional<DrillQuestion>& Pending() const { return m_state.pending; }
    // Answers the waiting question: up or down, with a confidence of 50 to
    // 100 per cent. False, with `error` set, without a question or with a
    // confidence out of bounds.
    bool Answer(bool up, double percent, std::string* error);

    // The resolved answers as forecasts (probability of up, what came).
    std::vector<Forecast> Forecasts() const;
    // Of the resolved answers; none without one.
    std::optional<double> Brier() const;

    const DrillState& State() const { return m_state; }
    void SetState(const DrillState& state) { m_state = state; }

private:
    int DrawGap();

    DrillState m_state;
};
