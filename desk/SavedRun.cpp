#include "desk/SavedRun.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "data/SourceCheck.h"
#include "desk/RunFileLines.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

using run_file::Reader;
using run_file::Writer;

constexpr const char* kMagic = "TARVELLO-RUN";

std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

constexpr long long kMaxInt = 2147483647LL;
constexpr long long kMinInt = -2147483647LL - 1;
constexpr long long kMaxCount = 100000000LL;

void PutBar(Writer& w, const BarRecord& b) {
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

bool GetOrders(Reader& r, const char* key, std::vector<OrderRecord>* orders) {
    long long n = 0;
    if (!r.Line(key) || !r.Int(&n, 0, kMaxCount) || !r.Done()) return false;
    for (long long i = 0; i < n; ++i) {
        OrderRecord o;
        std::string symbol;
        if (!r.Line("order") || !r.Text(&symbol) || !r.Int(&o.nOpenTime, kMinInt, kMaxInt) ||
            !r.Int(&o.nCloseTime, kMinInt, kMaxInt) || !r.Num(&o.fOpenPrice) ||
            !r.Num(&o.fClosePrice) || !r.Num(&o.fCurPrice) || !r.Num(&o.fOrderSize) ||
            !r.Num(&o.fprofit) || !r.Num(&o.fReserved1) || !r.Num(&o.fReserved2) ||
            !r.Int(&o.nDirection, -1, 1) || !r.Int(&o.nCloseReason, 0, 3) || !r.Done())
            return false;
        o.SetSymbol(symbol);
        orders->push_back(o);
    }
    return true;
}

template <typename T>
void PutInts(Writer& w, const char* key, const std::vector<T>& v) {
    w.Word(key).Int(static_cast<long long>(v.size()));
    for (T x : v) w.Int(static_cast<long long>(x));
}

template <typename T>
bool GetInts(Reader& r, const char* key, std::vector<T>* v, long long lo, long long hi) {
    std::string word;
    long long n = 0;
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
        if (!r.Int(&p.nIndex, kMinInt, kMaxInt) || !r.Num(&p.fValue)) return false;
        v->push_back(p);
    }
    return true;
}

// A chart's indicators and drawing objects.
void PutObjects(Writer& w, const std::vector<CRunState::Indicator>& indicators,
                const std::vector<CRunState::Drawing>& lines) {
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
        if (line.nType == kLineText) w.Word("text").Text(line.strText);
        w.End();
    }
}

bool GetObjects(Reader& r, std::vector<CRunState::Indicator>* indicators,
                std::vector<CRunState::Drawing>* lines) {
    long long n = 0;
    bool ok = true;
    ok = ok && r.Line("indicators") && r.Int(&n, 0, 1000) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        CRunState::Indicator ind;
        long long reals = 0;
        ok = r.Line("indicator") && r.Int(&ind.nType, 0, kIndicateKinds - 1) &&
             r.Int(&ind.bOwnPane, 0, 1) && r.Int(&ind.nApplyTo, 0, 6) &&
             GetInts(r, "param", &ind.arrParam, kMinInt, kMaxInt) &&
             GetInts(r, "option", &ind.arrOption, kMinInt, kMaxInt);
        std::string word;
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
    ok = ok && r.Line("lines") && r.Int(&n, 0, kMaxCount) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        CRunState::Drawing line;
        ok = r.Line("line") && r.Int(&line.nType, 0, kLineTypeCount - 1) &&
             r.Int(&line.nPeriod, 0, 8) && r.Int(&line.bSelected, 0, 1) &&
             GetPoints(r, "anchors", &line.arrAnchor) && GetPoints(r, "handles", &line.arrHandle);
        // Files from before objects had a pen of their own draw them as then.
        line.settings = CLine::DefaultSettings(line.nType);
        if (ok && !r.Done()) {
            std::string word;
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
    const bool ok = r.Int(&type, 1, 4) && r.Text(&p->strSymbol) && !p->strSymbol.empty() &&
                    r.Num(&p->fLots) && r.Num(&p->fPrice) && r.Num(&p->fStopLoss) &&
                    r.Num(&p->fTakeProfit) && r.Int(&p->nExpiry, -1, kMaxInt) &&
                    r.Int(&p->nPlacedTime, kMinInt, kMaxInt);
    p->type = static_cast<PendingType>(type);
    return ok;
}

RunFault RangeFaultOf(const run_file::RangeFault& range) {
    return RunFault{
        range.nLine,
        FormatString(Tr("RunCheck", "“%s”的第%zu个值").c_str(), range.strKey.c_str(),
                     range.nPlace),
        PrintableSymbol(range.strValue.substr(0, 40)),
        FormatString(Tr("RunCheck", "应在%lld到%lld之间").c_str(), range.nLow, range.nHigh)};
}

}  // namespace

std::string RunChecksumLine(const std::string& body) {
    return FormatString("end %016llx\n", static_cast<unsigned long long>(Fnv1a(body)));
}

std::string EncodeRun(const CRunState& run) {
    Writer w;
    // A run is written in the oldest version that holds it.
    const bool severalCharts = !run.arrMoreCharts.empty();
    bool trails = false;
    for (const OrderRecord& o : run.account.arrOpenOrders) trails = trails || o.nTrailPoints != 0;
    bool costs = run.fCommission != 0.0;
    for (const OrderRecord& o : run.account.arrOpenOrders) costs = costs || o.fRisk != 0.0;
    for (const OrderRecord& o : run.account.HstOrders())
        costs = costs || o.nCloseReason == OrderRecord::kByPartial || o.fRisk != 0.0 ||
                o.fCommission != 0.0;
    // The honest clock's time is kept on the charts line, from version 5 also
    // for one chart.
    const bool clockTime = run.bHonest && run.nClockTime != -1;
    const bool entries = trails || costs || clockTime || !run.account.arrPending.empty() ||
                         !run.account.arrRemoved.empty();
    // Drawing objects after the four lines came with version 6.
    bool shapes = false;
    auto hasShapes = [&shapes](const std::vector<CRunState::Drawing>& lines) {
        for (const CRunState::Drawing& line : lines) shapes = shapes || line.nType > kLineFibonacci;
    };
    hasShapes(run.arrLines);
    for (const auto& chart : run.arrMoreCharts) hasShapes(chart.arrLines);
    const int version = shapes ? 6 : entries ? 5 : severalCharts ? 4 : kOneChartRunFileVersion;
    w.Word(kMagic).Int(version).End();
    w.Word("symbol").Text(run.strSymbol).End();
    w.Word("view").Int(run.nPeriod).Int(run.nZoomLevel).Int(run.nChartType).End();
    w.Word("position").Int(run.nIndex).Int(run.nClock).Int(run.bHonest).End();
    w.Word("spread").Int(run.nSpread).End();
    w.Word("exact").Int(run.bExact).End();
    w.Word("lastbar").Int(run.bHasLastBar);
    PutBar(w, run.lastBar);
    w.End();
    w.Word("open").Int(static_cast<long long>(run.account.arrOpenOrders.size())).End();
    for (const OrderRecord& o : run.account.arrOpenOrders) PutOrder(w, o);
    const std::vector<OrderRecord>& closed = run.account.HstOrders();
    w.Word("closed").Int(static_cast<long long>(closed.size())).End();
    for (const OrderRecord& o : closed) PutOrder(w, o);
    const COrder::Totals& t = run.account.totals;
    w.Word("totals").Num(t.fFloatprofit).Num(t.fHstProfit).Int(t.nWinCount).Int(t.nLossCount).End();
    const AccountStats& s = run.account.stats;
    w.Word("stats").Num(s.fTotalMoney).Num(s.fTotalProfit).Num(s.fFloatProfit);
    w.Num(s.fProfitRate).Int(s.nWinOrders).Int(s.nLossOrders).End();
    const std::vector<double>& balance = run.account.Balance();
    w.Word("curve").Num(run.account.fBalance).Int(static_cast<long long>(balance.size()));
    for (double v : balance) w.Num(v);
    w.End();
    w.Word("rows").Int(static_cast<long long>(run.account.arrRows.size()));
    w.Int(run.account.nSelectedRow).End();
    for (const std::string& row : run.account.arrRows) w.Word("row").Text(row).End();
    PutObjects(w, run.arrIndicators, run.arrLines);
    w.Word("next").Num(run.fNextStopLoss).Num(run.fNextTakeProfit).End();
    if (version >= 4) {
        w.Word("charts").Int(1 + static_cast<long long>(run.arrMoreCharts.size()));
        w.Int(run.nActiveChart).Int(run.nClockTime).End();
        for (const CRunState::Chart& chart : run.arrMoreCharts) {
            w.Word("chart").Text(chart.strSymbol).Int(chart.nPeriod).Int(chart.nZoomLevel);
            w.Int(chart.nChartType).End();
            PutObjects(w, chart.arrIndicators, chart.arrLines);
        }
    }
    if (version >= 5) {
        w.Word("pending").Int(static_cast<long long>(run.account.arrPending.size())).End();
        for (const PendingOrder& p : run.account.arrPending) {
            w.Word("pend");
            PutPending(w, p);
            w.End();
        }
        w.Word("removed").Int(static_cast<long long>(run.account.arrRemoved.size())).End();
        for (const RemovedPending& r : run.account.arrRemoved) {
            w.Word("gone").Int(r.nReason).Int(r.nTime);
            PutPending(w, r.order);
            w.End();
        }
        w.Word("trails").Int(static_cast<long long>(run.account.arrOpenOrders.size()));
        for (const OrderRecord& o : run.account.arrOpenOrders) w.Int(o.nTrailPoints);
        w.End();
        // The money each order risked at entry and, closed, paid.
        w.Word("risks").Int(static_cast<long long>(run.account.arrOpenOrders.size()));
        for (const OrderRecord& o : run.account.arrOpenOrders) w.Num(o.fRisk);
        w.End();
        w.Word("costs").Int(static_cast<long long>(closed.size()));
        for (const OrderRecord& o : closed) w.Num(o.fRisk).Num(o.fCommission);
        w.End();
        w.Word("commission").Num(run.fCommission).End();
    }
    const std::string body = w.Out();
    return body + RunChecksumLine(body);
}

RunFileError DecodeRun(const std::string& bytes, CRunState* out, int* version, RunFault* fault) {
    // The version first: a newer file may be laid out differently throughout.
    const std::size_t firstEnd = bytes.find('\n');
    {
        std::istringstream first(bytes.substr(0, firstEnd));
        std::string magic;
        long long v = 0;
        if (!(first >> magic) || magic != kMagic) return RunFileError::kNotARun;
        if (!(first >> v) || v < 1) return RunFileError::kDamaged;
        *version = static_cast<int>(std::min<long long>(v, kMaxInt));
        if (v > kRunFileVersion) return RunFileError::kNewer;
    }
    // The checksum line closes the file; a cut file has none that fits.
    if (bytes.size() < 2 || bytes.back() != '\n') return RunFileError::kDamaged;
    const std::size_t last = bytes.rfind('\n', bytes.size() - 2);
    if (last == std::string::npos) return RunFileError::kDamaged;
    const std::string body = bytes.substr(0, last + 1);
    const std::string end = bytes.substr(last + 1);
    if (end != RunChecksumLine(body)) return RunFileError::kDamaged;

    CRunState run;
    Reader r(body);
    long long n = 0;
    bool ok = r.Line(kMagic) && r.Int(&n, 1, kRunFileVersion) && r.Done();
    const long long fileVersion = n;
    ok = ok && r.Line("symbol") && r.Text(&run.strSymbol) && r.Done() && !run.strSymbol.empty();
    ok = ok && r.Line("view") && r.Int(&run.nPeriod, 0, 8) && r.Int(&run.nZoomLevel, 0, 5) &&
         r.Int(&run.nChartType, 16, 18) && r.Done();
    ok = ok && r.Line("position") && r.Int(&run.nIndex, -1, kMaxInt) &&
         r.Int(&run.nClock, -1, kMaxInt) && r.Int(&run.bHonest, 0, 1) && r.Done();
    ok = ok && r.Line("spread") && r.Int(&run.nSpread, 0, 100000) && r.Done();
    // Earlier versions counted whole points only.
    if (fileVersion >= 3) ok = ok && r.Line("exact") && r.Int(&run.bExact, 0, 1) && r.Done();
    ok = ok && r.Line("lastbar") && r.Int(&run.bHasLastBar, 0, 1) && GetBar(r, &run.lastBar) &&
         r.Done();
    AccountState& account = run.account;
    std::vector<OrderRecord> closed;
    ok = ok && GetOrders(r, "open", &account.arrOpenOrders) && GetOrders(r, "closed", &closed);
    COrder::Totals& t = account.totals;
    ok = ok && r.Line("totals") && r.Num(&t.fFloatprofit) && r.Num(&t.fHstProfit) &&
         r.Int(&t.nWinCount, 0, kMaxInt) && r.Int(&t.nLossCount, 0, kMaxInt) && r.Done();
    AccountStats& s = account.stats;
    ok = ok && r.Line("stats") && r.Num(&s.fTotalMoney) && r.Num(&s.fTotalProfit) &&
         r.Num(&s.fFloatProfit) && r.Num(&s.fProfitRate) && r.Int(&s.nWinOrders, 0, kMaxInt) &&
         r.Int(&s.nLossOrders, 0, kMaxInt) && r.Done();
    std::vector<double> balance;
    ok = ok && r.Line("curve") && r.Num(&account.fBalance) && r.Int(&n, 1, kMaxCount);
    for (long long i = 0; ok && i < n; ++i) {
        double v = 0.0;
        ok = r.Num(&v);
        balance.push_back(v);
    }
    ok = ok && r.Done() && r.Line("rows") && r.Int(&n, 0, kMaxCount) &&
         r.Int(&account.nSelectedRow, -1, n - 1) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        std::string row;
        ok = r.Line("row") && r.Text(&row) && r.Done();
        account.arrRows.push_back(row);
    }
    account.pHstOrders = std::make_shared<const std::vector<OrderRecord>>(std::move(closed));
    account.pBalance = std::make_shared<const std::vector<double>>(std::move(balance));
    ok = ok && GetObjects(r, &run.arrIndicators, &run.arrLines);
    ok = ok && r.Line("next") && r.Num(&run.fNextStopLoss) && r.Num(&run.fNextTakeProfit) &&
         r.Done();
    if (ok && fileVersion >= 4) {
        long long charts = 0;
        // Version 5 names the charts also when there is one.
        ok = r.Line("charts") && r.Int(&charts, fileVersion >= 5 ? 1 : 2, kMaxRunCharts) &&
             r.Int(&run.nActiveChart, 0, charts - 1) && r.Int(&run.nClockTime, -1, kMaxInt) &&
             r.Done();
        for (long long k = 1; ok && k < charts; ++k) {
            CRunState::Chart chart;
            ok = r.Line("chart") && r.Text(&chart.strSymbol) && !chart.strSymbol.empty() &&
                 r.Int(&chart.nPeriod, 0, 8) && r.Int(&chart.nZoomLevel, 0, 5) &&
                 r.Int(&chart.nChartType, 16, 18) && r.Done() &&
                 GetObjects(r, &chart.arrIndicators, &chart.arrLines);
            run.arrMoreCharts.push_back(std::move(chart));
        }
    }
    if (ok && fileVersion >= 5) {
        ok = r.Line("pending") && r.Int(&n, 0, kMaxCount) && r.Done();
        for (long long i = 0; ok && i < n; ++i) {
            PendingOrder p;
            ok = r.Line("pend") && GetPending(r, &p) && r.Done();
            account.arrPending.push_back(p);
        }
        ok = ok && r.Line("removed") && r.Int(&n, 0, kMaxCount) && r.Done();
        for (long long i = 0; ok && i < n; ++i) {
            RemovedPending gone;
            ok = r.Line("gone") && r.Int(&gone.nReason, 1, 2) &&
                 r.Int(&gone.nTime, kMinInt, kMaxInt) && GetPending(r, &gone.order) && r.Done();
            account.arrRemoved.push_back(gone);
        }
        const auto open = static_cast<long long>(account.arrOpenOrders.size());
        ok = ok && r.Line("trails") && r.Int(&n, open, open);
        for (OrderRecord& o : account.arrOpenOrders) ok = ok && r.Int(&o.nTrailPoints, 0, 100000);
        ok = ok && r.Done() && r.Line("risks") && r.Int(&n, open, open);
        for (OrderRecord& o : account.arrOpenOrders) ok = ok && r.Num(&o.fRisk);
        ok = ok && r.Done();
        // The closed orders are shared: their costs go on a copy.
        std::vector<OrderRecord> hst = account.HstOrders();
        const auto count = static_cast<long long>(hst.size());
        ok = ok && r.Line("costs") && r.Int(&n, count, count);
        for (OrderRecord& o : hst) ok = ok && r.Num(&o.fRisk) && r.Num(&o.fCommission);
        account.pHstOrders = std::make_shared<const std::vector<OrderRecord>>(std::move(hst));
        ok = ok && r.Done() && r.Line("commission") && r.Num(&run.fCommission) && r.Done();
    }
    // Nothing may follow but the checksum.
    ok = ok && r.AtEnd();
    if (!ok && r.Range()) {
        if (fault) *fault = RangeFaultOf(*r.Range());
        return RunFileError::kOutOfRange;
    }
    if (!ok) return RunFileError::kDamaged;
    *out = std::move(run);
    return RunFileError::kNone;
}
