#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "chart/Kbar.h"
#include "data/KBarIndex.h"
#include "data/MinuteSpread.h"
#include "data/PairHistory.h"
#include "desk/Desk.h"
#include "desk/Drill.h"
#include "desk/Journal.h"
#include "desk/PendingRules.h"
#include "desk/RunState.h"
#include "desk/SavedRun.h"
#include "desk/StepHistory.h"
#include "desk/StopRules.h"
#include "desk/TradeNotes.h"
#include "indicators/Indicate.h"
#include "run/ChartView.h"
#include "run/MoveWorst.h"
#include "run/PlayedMinutes.h"
#include "run/RunOutcomes.h"
#include "trade/Account.h"
#include "trade/Challenge.h"
#include "trainer/MinuteMerge.h"
#include "trainer/ReplayClock.h"

// One training run: its charts (one, two or four, each with its pair,
// period, cursor, zoom, indicators and drawing objects; one of them active),
// the clock they share, the account, the desk's next levels and the states
// kept for step back. The operations below without a chart's number act on
// the active chart. With several charts the replay is always in true time.
// Its operations change the run and say what came of it; they show nothing,
// ask nothing and hold no text: the window (or a script) turns outcomes into
// what the trainee sees.
class CTrainingRun {
public:
    static constexpr int kZoomLevels = CChartView::kZoomLevels;
    static constexpr const int* kZoomBars = CChartView::kZoomBars;
    static constexpr int kMaxCharts = kMaxRunCharts;

    // `historyFolder` ends in "/".
    explicit CTrainingRun(std::string historyFolder = "");
    CTrainingRun(const CTrainingRun&) = delete;
    CTrainingRun& operator=(const CTrainingRun&) = delete;

    // --- the charts ---
    int ChartCount() const { return static_cast<int>(m_views.size()); }
    // One, two or four charts (other counts are taken as the next of these
    // below). New charts start with the active chart's pair, the next longer
    // period (than the active chart and the chart before) and no
    // indicators; the first charts stay. Going to several
    // charts puts the replay in true time at the same place; back on one,
    // the plain replay returns unless the honest switch is on.
    void SetLayout(int charts);
    int ActiveChart() const { return m_nActive; }
    void SetActiveChart(int k);
    const CChartView& View(int k) const { return *m_views[static_cast<std::size_t>(k)]; }
    CChartView& View(int k) { return *m_views[static_cast<std::size_t>(k)]; }

    // --- the pair ---
    void SetHistoryFolder(std::string folder);
    const std::string& HistoryFolder() const { return m_strFolder; }
    // The active chart's pair ("" none); `listed`: whether any pair is there
    // to choose at all (with none, a rebuild forgets the cursor).
    void SetPair(const std::string& symbol, bool listed);
    const CPairHistory& Pair() const { return Active().Pair(); }
    const std::string& Symbol() const { return Active().Symbol(); }
    // The point of the active chart's pair, and of any pair of the history
    // folder (data/PairPoint.h): what its orders count in. A pair without
    // bars has the point of `fallbackLevel`.
    double PricePoint() const { return Active().PricePoint(); }
    double PricePointOf(const std::string& symbol, double fallbackLevel = 0.0) const;
    // Another pair chosen: the statistics as their boxes read them back, the
    // chart rebuilt for the new pair at the same cursor, or in the honest
    // replay at the same time: the pair's bars up to the clock.
    using PairStatus = ::PairStatus;
    PairStatus ChangePair(const std::string& symbol, bool listed);
    // In the honest replay, where the pair stands against the clock: before
    // its first minute, after its last, or within.
    PairStatus PairAtClock() const;
    // The same for chart `k`'s pair.
    PairStatus PairAtClock(int k) const { return View(k).PairAtClock(Clocked()); }
    // The time of the pair's first and last one-minute record; -1 without one.
    std::int64_t FirstMinuteTime() const;
    std::int64_t LastMinuteTime() const;

    // The day start of the true-time D1, W1 and MN bars, in minutes after
    // 00:00 UTC.
    void SetDayStart(int minutes);
    int DayStart() const { return m_nDayStart; }
    // The file period the honest or plain replay reads `period` from.
    int FilePeriod(int period) const;
    // The pair's files were built anew: the cursor found again in them and
    // the chart rebuilt.
    void FilesChanged();
    // A new run from `time`: started over as a retrain does, then moved to
    // the last bar before it without replaying (the bars before it shown as
    // history, no step to go back); false when the pair has no bar before it.
    bool StartAt(std::int64_t time);
    // A time to start at: the day start of a trading day drawn with `seed`
    // that has 300 bars of the current period before it and a month of
    // history after it; -1 when the history is too short.
    std::int64_t RandomStart(unsigned seed) const;

    // --- what there is to see ---
    const CKBarIndex& Cursor() const { return Active().Cursor(); }
    const CKbar& Chart() const { return Active().Chart(); }
    CKbar& Chart() { return Active().Chart(); }
    const CAccount& Account() const { return m_account; }
    CAccount& Account() { return m_account; }
    // The trainee's notes and tags of the run's trades.
    const CTradeNotes& Notes() const { return m_notes; }
    CTradeNotes& Notes() { return m_notes; }
    const CReplayClock& Clock() const { return m_clock; }
    // The replay runs in true time: the honest switch is on, or there are
    // several charts.
    bool IsHonest() const { return m_clock.IsHonest() || m_views.size() > 1; }
    bool HonestSwitch() const { return m_clock.IsHonest(); }
    const CStepHistory& Steps() const { return m_steps; }
    const CDesk& Desk() const { return m_desk; }
    int ZoomLevel() const { return Active().ZoomLevel(); }
    int VisibleBars() const { return Active().VisibleBars(); }
    // The newest replayed one-minute record (in the plain replay the last
    // record of the cursor's bar); -1 when nothing is replayed.
    int ReplayClock() const;
    // The honest replay's clock as a time (the newest replayed minute), -1
    // before the first.
    std::int64_t ClockTime() const { return m_clock.Time(); }
    // In the honest replay: the cursor's bar is still forming at the clock.
    bool IsCursorBarForming() const;
    std::optional<BarRecord> FormingCursorBar() const;
    // The one-minute record a forming cursor bar has got to; nullopt when
    // the bar is whole or the record cannot be read.
    std::optional<BarRecord> ClockMinute() const;
    // The closed orders as the journal shows them.
    CJournal Journal() const;

    // --- the replay ---
    // Nothing replayed yet, with the honest replay on or off.
    void StartReplay(bool honest);
    using StepStatus = RunStepStatus;
    using StepOutcome = RunStepOutcome;
    // One bar on, or the forming bar completed; the minutes passed are
    // watched for stops and targets.
    StepOutcome Step();
    // The chart rebuilt around the cursor, indicators recomputed, the open
    // orders valued at its bars.
    void Reload();
    // The cursor put at bar `index` of `period` (-1: nothing replayed), as
    // the next rebuild shows it.
    void SetCursor(int index, int period) { Active().SetCursor(index, period); }
    // Another period: the cursor rescaled (in the honest replay: the bar of
    // the clock), the chart rebuilt, the drawing objects rescaled. True the
    // first time in a run that the plain replay's rescaled cursor shows a
    // bar before where trading stands (see TradeMinute): trading stays
    // there, which the trainee is to be told once. A custom period (M2 ..
    // H12) is shown in true time only; the plain replay keeps its period.
    bool ChangePeriod(int period);
    // The plain replay's trading clock: the newest one-minute record of the
    // active pair that a step or a jump has played against the orders (-1:
    // none). A period switch that shows an earlier bar does not take it
    // back: orders are then closed at this minute, and the next step plays
    // the minutes after it. In true time the clock is the trading clock.
    int TradeMinute() const { return m_nTradeMinute; }
    std::int64_t TradeMinuteTime() const {
        return m_nTradeMinute >= 0 ? Active().MinuteTime(m_nTradeMinute) : -1;
    }
    // In the plain replay: the chart's current bar lies before the trading
    // clock, or opened before the newest order event, so that trading acts
    // at the trading clock's minute instead.
    bool IsTradeHeld() const;
    // The time of the newest order event: an open, a close, a placement, a
    // fill or a removal; -1 with none.
    std::int64_t NewestOrderTime() const;
    void SetZoomLevel(int level);
    // Any count of bars shown by the active chart (kept in 10..2000), the
    // newest shown bar kept where it is.
    void SetVisibleBars(int bars);

    // --- scrolling back ---
    // The active chart shown `bars` further back (negative) or towards the
    // newest bar, kept between the history's first bar and the newest:
    // only what is shown changes, not the replay, the orders or the clock.
    // The next step or trade comes back to the newest bar.
    void ScrollBy(int bars);
    void ScrollToEnd();
    // The history's first bar first on the chart.
    void ScrollHome();
    // How many bars the active chart's newest shown bar lies before the
    // cursor (0: not scrolled).
    int Scroll() const { return Active().Scroll(); }
    bool IsScrolled() const { return Active().Scroll() > 0; }
    // A chart type of the table; one that takes a box size gets
    // `boxPoints` (0 keeps the chart's).
    void SetChartType(int type, int boxPoints = 0) {
        Active().SetChartType(type, boxPoints, Clocked());
    }
    // The honest switch; with one chart the replay goes in or out of true
    // time at the same place, the chart rebuilt and revalued (a custom
    // period going out gives way to the longest of the nine that nests in it).
    void SetHonest(bool on);
    using JumpStatus = RunJumpStatus;
    using JumpOutcome = RunJumpOutcome;
    // Forward to the first bar at or after `time` (seconds since 1970,
    // UTC), or the last bar when the history ends before it.
    JumpOutcome Jump(std::int64_t time);
    // The time a jump of `count` (1 or more) bars of the shown period or
    // trading days goes to from the current bar (run/JumpAhead.cpp): a
    // time after that bar's, or one past every history when the pair ends
    // before it.
    enum class JumpUnit { kBars, kDays };
    std::int64_t TimeAhead(int count, JumpUnit unit) const;
    // The one-minute records a step or a jump reads at a time from each
    // pair's file to play them against the orders (at least 1): what it
    // holds in memory however far it goes. The outcome is the same for any.
    void SetMinuteBlock(int records) { m_nMinuteBlock = std::max(records, 1); }
    // The newest step undone with everything done since; false when none.
    bool StepBack();
    // The run started over on the same pair: empty chart, account and
    // cursor, no indicators and no drawing objects.
    void Retrain();

    // --- trading ---
    using TradeStatus = RunTradeStatus;
    using TradeOutcome = RunTradeOutcome;
    // An order of `direction` and `lots` at the current bar's close, with
    // the next order's levels (which it uses up).
    TradeOutcome Open(int direction, double lots);
    // Closes the order of `row`; kNoOrder when there is none to close.
    TradeOutcome Close(int row);
    // Closes `lots` of the row's order (a lot size less than its lots); the
    // rest stays open.
    TradeOutcome ClosePart(int row, double lots);
    void SetNextStops(double stopLoss, double takeProfit);
    TradeOutcome SetOrderStops(int row, double stopLoss, double takeProfit);
    // An entry order of `lots` at `price`, with the next order's levels,
    // good until `expiry` (-1: until cancelled): kBadPrice when the price
    // lies on the wrong side of the market or the expiry is not after the
    // clock, kBadLevels when the levels do not fit it.
    TradeOutcome Place(PendingType type, double lots, double price, std::int64_t expiry);
    // Entry order `k` waits for `price` instead: kBadPrice when that lies on
    // the wrong side of the market, kBadLevels when its levels no longer fit
    // it, kNoOrder when there is no such order.
    TradeOutcome MovePending(int k, double price);
    // Entry order `k` cancelled; false when there is none.
    bool Cancel(int k);
    // The trailing stop of the row's order, in points (0: off).
    TradeOutcome SetTrail(int row, int points);
    // The row's stop moved to its open price.
    TradeOutcome BreakEven(int row);
    // Risk sizing: with a percent above 0, an order given with a stop gets
    // the lots whose loss at the stop is at most that part of the account's
    // money (see RiskSizedLots) in place of the lots it is given.
    void SetRiskPercent(double percent) { m_desk.m_fRiskPercent = percent; }
    double RiskPercent() const { return m_desk.m_fRiskPercent; }
    // The lots sizing gives the next order: for an order of `direction`
    // (0: a Buy when the next stop lies below the price, a Sell above) at
    // market (`price` 0) or entering at `price`. nullopt when sizing is off
    // or the next order has no stop; 0 when the size falls under 0.1 lot or
    // the stop does not limit a loss.
    std::optional<double> SizedLots(int direction = 0, double price = 0.0) const;
    void SetSpread(int points) { m_account.Book().SetSpread(points); }
    void SetCommission(double perLot) { m_account.Book().SetCommission(perLot); }
    double Commission() const { return m_account.Book().GetCommission(); }
    int Spread() const { return m_account.Book().GetSpread(); }
    // Profits to the fraction of a point (on) or in whole points; the open
    // orders are valued again at the current bar, so that the floating
    // profit and the rows count as the closes will.
    void SetExact(bool on);
    bool IsExact() const { return m_account.Book().IsExact(); }
    // The open orders valued again at the current bar (after a change of
    // how money is counted).
    void Revalue();

    // --- the account (run/RunMoney.cpp) ---
    // A new run on `terms` (the classic account or a broker's), started
    // over as Retrain does.
    void SetAccountTerms(const AccountTerms& terms);
    const AccountTerms& Terms() const { return m_account.Book().Money().Terms(); }
    // Contract sizes, fixed rates and swaps; kept with the run.
    CMoney& Money() { return m_account.Book().Money(); }
    const CMoney& Money() const { return m_account.Book().Money(); }
    void SetSlippage(int points, std::uint64_t seed) { m_account.Book().SetSlippage(points, seed); }
    // The spread of the current minute in points: the data's, or the fixed
    // spread where it has none.
    double SpreadNow() const;
    MarginStats Margin() const { return m_account.Margin(); }
    // The fixed rates the open orders are counted by ("EURJPY 121.5"), each
    // once: shown as such beside the account.
    std::vector<std::string> FixedRatesInUse() const;
    // Every chart's ask line, at the spread of its current minute.
    void SetAskLine(bool on);
    bool AskLineShown() const { return m_bAskLine; }

    // --- indicators ---
    enum class IndicatorStatus { kDone, kNoPair, kPaneLimit, kGone };
    // Fitted to the chart and computed for the cursor, then added or put in
    // place of indicator `k`.
    IndicatorStatus AddIndicator(const CIndicate& built);
    IndicatorStatus ChangeIndicator(int k, const CIndicate& built);
    bool RemoveIndicator(int k);
    void RemoveAllIndicators() { Chart().RemoveAllIndicates(); }
    // Indicators with a pane of their own; at most four.
    int OwnPanes() const;
    static constexpr int kMaxOwnPanes = 4;

    // --- blind training ---
    // The history's dates hidden from the trainee until the run ends or they
    // are revealed. Kept with the whole run (a saved run resumes blind), not
    // with a step: stepping back does not hide again what was revealed.
    void SetBlind(bool on) { m_bBlind = on; }
    bool IsBlind() const { return m_bBlind; }

    // --- a funded-account challenge (run/RunChallenge.cpp) ---
    // The run becomes a challenge from the current bar on (or its first
    // bar), with the balance as its deposit. Its rules are judged on the
    // minutes: an equity at or below a limit closes every position and
    // entry order (by kByBreach) and fails it; trading stops (kStopped)
    // until the trainee goes on as practice.
    void StartChallenge(const ChallengeRules& rules);
    const CChallenge& Challenge() const { return m_challenge; }
    void GoOnAsPractice() { m_challenge.GoOnAsPractice(); }
    void EndChallenge() { m_challenge.Clear(); }
    ChallengeView ChallengeNow() const { return m_challenge.View(m_account.Margin().fEquity); }

    // --- the run in the record of runs ---
    // Its name there (kept with the whole run, so that a run resumed and
    // ended again replaces its record), and whether it started at random.
    void SetOrigin(std::string id, bool randomStart) {
        m_strRunId = std::move(id);
        m_bRandomStart = randomStart;
    }
    const std::string& RunId() const { return m_strRunId; }
    bool IsRandomStart() const { return m_bRandomStart; }
    // The prediction drill's questions and answers (kept with the whole run).
    CDrill& Drill() { return m_drill; }
    const CDrill& Drill() const { return m_drill; }

    // --- trade markers ---
    // The trades' arrows and lines on every chart; kept with the whole run.
    void SetTradeMarkers(bool on);
    bool TradeMarkersShown() const { return View(0).Chart().TradeMarkers().IsShown(); }

    // --- the run as a state ---
    CRunState TakeState(RunScope scope) const;
    // Puts a state back; a whole one names a pair that is to be chosen
    // (SetPair) before.
    void ApplyState(const CRunState& state, RunScope scope);

private:
    CChartView& Active() { return *m_views[static_cast<std::size_t>(m_nActive)]; }
    const CChartView& Active() const { return *m_views[static_cast<std::size_t>(m_nActive)]; }
    // What every chart is shown at.
    ChartClock Clocked() const { return {m_bListed, IsHonest(), m_nDayStart, m_clock.Time()}; }
    // The account values the active chart's pair at its bars with one chart;
    // with several it values every pair at the clock (see MarkPairs).
    CAccount* Marking() { return m_views.size() > 1 ? nullptr : &m_account; }
    // Into true time at the place the plain replay shows, or back.
    void EnterTrueTime();
    void LeaveTrueTime();
    // Every chart at the clock: found again and rebuilt.
    void ReloadAll();
    // A trade is made where the trainee sees the newest bar.
    void BackToNewest();
    // Keeps the state before a step, for step back.
    void PushStep();
    // `state` with every order's point taken from its pair.
    AccountState WithPoints(const AccountState& state) const;
    // Plays the minutes a move passed against the orders (see PlayMinutes):
    // with one chart the active pair's records `firstMinute` to
    // `lastMinute`; with several every pair's records after the time `from`
    // up to the clock. True when an order was closed.
    bool ApplyStops(int firstMinute, int lastMinute);
    bool ApplyStopsSince(std::int64_t from);
    using MinuteRange = RunMinuteRange;
    using Played = RunPlayedMinutes;
    // The ranges' minutes in time order across the pairs, each against the
    // orders of its pair: entry orders expire or fill, stops and targets
    // close, trailing stops follow (run/OrderMinutes.cpp). Read a block at
    // a time (SetMinuteBlock).
    Played PlayMinutes(const std::vector<MinuteRange>& ranges);
    Played PlayMinute(const MinuteRange& range, const BarRecord& minute);
    // The open orders of the range that were open throughout `minute` take
    // its low and high into their excursions and into the worst prices of
    // the move (m_moveWorst).
    void TrackMinute(const MinuteRange& range, const BarRecord& minute);
    // The account's equity point at `time`, the end of a move: its low the
    // open orders at their worst prices of the move.
    void RecordEquity(std::int64_t time);
    // The orders a minute of the range's pair can move, as they stand; a
    // minute that moves none of them is passed over.
    struct MinuteWatch;
    MinuteWatch WatchOf(const MinuteRange& range) const;
    bool Watches(const MinuteRange& range, const OrderRecord& order) const;
    // Whether the range's pair has an entry order or a watched open order
    // (every open order follows its minutes for its excursions).
    bool HasWork(const MinuteRange& range) const;
    // The pairs of the open and the entry orders, each once.
    std::vector<std::string> PairsOfOrders() const;
    // The pair's last one-minute record at or before `time`; -1 for none.
    int MinuteAt(const CPairHistory& pair, std::int64_t time) const;
    IndicatorStatus AddIndicatorTo(CChartView& view, const CIndicate& built);
    // With several charts: every open order valued at its pair's last
    // minute at the clock; the active pair is the market's again after.
    void MarkPairs();
    // The bar orders are opened and closed at: the newest bar, in true time
    // with the time of the clock's minute.
    BarRecord TradeBar() const;
    // After a move of the clock or cursor: orders valued, stops watched over
    // the minutes passed, rows refilled with the selection kept.
    bool Settle(int firstMinute, int lastMinute, std::int64_t from);
    // The plain replay's settling: the minutes after the trading clock up
    // to `lastMinute` (`firstMinute` when there is none yet), which then
    // becomes the trading clock.
    bool SettleFromTradeMinute(int firstMinute, int lastMinute);
    // A minute of the active pair no later than its last.
    int WithinMinutes(int minute) const;
    StepOutcome StepInTrueTime();
    // Whether the levels fit an entry order: against the price it is valued
    // at once filled.
    StopFault PendingLevelsFault(const PendingOrder& order, double stopLoss,
                                 double takeProfit) const;
    // The lots an order is given with risk sizing applied; kBadLots when
    // the sized lots fall under 0.1.
    TradeOutcome SizeOrder(int direction, double price, double* lots) const;

    // --- broker money (run/RunMoney.cpp) ---
    // A chart of the run valued by its book and shown with its ask.
    void Attach(CChartView& view);
    double AskSpreadOf(const CChartView& view) const;
    // The spread the data gives `symbol`'s minute at `time` (a price
    // difference); the pairs' spread files read once, until they change.
    std::optional<double> MinuteSpread(const std::string& symbol, std::int64_t time) const;
    void ForgetQuotes();
    // When the current bar's price is quoted: its newest replayed minute.
    std::int64_t QuoteTime(const BarRecord& bar) const;
    // The order's margin set; kNoMoney when it cannot be counted or held.
    TradeOutcome BookOrder(OrderRecord* order) const;
    // Entry order `k` filled, or cancelled when the account cannot hold it.
    void FillPending(int k, double price, std::int32_t time);
    // A stop entry's or a stop's fill moved by the slippage drawn for it.
    double Slipped(const PendingOrder& order, double price);
    double Slipped(const OrderRecord& order, double price);
    // The margin level on the minutes: whether the range's minutes can move
    // it, an order at the worst price of a minute (a Buy at its low, a Sell
    // at its high's ask), the level there, whether it calls or stops out.
    bool WatchesMargin(const MinuteRange& range) const;
    double WorstPrice(const MinuteRange& range, const OrderRecord& order, const BarRecord& minute,
                      double spread) const;
    double WorstValue(const MinuteRange& range, const OrderRecord& order, const BarRecord& minute,
                      double spread) const;
    std::optional<double> WorstLevel(const MinuteRange& range, const BarRecord& minute,
                                     double spread) const;
    bool MarginReached(const MinuteRange& range, const BarRecord& minute, double spread) const;
    // Closes positions, the largest loss first, while the level is at or
    // below the stop-out; true when one closed.
    bool StopOutIn(const MinuteRange& range, const BarRecord& minute, double spread);

    // --- the challenge on the minutes (run/RunChallenge.cpp) ---
    // The trading day that holds `time`, by the run's day start.
    std::int64_t DayOf(std::int64_t time) const;
    // The day rolled at `time` when it is a new one (the time limit judged);
    // true when that failed the challenge.
    bool RollChallengeDay(std::int64_t time);
    // A minute of the range could break a limit, or starts a new day.
    bool ChallengeReached(const MinuteRange& range, const BarRecord& minute, double spread) const;
    // The worst equity of the minute breaks a limit: everything closed at
    // the minute's worst prices and the challenge failed. True when orders
    // closed.
    bool BreachIn(const MinuteRange& range, const BarRecord& minute, double spread);
    // After a move or a trade, at `time`: the day, the peak, a limit broken
    // by the equity as it stands (closed at the current prices), the pass.
    void JudgeChallenge(std::int64_t time);
    // kStopped while a failed challenge stops trading.
    TradeOutcome ChallengeStop() const;
    // Every open order closed (watched ones at `price`'s, others at their
    // last valuation) and every entry order cancelled, at `time`.
    void CloseForBreach(const MinuteRange* range, const BarRecord* minute, double spread,
                        std::int64_t time);

    std::string m_strFolder;
    bool m_bListed = false;
    std::vector<std::unique_ptr<CChartView>> m_views;
    int m_nActive = 0;
    CReplayClock m_clock;
    int m_nDayStart = 0;
    CAccount m_account;
    CTradeNotes m_notes;
    CChallenge m_challenge;
    std::int64_t m_nChallengeDayEnd = -1;  // when the challenge's day ends (cached)
    std::string m_strRunId;
    bool m_bRandomStart = false;
    CDrill m_drill;
    CDesk m_desk;
    CStepHistory m_steps;
    bool m_bBlind = false;
    int m_nTradeMinute = -1;
    CMoveWorst m_moveWorst;
    bool m_bToldHeld = false;
    int m_nMinuteBlock = CMinuteMerge::kBlock;
    mutable std::map<std::string, std::unique_ptr<CMinuteSpread>> m_spreads;
    bool m_bAskLine = false;
};
