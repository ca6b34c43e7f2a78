/*
 * Writes and reads the drill's lines: a "drill" line with the switch, seed, counts and the number
 * of answers, a "drillpending" line holding a question or "-", then one "drillanswer" line per
 * answer. GetDrill fills a local state and copies it out only when every line reads and passes its
 * cross-checks, so a failed read leaves the caller's drill as it was.
 */
#include "desk/RunFileDrill.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "desk/RunFileItems.h"

namespace run_file {

namespace {

// The seed takes all 64 bits: written unsigned, read back digit by digit.
bool GetSeed(Reader& r, std::uint64_t* seed) {
    std::string word;
    // Digits only, so a sign or leading space that strtoull would accept is refused; errno then
    // catches values beyond 64 bits.
    if (!r.Text(&word) || word.empty() || word.find_first_not_of("0123456789") != word.npos)
        return false;
    errno = 0;
    const unsigned long long v = std::strtoull(word.c_str(), nullptr, 10);
    if (errno) return false;
    *seed = v;
    return true;
}

// A close is a price: finite and above zero.
bool GetClose(Reader& r, double* close) {
    return r.Num(close) && std::isfinite(*close) && *close > 0.0;
}

void PutQuestion(Writer& w, const DrillQuestion& q) {
    // The field order must match GetQuestion's.
    w.Int(q.nPeriod).Int(q.nIndex).Int(q.nTime).Num(q.fClose).Int(q.nHorizon);
}

bool GetQuestion(Reader& r, DrillQuestion* q) {
    return GetPeriod(r, &q->nPeriod) && r.Int(&q->nIndex, 0, kMaxInt) &&
           r.Int(&q->nTime, kMinInt, kMaxInt) && GetClose(r, &q->fClose) &&
           r.Int(&q->nHorizon, 1, CDrill::kMaxHorizon);
}

}  // namespace

bool HasDrillLines(const DrillState& drill) {
    // Any field differing from a default state means the drill has lines to write.
    return drill != DrillState{};
}

void PutDrill(Writer& w, const DrillState& drill) {
    w.Word("drill").Int(drill.bOn).Word(
        FormatString("%llu", static_cast<unsigned long long>(drill.nSeed)));
    w.Int(static_cast<long long>(drill.nDraws)).Int(drill.nHorizon).Int(drill.nGapLeft);
    w.Int(drill.nSkipped).Int(static_cast<long long>(drill.answers.size())).End();
    w.Word("drillpending");
    if (drill.pending)
        PutQuestion(w, *drill.pending);
    else
        w.Word("-");
    w.End();
    for (const DrillAnswer& a : drill.answers) {
        w.Word("drillanswer");
        PutQuestion(w, a.question);
        w.Int(a.bSaidUp).Num(a.fConfidence);
        if (a.bUp)
            w.Int(*a.bUp);
        else
            w.Word("-");
        if (a.fLaterClose)
            w.Num(*a.fLaterClose);
        else
            w.Word("-");
        w.End();
    }
}

bool GetDrill(Reader& r, DrillState* drill) {
    DrillState d;
    long long count = 0;
    bool ok = r.Line("drill") && r.Int(&d.bOn, 0, 1) && GetSeed(r, &d.nSeed) &&
              r.Int(&d.nDraws, 0, kMaxCount) && r.Int(&d.nHorizon, 1, CDrill::kMaxHorizon) &&
              r.Int(&d.nGapLeft, 0, CDrill::kMaxGap) && r.Int(&d.nSkipped, 0, kMaxCount) &&
              r.Int(&count, 0, kMaxCount) && r.Done();
    ok = ok && r.Line("drillpending");
    // A "-" stands for no question waiting.
    if (ok && !r.Take("-")) {
        DrillQuestion q;
        // Only a drill that is on has a question waiting.
        ok = GetQuestion(r, &q) && d.bOn;
        d.pending = q;
    }
    ok = ok && r.Done();
    for (long long i = 0; ok && i < count; ++i) {
        DrillAnswer a;
        // Confidence must lie between 0.5 and 1 inclusive.
        ok = r.Line("drillanswer") && GetQuestion(r, &a.question) && r.Int(&a.bSaidUp, 0, 1) &&
             r.Num(&a.fConfidence) && a.fConfidence >= 0.5 && a.fConfidence <= 1.0;
        if (ok && !r.Take("-")) {
            bool up = false;
            ok = r.Int(&up, 0, 1);
            a.bUp = up;
        }
        if (ok && !r.Take("-")) {
            double later = 0.0;
            ok = GetClose(r, &later);
            a.fLaterClose = later;
        }
        // Resolved with the close that resolved it, or not at all.
        ok = ok && r.Done() && a.bUp.has_value() == a.fLaterClose.has_value() &&
             (!a.bUp || *a.bUp == (*a.fLaterClose > a.question.fClose));
        d.answers.push_back(a);
    }
    if (ok) *drill = d;
    return ok;
}

}  // namespace run_file
