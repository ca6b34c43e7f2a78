/*
 * Writes a CRunState as a text file with one item per line and reads it back. EncodeRun first
 * scans the run for fields that only later versions carry, picks the lowest version that holds
 * them all, writes the fixed lines and each block its version allows, and ends with a checksum
 * line over everything above. DecodeRun checks the version line and then the checksum before it
 * parses anything, reads the same lines in the same order, and fills defaults or derived values
 * for what an older file lacks. Closed orders are gathered apart and are put into the account only
 * once the whole file has been read.
 */
#include "desk/SavedRun.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>

#include "chart/ChartZoom.h"
#include "chart/types/ChartTypeTable.h"
#include "desk/RunChecker.h"
#include "desk/RunFileItems.h"
#include "desk/RunFileMoney.h"
#include "desk/RunFileReview.h"
#include "desk/RunFileSkill.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

using namespace run_file;

// The first word of every run file; without it DecodeRun answers kNotARun.
constexpr const char* kMagic = "TARVELLO-RUN";
// Version 8 and earlier knew the chart types up to the close line.
constexpr int kLastClassicChartType = 18;

// 64-bit FNV-1a: start at the standard offset basis, then for each byte xor it in and multiply by
// the FNV prime, wrapping modulo 2^64.
std::uint64_t Fnv1a(const std::string& bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

void PutMarks(Writer& w, const CRunState& run);

// Turns the reader's range fault into the fault shown to the user: the field with the place of the
// value in it, the value as CRunChecker shows it, and its low and high bounds.
RunFault RangeFaultOf(const run_file::RangeFault& range) {
    return RunFault{
        range.nLine,
        FormatString(Tr("RunCheck", "“%s”的第%zu个值").c_str(), range.strKey.c_str(), range.nPlace),
        CRunChecker::Shown(range.strValue),
        FormatString(Tr("RunCheck", "应在%lld到%lld之间").c_str(), range.nLow, range.nHigh)};
}

}  // namespace

// Always 21 bytes: "end ", sixteen zero-padded hex digits and a newline. DecodeRun compares this
// exact text, so the padding and case must not change.
std::string RunChecksumLine(const std::string& body) {
    return FormatString("end %016llx\n", static_cast<unsigned long long>(Fnv1a(body)));
}

// Each flag below records whether the run uses something that a given version first carried. The
// version ladder then takes the highest of them, and every block for that version and all lower
// ones is written.
std::string EncodeRun(const CRunState& run) {
    Writer w;
    // A run is written in the oldest version that holds it.
    const bool severalCharts = !run.arrMoreCharts.empty();
    // Any open order with a trailing stop needs the version 5 "trails" line.
    bool trails = false;
    for (const OrderRecord& o : run.account.arrOpenOrders) trails = trails || o.nTrailPoints != 0;
    // Costs are a commission, a risk on any order, a partial close, or a commission paid on a
    // closed order.
    bool costs = run.fCommission != 0.0;
    for (const OrderRecord& o : run.account.arrOpenOrders) costs = costs || o.fRisk != 0.0;
    for (const OrderRecord& o : run.account.arrHstOrders)
        costs = costs || o.nCloseReason == OrderRecord::kByPartial || o.fRisk != 0.0 ||
                o.fCommission != 0.0;
    // The honest clock's time is kept on the charts line, from version 5 also
    // for one chart.
    const bool clockTime = run.bHonest && run.nClockTime != -1;
    // Every feature that needs the version 5 lines: trailing stops, costs, the honest clock's
    // time, and pending or removed entry orders.
    const bool entries = trails || costs || clockTime || !run.account.arrPending.empty() ||
                         !run.account.arrRemoved.empty();
    // Drawing objects after the four lines came with version 6.
    bool shapes = false;
    // Sets shapes when a chart has any line whose type lies past kLineFibonacci.
    auto hasShapes = [&shapes](const std::vector<CRunState::Drawing>& lines) {
        for (const CRunState::Drawing& line : lines) shapes = shapes || line.nType > kLineFibonacci;
    };
    // The first chart's lines, then each further chart's.
    hasShapes(run.arrLines);
    for (const auto& chart : run.arrMoreCharts) hasShapes(chart.arrLines);
    // Blind training came with version 7, the trading clock with 8.
    const bool tradeClock =
        !run.bHonest && !severalCharts && run.nTradeMinute != ImpliedTradeMinute(run);
    // The chart types after the classic three, and the box size, with 9.
    bool newTypes = run.nChartType > kLastClassicChartType;
    for (const auto& chart : run.arrMoreCharts)
        newTypes = newTypes || chart.nChartType > kLastClassicChartType;
    // What the trade markers tell, and their switch, with 10; so also the
    // bars shown when they are not a zoom level's, and a scroll.
    bool marks = !run.bMarkers;
    marks = marks || run.nScroll != 0 || run.fStretch != 1.0 ||
            run.nVisibleBars != chart_zoom::BarsOfLevel(run.nZoomLevel);
    for (const auto& chart : run.arrMoreCharts)
        marks = marks || chart.nScroll != 0 || chart.fStretch != 1.0 ||
                chart.nVisibleBars != chart_zoom::BarsOfLevel(chart.nZoomLevel);
    for (const OrderRecord& o : run.account.arrOpenOrders) marks = marks || o.bFromFill;
    for (const OrderRecord& o : run.account.arrHstOrders)
        marks = marks || o.bFromFill || o.nTrailPoints != 0;
    // The money, review and skill modules decide for themselves whether the run needs their lines.
    const bool money = HasMoneyLines(run);
    const bool review = HasReviewLines(run);
    const bool skill = HasSkillLines(run);
    // The highest needed feature wins. For example, a one-chart run that is blind and has one
    // trailing open order sets entries and bBlind, so it is written as 7, with the version 4 and 5
    // blocks too.
    const int version = skill           ? 13
                        : review        ? 12
                        : money         ? 11
                        : marks         ? 10
                        : newTypes      ? 9
                        : tradeClock    ? 8
                        : run.bBlind    ? 7
                        : shapes        ? 6
                        : entries       ? 5
                        : severalCharts ? 4
                                        : kOneChartRunFileVersion;
    // The version goes first, because DecodeRun reads it before anything else.
    w.Word(kMagic).Int(version).End();
    w.Word("symbol").Text(run.strSymbol).End();
    w.Word("view").Int(run.nPeriod).Int(run.nZoomLevel).Int(run.nChartType);
    // The box size appears only from version 9; the decoder's box lambda skips it below that.
    if (version >= 9) w.Int(run.nBoxPoints);
    w.End();
    w.Word("position").Int(run.nIndex).Int(run.nClock).Int(run.bHonest).End();
    w.Word("spread").Int(run.nSpread).End();
    w.Word("exact").Int(run.bExact).End();
    w.Word("lastbar").Int(run.bHasLastBar);
    PutBar(w, run.lastBar);
    w.End();
    // Each list starts with a count line, so the reader knows how many order lines follow.
    w.Word("open").Int(static_cast<long long>(run.account.arrOpenOrders.size())).End();
    for (const OrderRecord& o : run.account.arrOpenOrders) PutOrder(w, o);
    const GrowingList<OrderRecord>& closed = run.account.arrHstOrders;
    w.Word("closed").Int(static_cast<long long>(closed.size())).End();
    for (const OrderRecord& o : closed) PutOrder(w, o);
    const COrder::Totals& t = run.account.totals;
    w.Word("totals").Num(t.fFloatprofit).Num(t.fHstProfit).Int(t.nWinCount).Int(t.nLossCount).End();
    const AccountStats& s = run.account.stats;
    w.Word("stats").Num(s.fTotalMoney).Num(s.fTotalProfit).Num(s.fFloatProfit);
    w.Num(s.fProfitRate).Int(s.nWinOrders).Int(s.nLossOrders).End();
    const GrowingList<double>& balance = run.account.arrBalance;
    // The balance, then the number of curve points, then each point on the same line; the reader
    // needs at least one point.
    w.Word("curve").Num(run.account.fBalance).Int(static_cast<long long>(balance.size()));
    for (double v : balance) w.Num(v);
    w.End();
    w.Word("rows").Int(static_cast<long long>(run.account.arrRows.size()));
    w.Int(run.account.nSelectedRow).End();
    for (const std::string& row : run.account.arrRows) w.Word("row").Text(row).End();
    PutObjects(w, run.arrIndicators, run.arrLines);
    w.Word("next").Num(run.fNextStopLoss).Num(run.fNextTakeProfit).End();
    // The count includes the first chart, whose settings are the fields above; the active chart
    // and the honest clock's time share this line.
    if (version >= 4) {
        w.Word("charts").Int(1 + static_cast<long long>(run.arrMoreCharts.size()));
        w.Int(run.nActiveChart).Int(run.nClockTime).End();
        for (const CRunState::Chart& chart : run.arrMoreCharts) {
            w.Word("chart").Text(chart.strSymbol).Int(chart.nPeriod).Int(chart.nZoomLevel);
            w.Int(chart.nChartType);
            if (version >= 9) w.Int(chart.nBoxPoints);
            w.End();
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
        // These per-order lists repeat the count of open or closed orders. The reader requires it
        // to equal the number of orders it has already read, so they stay aligned by position.
        w.Word("trails").Int(static_cast<long long>(run.account.arrOpenOrders.size()));
        for (const OrderRecord& o : run.account.arrOpenOrders) w.Int(o.nTrailPoints);
        w.End();
        // The money each order risked at entry and, closed, paid.
        w.Word("risks").Int(static_cast<long long>(run.account.arrOpenOrders.size()));
        for (const OrderRecord& o : run.account.arrOpenOrders) w.Num(o.fRisk);
        w.End();
        // Two numbers per closed order: the risk at entry, then the commission paid.
        w.Word("costs").Int(static_cast<long long>(closed.size()));
        for (const OrderRecord& o : closed) w.Num(o.fRisk).Num(o.fCommission);
        w.End();
        w.Word("commission").Num(run.fCommission).End();
    }
    if (version >= 7) w.Word("blind").Int(run.bBlind).End();
    // Written only from version 8; older files get the implied minute back on reading.
    if (version >= 8) w.Word("trade").Int(run.nTradeMinute).End();
    if (version >= 10) {
        PutMarks(w, run);
    }
    if (version >= 11) PutMoney(w, run);
    if (version >= 12) PutReview(w, run);
    if (version >= 13) PutSkill(w, run);
    // The checksum covers the body exactly, including the newline that ends its last line.
    const std::string body = w.Out();
    return body + RunChecksumLine(body);
}

namespace {

// Writes the version 10 block: fill flags and trailing distances aligned with the order lists, the
// markers switch, and each chart's view.
void PutMarks(Writer& w, const CRunState& run) {
    const GrowingList<OrderRecord>& closed = run.account.arrHstOrders;
    {
        // Each open order's and each closed order's fill flag, a closed
        // order's trailing distance, then the switch.
        w.Word("fills").Int(static_cast<long long>(run.account.arrOpenOrders.size()));
        for (const OrderRecord& o : run.account.arrOpenOrders) w.Int(o.bFromFill);
        w.End();
        w.Word("exits").Int(static_cast<long long>(closed.size()));
        for (const OrderRecord& o : closed) w.Int(o.bFromFill).Int(o.nTrailPoints);
        w.End();
        w.Word("markers").Int(run.bMarkers).End();
        // Each chart's bars shown, scroll and price stretch, the first
        // chart first.
        w.Word("views").Int(1 + static_cast<long long>(run.arrMoreCharts.size()));
        // The first chart's bar count, scroll and stretch, then one triple for each further chart
        // in the same order as the "chart" lines.
        w.Int(run.nVisibleBars).Int(run.nScroll).Num(run.fStretch);
        for (const auto& chart : run.arrMoreCharts)
            w.Int(chart.nVisibleBars).Int(chart.nScroll).Num(chart.fStretch);
        w.End();
    }
}

// A price stretch within its bounds.
bool GetStretch(run_file::Reader& r, double* stretch) {
    // A stretch outside kMinStretch..kMaxStretch fails like an unreadable number.
    return r.Num(stretch) && *stretch >= chart_zoom::kMinStretch &&
           *stretch <= chart_zoom::kMaxStretch;
}

}  // namespace

// Any failing step leaves ok false, the later steps are skipped, and *out is left untouched.
RunFileError DecodeRun(const std::string& bytes, CRunState* out, int* version, RunFault* fault) {
    // The version first: a newer file may be laid out differently throughout.
    const std::size_t firstEnd = bytes.find('\n');
    {
        // The first line is parsed on its own. A newer file is then reported as kNewer, with
        // *version set, before its checksum or layout is trusted.
        std::istringstream first(bytes.substr(0, firstEnd));
        std::string magic;
        long long v = 0;
        if (!(first >> magic) || magic != kMagic) return RunFileError::kNotARun;
        // A missing version or one below 1 counts as damage, not as a foreign file.
        if (!(first >> v) || v < 1) return RunFileError::kDamaged;
        *version = static_cast<int>(std::min<long long>(v, kMaxInt));
        if (v > kRunFileVersion) return RunFileError::kNewer;
    }
    // The checksum line closes the file; a cut file has none that fits.
    if (bytes.size() < 2 || bytes.back() != '\n') return RunFileError::kDamaged;
    // Searching from size minus 2 skips the final newline and finds the one that ends the body.
    // For "...\nend 0123456789abcdef\n" the body is everything up to and including that "\n".
    const std::size_t last = bytes.rfind('\n', bytes.size() - 2);
    // A file of a single line has no body and no checksum.
    if (last == std::string::npos) return RunFileError::kDamaged;
    const std::string body = bytes.substr(0, last + 1);
    const std::string end = bytes.substr(last + 1);
    if (end != RunChecksumLine(body)) return RunFileError::kDamaged;

    CRunState run;
    Reader r(body);
    long long n = 0;
    // The version is read again through the reader, here within 1..kRunFileVersion. fileVersion
    // then decides which optional blocks are expected.
    bool ok = r.Line(kMagic) && r.Int(&n, 1, kRunFileVersion) && r.Done();
    const long long fileVersion = n;
    ok = ok && r.Line("symbol") && r.Text(&run.strSymbol) && r.Done() && !run.strSymbol.empty();
    // Earlier versions knew the classic chart types only, and no box size.
    const int highestType = fileVersion >= 9 ? HighestChartType() : kLastClassicChartType;
    // Below version 9 this reads nothing and leaves the box size at its default.
    auto box = [&r, fileVersion](int* points) {
        return fileVersion < 9 || r.Int(points, CChartType::kMinBox, CChartType::kMaxBox);
    };
    ok = ok && r.Line("view") && GetPeriod(r, &run.nPeriod) && r.Int(&run.nZoomLevel, 0, 5) &&
         r.Int(&run.nChartType, LowestChartType(), highestType) && box(&run.nBoxPoints) && r.Done();
    ok = ok && r.Line("position") && r.Int(&run.nIndex, -1, kMaxInt) &&
         r.Int(&run.nClock, -1, kMaxInt) && r.Int(&run.bHonest, 0, 1) && r.Done();
    ok = ok && r.Line("spread") && r.Int(&run.nSpread, 0, 100000) && r.Done();
    // Earlier versions counted whole points only.
    if (fileVersion >= 3) ok = ok && r.Line("exact") && r.Int(&run.bExact, 0, 1) && r.Done();
    // The last bar is read even when bHasLastBar is 0, because the writer always puts one.
    ok = ok && r.Line("lastbar") && r.Int(&run.bHasLastBar, 0, 1) && GetBar(r, &run.lastBar) &&
         r.Done();
    AccountState& account = run.account;
    // Closed orders are kept apart while reading, since later blocks (costs, exits, money, review)
    // still fill their fields. They reach the account only on success.
    std::vector<OrderRecord> closed;
    // A stop-out came with version 11, a challenge's breach with 13.
    const int lastReason = fileVersion >= 13   ? OrderRecord::kByBreach
                           : fileVersion >= 11 ? OrderRecord::kByStopOut
                                               : OrderRecord::kByPartial;
    // The highest close reason allowed grows with the version, so a stop-out in a version 10 file
    // is out of range.
    ok = ok && GetOrders(r, "open", &account.arrOpenOrders, lastReason) &&
         GetOrders(r, "closed", &closed, lastReason);
    COrder::Totals& t = account.totals;
    ok = ok && r.Line("totals") && r.Num(&t.fFloatprofit) && r.Num(&t.fHstProfit) &&
         r.Int(&t.nWinCount, 0, kMaxInt) && r.Int(&t.nLossCount, 0, kMaxInt) && r.Done();
    AccountStats& s = account.stats;
    ok = ok && r.Line("stats") && r.Num(&s.fTotalMoney) && r.Num(&s.fTotalProfit) &&
         r.Num(&s.fFloatProfit) && r.Num(&s.fProfitRate) && r.Int(&s.nWinOrders, 0, kMaxInt) &&
         r.Int(&s.nLossOrders, 0, kMaxInt) && r.Done();
    std::vector<double> balance;
    // The curve has at least one point; kMaxCount bounds the loop below.
    ok = ok && r.Line("curve") && r.Num(&account.fBalance) && r.Int(&n, 1, kMaxCount);
    for (long long i = 0; ok && i < n; ++i) {
        double v = 0.0;
        // Assigning ok rather than and-ing is enough here, because the loop stops as soon as one
        // read fails.
        ok = r.Num(&v);
        balance.push_back(v);
    }
    // The selected row must be -1 or an index below n; with no rows only -1 is allowed.
    ok = ok && r.Done() && r.Line("rows") && r.Int(&n, 0, kMaxCount) &&
         r.Int(&account.nSelectedRow, -1, n - 1) && r.Done();
    for (long long i = 0; ok && i < n; ++i) {
        std::string row;
        ok = r.Line("row") && r.Text(&row) && r.Done();
        account.arrRows.push_back(row);
    }
    // The curve is set even on failure; the whole run is then thrown away.
    account.arrBalance = GrowingList<double>(balance);
    ok = ok && GetObjects(r, &run.arrIndicators, &run.arrLines);
    ok = ok && r.Line("next") && r.Num(&run.fNextStopLoss) && r.Num(&run.fNextTakeProfit) &&
         r.Done();
    if (ok && fileVersion >= 4) {
        long long charts = 0;
        // Version 5 names the charts also when there is one.
        ok = r.Line("charts") && r.Int(&charts, fileVersion >= 5 ? 1 : 2, kMaxRunCharts) &&
             r.Int(&run.nActiveChart, 0, charts - 1) && r.Int(&run.nClockTime, -1, kMaxInt) &&
             r.Done();
        // k starts at 1 because chart 0 is the one described by the run's own fields.
        for (long long k = 1; ok && k < charts; ++k) {
            CRunState::Chart chart;
            ok = r.Line("chart") && r.Text(&chart.strSymbol) && !chart.strSymbol.empty() &&
                 GetPeriod(r, &chart.nPeriod) && r.Int(&chart.nZoomLevel, 0, 5) &&
                 r.Int(&chart.nChartType, LowestChartType(), highestType) &&
                 box(&chart.nBoxPoints) && r.Done() &&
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
        // Removal reasons range from 1 to kExpired, or from version 11 to kNoMargin.
        for (long long i = 0; ok && i < n; ++i) {
            RemovedPending gone;
            ok = r.Line("gone") &&
                 r.Int(&gone.nReason, 1,
                       fileVersion >= 11 ? RemovedPending::kNoMargin : RemovedPending::kExpired) &&
                 r.Int(&gone.nTime, kMinInt, kMaxInt) && GetPending(r, &gone.order) && r.Done();
            account.arrRemoved.push_back(gone);
        }
        const auto open = static_cast<long long>(account.arrOpenOrders.size());
        // The count must equal the number of open orders; with three open orders only 3 passes.
        ok = ok && r.Line("trails") && r.Int(&n, open, open);
        for (OrderRecord& o : account.arrOpenOrders) ok = ok && r.Int(&o.nTrailPoints, 0, 100000);
        ok = ok && r.Done() && r.Line("risks") && r.Int(&n, open, open);
        for (OrderRecord& o : account.arrOpenOrders) ok = ok && r.Num(&o.fRisk);
        ok = ok && r.Done();
        const auto count = static_cast<long long>(closed.size());
        // The cost pairs line up with the closed orders read earlier, by position.
        ok = ok && r.Line("costs") && r.Int(&n, count, count);
        for (OrderRecord& o : closed) ok = ok && r.Num(&o.fRisk) && r.Num(&o.fCommission);
        ok = ok && r.Done() && r.Line("commission") && r.Num(&run.fCommission) && r.Done();
    }
    // Earlier versions had no blind training: their runs show their dates.
    if (ok && fileVersion >= 7) ok = r.Line("blind") && r.Int(&run.bBlind, 0, 1) && r.Done();
    // Earlier versions traded at the cursor's bar.
    if (ok && fileVersion >= 8)
        ok = r.Line("trade") && r.Int(&run.nTradeMinute, -1, kMaxInt - 1) && r.Done();
    else
        run.nTradeMinute = ImpliedTradeMinute(run);
    // Earlier versions kept no fills or trailing exits, and showed the markers.
    if (ok && fileVersion >= 10) {
        // The same count check as for trails; fills follow the open orders in file order.
        const auto open = static_cast<long long>(account.arrOpenOrders.size());
        ok = r.Line("fills") && r.Int(&n, open, open);
        for (OrderRecord& o : account.arrOpenOrders) ok = ok && r.Int(&o.bFromFill, 0, 1);
        const auto count = static_cast<long long>(closed.size());
        ok = ok && r.Done() && r.Line("exits") && r.Int(&n, count, count);
        for (OrderRecord& o : closed)
            ok = ok && r.Int(&o.bFromFill, 0, 1) && r.Int(&o.nTrailPoints, 0, 100000);
        ok = ok && r.Done() && r.Line("markers") && r.Int(&run.bMarkers, 0, 1) && r.Done();
        // Views must cover every chart: 1 plus the further charts read from the "charts" block.
        const auto charts = 1 + static_cast<long long>(run.arrMoreCharts.size());
        ok = ok && r.Line("views") && r.Int(&n, charts, charts) &&
             r.Int(&run.nVisibleBars, chart_zoom::kMinBars, chart_zoom::kMaxBars) &&
             r.Int(&run.nScroll, 0, kMaxInt) && GetStretch(r, &run.fStretch);
        for (auto& chart : run.arrMoreCharts)
            ok = ok && r.Int(&chart.nVisibleBars, chart_zoom::kMinBars, chart_zoom::kMaxBars) &&
                 r.Int(&chart.nScroll, 0, kMaxInt) && GetStretch(r, &chart.fStretch);
        ok = ok && r.Done();
    } else {
        // Earlier versions showed their zoom level's bars, at the newest.
        run.nVisibleBars = chart_zoom::BarsOfLevel(run.nZoomLevel);
        // Without a views line, each chart shows its zoom level's number of bars, with no scroll
        // and the default stretch.
        for (auto& chart : run.arrMoreCharts)
            chart.nVisibleBars = chart_zoom::BarsOfLevel(chart.nZoomLevel);
    }
    // Earlier versions were all on the classic account.
    if (ok && fileVersion >= 11) ok = GetMoney(r, &run, &closed);
    // From version 12 the tickets are read; older files are given tickets here instead.
    if (ok && fileVersion >= 12) {
        ok = GetReview(r, &run, &closed);
    } else if (ok) {
        // Earlier versions had no tickets: in the order the orders were
        // opened, the closed ones (a part closed on its own sharing its
        // order's, which is still open or closed later at the same open)
        // and then the open ones.
        GiveTickets(&run.account, &closed);
    }
    // Earlier versions had no names in the record, nor challenges.
    if (ok && fileVersion >= 13) ok = GetSkill(r, &run);
    // Nothing may follow but the checksum.
    ok = ok && r.AtEnd();
    // A value out of its range is reported as kOutOfRange with its fault, ahead of plain damage;
    // fault may be null.
    if (!ok && r.Range()) {
        if (fault) *fault = RangeFaultOf(*r.Range());
        return RunFileError::kOutOfRange;
    }
    if (!ok) return RunFileError::kDamaged;
    // Only on full success do the closed orders, now with every block's fields, become the
    // account's history.
    run.account.arrHstOrders = GrowingList<OrderRecord>(closed);
    *out = std::move(run);
    return RunFileError::kNone;
}
