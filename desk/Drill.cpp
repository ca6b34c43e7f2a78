/*
 * Runs the prediction drill alongside the replay. OnBar is called after each replay move: it
 * resolves answers whose target bar is reached, counts an unanswered question as skipped, and
 * poses a new question when the gap runs out. Gaps come from a counter-based draw on the saved
 * seed, so restoring DrillState through SetState continues the same sequence. Answer moves the
 * pending question into the answers, and Forecasts and Brier use only the resolved ones.
 */
#include "desk/Drill.h"

#include <algorithm>
#include <cmath>

namespace {

// The `n`-th number of splitmix64's sequence from `seed`: the same on every
// standard library, and any draw can be made again from the seed and the
// count of draws a saved run keeps.
std::uint64_t SplitMix64(std::uint64_t seed, std::uint64_t n) {
    // Each result depends only on the seed and n, not on earlier calls, so DrawGap needs just
    // nSeed and nDraws to reproduce any gap.
    std::uint64_t z = seed + (n + 1) * 0x9E3779B97F4A7C15ULL;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

void CDrill::Start(std::uint64_t seed, int horizon) {
    m_state.bOn = true;
    m_state.nSeed = seed;
    m_state.nDraws = 0;
    // Out-of-range horizons are clamped, e.g. 0 becomes 1 and 250 becomes 100. nGapLeft 0 makes
    // the next OnBar ask at once. Answers and nSkipped are left untouched.
    m_state.nHorizon = std::clamp(horizon, 1, kMaxHorizon);
    m_state.nGapLeft = 0;
    m_state.pending.reset();
}

void CDrill::Stop() {
    m_state.bOn = false;
    m_state.pending.reset();
}

void CDrill::OnBar(const DrillBar& now, const CloseAtFn& closeAt) {
    for (DrillAnswer& a : m_state.answers) {
        const DrillQuestion& q = a.question;
        // Resolved answers are not touched again. A question's bar index only means something
        // within its own period's bars.
        if (a.bUp || q.nPeriod != now.nPeriod) continue;
        // Widened so that index plus horizon cannot overflow int. E.g. a question at bar 40 with
        // horizon 5 resolves once the replay is at bar 45 or later, and always reads bar 45's
        // close.
        const long long target = static_cast<long long>(q.nIndex) + q.nHorizon;
        if (now.nIndex < target) continue;
        const std::optional<double> later = closeAt(q.nPeriod, static_cast<int>(target));
        // An unreadable or non-finite close leaves the answer open, to be tried again at a later
        // bar.
        if (!later || !std::isfinite(*later)) continue;
        a.bUp = *later > q.fClose;
        a.fLaterClose = *later;
    }
    // Resolution above runs even when the drill is off, so answers given before Stop still
    // resolve.
    if (!m_state.bOn) return;
    // A question still waiting when the replay moves on was not answered in time, so it is dropped
    // and counted.
    if (m_state.pending) {
        m_state.pending.reset();
        ++m_state.nSkipped;
    }
    // Without a bar to ask at, the question waits for the next one.
    if (m_state.nGapLeft > 0) --m_state.nGapLeft;
    // Just after Start the gap is already 0, so this asks at once. If Ask returns on a negative
    // index, nGapLeft stays 0 and the next bar asks again.
    if (m_state.nGapLeft == 0) Ask(now);
}

void CDrill::Ask(const DrillBar& now) {
    if (!m_state.bOn || now.nIndex < 0) return;
    // Posing over a waiting question, when Ask is called directly, counts that question as skipped
    // too.
    if (m_state.pending) ++m_state.nSkipped;
    m_state.pending =
        DrillQuestion{now.nPeriod, now.nIndex, now.nTime, now.fClose, m_state.nHorizon};
    m_state.nGapLeft = DrawGap();
}

int CDrill::DrawGap() {
    const std::uint64_t x = SplitMix64(m_state.nSeed, m_state.nDraws++);
    // x % kMaxGap is 0..7, so gaps run from 1 to 8 bars. nDraws advances on every draw, which
    // keeps saved runs in step.
    return 1 + static_cast<int>(x % kMaxGap);
}

bool CDrill::Answer(bool up, double percent, std::string* error) {
    const char* fault = nullptr;
    // The bounds 50 and 100 are both allowed; NaN and infinities fail the isfinite test.
    if (!m_state.pending)
        fault = "no question is waiting";
    else if (!std::isfinite(percent) || percent < 50.0 || percent > 100.0)
        fault = "the probability is from 50 to 100";
    if (fault) {
        if (error) *error = fault;
        return false;
    }
    DrillAnswer a;
    a.question = *m_state.pending;
    a.bSaidUp = up;
    // Stored as a fraction of the side said, e.g. 75 becomes 0.75.
    a.fConfidence = percent / 100.0;
    m_state.answers.push_back(a);
    m_state.pending.reset();
    return true;
}

std::vector<Forecast> CDrill::Forecasts() const {
    std::vector<Forecast> out;
    for (const DrillAnswer& a : m_state.answers)
        if (a.bUp) out.push_back({a.bSaidUp ? a.fConfidence : 1.0 - a.fConfidence, *a.bUp});
    return out;
}

std::optional<double> CDrill::Brier() const {
    return BrierScore(Forecasts());
}
