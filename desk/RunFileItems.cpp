/*
 * Writes and reads a run's bars, orders, pending orders and chart objects as lines of words and
 * numbers through Writer and Reader. Each Put has a Get that reads the same fields in the same
 * order, so changing one means changing its partner. Gets bound integers and list counts as they
 * read them but leave most real values and cross-field rules to CRunChecker. They append to the
 * vectors given without clearing them, and a partly read entry is still appended; the returned
 * false is what marks the failure.
 */
#include "desk/RunFileItems.h"

#include "chart/Line.h"
#include "data/Period.h"
#include "indicators/IndicateKinds.h"

namespace run_file {

namespace {

template <typename T>
void PutInts(Writer& w, const char* key, const std::vector<T>& v) {
    // A key word, then the count, then each value, all on the caller's line.
    w.Word(key).Int(static_cast<long long>(v.size()));
    for (T x : v) w.Int(static_cast<long long>(x));
}

template <typename T>
bool GetInts(Reader& r, const char* key, std::vector<T>* v, long long lo, long long hi) {
    std::string word;
    long long n = 0;
    // The key must match and the count is capped at 1000, which bounds the loop on any input.
    if (!r.Text(&word) || word != key || !r.Int(&n, 0, 1000)) return false;
    for (long long i = 0; i < n; ++i) {
        T x{};
        if (!r.Int(&x, lo, hi)) return false;
        v->push_back(x);
    }
    return true;
}

void PutPoints(Writer& w, const char* key, const std::vector<BarPoint>& v) {
    w.Word(key).Int(static_cast<long long>(v.size()));
    for (const BarPoint& p : v) w.Int(p.nIndex).Num(p.fValue);
}

bool GetPoints(Reader& r, const char* key, std::vector<BarPoint>* v) {
    std::string word;
    long long n = 0;
    if (!r.Text(&word) || word != key || !r.Int(&n, 0, 1000)) return false;
    for (long long i = 0; i < n; ++i) {
        BarPoint p;
        // Any int index passes here; only the value's finiteness is checked later.
        if (!r.Int(&p.nIndex, kMinInt, kMaxInt) || !r.Num(&p.fValue)) return false;
        v->push_back(p);
    }
    return true;
}

}  // namespace

void PutBar(Writer& w, const BarRecord& b) {
    // No key word or line end: the caller frames the line.
    w.Int(b.time).Num(b.open).Num(b.low).Num(b.high).Num(b.close).Num(b.volume);
}

bool GetBar(Reader& r, BarRecord* b) {
    return r.Int(&b->time, kMinInt, kMaxInt) && r.Num(&b->open) && r.Num(&b->low) &&
           r.Num(&b->high) && r.Num(&b->close) && r.Num(&b->volume);
}

void PutOrder(Writer& w, const OrderRecord& o) {
    w.Word("order").Text(o.Symbol()).Int(o.nOpenTime).Int(o.nCloseTime).Num(o.fOpenPrice);
    w.Num(o.fClosePrice).Num(o.fCurPrice).Num(o.fOrderSize).Num(o.fprofit).Num(o.fReserved1);
    w.Num(o.fReserved2).Int(o.nDirection).Int(o.nCloseReason);
    w.End();
}

// `lastReason` caps the close reason. A direction of 0 passes here and is refused by the checker.
bool GetOrders(Reader& r, const char* key, std::vector<OrderRecord>* orders, int lastReason) {
    long long n = 0;
    if (!r.Line(key) || !r.Int(&n, 0, kMaxCount) || !r.Done()) return false;
    for (long long i = 0; i < n; ++i) {
        OrderRecord o;
        std::string symbol;
        if (!r.Line("order") || !r.Text(&symbol) || !r.Int(&o.nOpenTime, kMinInt, kMaxInt) ||
            !r.Int(&o.nCloseTime, kMinInt, kMaxInt) || !r.Num(&o.fOpenPrice) ||
            !r.Num(&o.fClosePrice) || !r.Num(&o.fCurPrice) || !r.Num(&o.fOrderSize) ||
            !r.Num(&o.fprofit) || !r.Num(&o.fReserved1) || !r.Num(&o.fReserved2) ||
            !r.Int(&o.nDirection, -1, 1) || !r.Int(&o.nCloseReason, 0, lastReason) || !r.Done())
            return false;
        o.SetSymbol(symbol);
        orders->push_back(o);
    }
    return true;
}

void PutObjects(Writer& w, const std::vector<CRunState::Indicator>& indicators,
                const std::vector<CRunState::Drawing>& lines) {
    // Each count sits on its own line before its entries, which is the layout Objects counts lines
    // by.
    w.Word("indicators").Int(static_cast<long long>(indicators.size())).End();
    for (const CRunState::Indicator& ind : indicators) {
        w.Word("indicator").Int(ind.nType).Int(ind.bOwnPane).Int(ind.nApplyTo);
        PutInts(w, "param", ind.arrParam);
        PutInts(w, "option", ind.arrOption);
        w.Word("real").Int(static_cast<long long>(ind.arrRealParam.size()));
        for (double v : ind.arrRealParam) w.Num(v);
        PutInts(w, "color", ind.arrColor);
        PutInts(w, "style", ind.arrStyle);
        PutInts(w, "width", ind.arrWidth);
        w.End();
    }
    w.Word("lines").Int(static_cast<long long>(lines.size())).End();
    for (const CRunState::Drawing& line : lines) {
        w.Word("line").Int(line.nType).Int(line.nPeriod).Int(line.bSelected);
        PutPoints(w, "anchors", line.arrAnchor);
        PutPoints(w, "handles", line.arrHandle);
        w.Word("pen").Int(line.settings.clrLine).Int(line.settings.nStyle);
        w.Int(line.settings.nWidth);
        // Only text notes carry a text; GetObjects reads one only for that type.
        if (line.nType == kLineText) w.Word("text").Text(line.strText);
        w.End();
    }
}

bool GetObjects(Reader& r, std::vector<CRunState::Indicator>* indicators,
                std::vector<CRunState::Drawing>* lines) {
    long long n = 0;
    bool ok = true;
    // Indicators are capped at 1000; drawings below at kMaxCount.
    ok = ok && r.Line("indicators") && r.Int(&n, 0, 1000) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        CRunState::Indicator ind;
        long long reals = 0;
        ok = r.Line("indicator") && r.Int(&ind.nType, 0, IndicateKindCount() - 1) &&
             r.Int(&ind.bOwnPane, 0, 1) && r.Int(&ind.nApplyTo, 0, 6) &&
             GetInts(r, "param", &ind.arrParam, kMinInt, kMaxInt) &&
             GetInts(r, "option", &ind.arrOption, kMinInt, kMaxInt);
        std::string word;
        // Real parameters are doubles, so they are read inline rather than with GetInts.
        ok = ok && r.Text(&word) && word == "real" && r.Int(&reals, 0, 1000);
        for (long long k = 0; ok && k < reals; ++k) {
            double v = 0.0;
            ok = r.Num(&v);
            ind.arrRealParam.push_back(v);
        }
        ok = ok && GetInts(r, "color", &ind.arrColor, 0, 0xFFFFFFFFLL) &&
             GetInts(r, "style", &ind.arrStyle, 0, 5) && GetInts(r, "width", &ind.arrWidth, 0, 5) &&
             r.Done();
        indicators->push_back(ind);
    }
    // The same `n` is reused, so nothing past the indicator loop may rely on the indicator count.
    ok = ok && r.Line("lines") && r.Int(&n, 0, kMaxCount) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        CRunState::Drawing line;
        ok = r.Line("line") && r.Int(&line.nType, 0, kLineTypeCount - 1) &&
             GetPeriod(r, &line.nPeriod) && r.Int(&line.bSelected, 0, 1) &&
             GetPoints(r, "anchors", &line.arrAnchor) && GetPoints(r, "handles", &line.arrHandle);
        // Files from before objects had a pen of their own draw them as then.
        line.settings = CLine::DefaultSettings(line.nType);
        if (ok && !r.Done()) {
            std::string word;
            // Color up to 0xFFFFFFFF and style and width over any int; the checker narrows all
            // three.
            ok = r.Text(&word) && word == "pen" && r.Int(&line.settings.clrLine, 0, 0xFFFFFFFFLL) &&
                 r.Int(&line.settings.nStyle, kMinInt, kMaxInt) &&
                 r.Int(&line.settings.nWidth, kMinInt, kMaxInt);
            if (ok && line.nType == kLineText)
                ok = r.Text(&word) && word == "text" && r.Text(&line.strText);
        }
        ok = ok && r.Done();
        lines->push_back(line);
    }
    return ok;
}

void PutPending(Writer& w, const PendingOrder& p) {
    w.Int(static_cast<int>(p.type)).Text(p.strSymbol).Num(p.fLots).Num(p.fPrice);
    w.Num(p.fStopLoss).Num(p.fTakeProfit).Int(p.nExpiry).Int(p.nPlacedTime);
}

bool GetPending(Reader& r, PendingOrder* p) {
    int type = 0;
    // Type must be 1 to 4 and the symbol non-empty; the remaining numbers are left to the checker.
    const bool ok = r.Int(&type, 1, 4) && r.Text(&p->strSymbol) && !p->strSymbol.empty() &&
                    r.Num(&p->fLots) && r.Num(&p->fPrice) && r.Num(&p->fStopLoss) &&
                    r.Num(&p->fTakeProfit) && r.Int(&p->nExpiry, -1, kMaxInt) &&
                    r.Int(&p->nPlacedTime, kMinInt, kMaxInt);
    // Set even when the read failed, so `p` may be partly filled.
    p->type = static_cast<PendingType>(type);
    return ok;
}

bool GetPeriod(Reader& r, int* number) {
    // Any period number the program knows, custom ones included.
    return r.Int(number, 0, period::kAllCount - 1);
}

}  // namespace run_file
