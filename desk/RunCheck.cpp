/*
 * Checks a loaded run against the bounds of the history it will replay, in the layout of the run's
 * file. Each NextLine call stands for one line of that file, so the calls must follow the file's
 * order and its version gates for a fault's nLine to point at the right row. CRunChecker gathers
 * the results, and CheckRun returns the fault it holds. RunFaultMessage turns that fault into text
 * naming the file, line, field, value and rule. MeasureRunBounds supplies the bounds: the most
 * bars per period over all pairs and the span of their minute data.
 */
#include "desk/RunCheck.h"

#include <algorithm>
#include <cmath>

#include "data/HistoryFile.h"
#include "desk/RunChecker.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/MoneyText.h"
#include "trainer/ReplayClock.h"

namespace {

bool IsRowText(const std::string& row) {
    for (unsigned char c : row)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

// The money lines: the account's terms, the settings per pair, the margin
// calls, the orders' swaps and margins.
void CheckMoney(CRunChecker& c, const CRunState& run) {
    c.NextLine();
    // AccountTermsFault returns an empty string when the terms are acceptable; the value shown
    // lists currency, deposit, leverage and stop-out.
    const std::string terms = AccountTermsFault(run.terms);
    c.Require(terms.empty(), Tr("RunCheck", "账户"),
              run.terms.strCurrency + " " + CRunChecker::Num(run.terms.fDeposit) + " " +
                  FormatString("%d", run.terms.nLeverage) + " " +
                  CRunChecker::Num(run.terms.fStopOut),
              terms);
    // Each map takes one line. Every entry needs a pair name and a value above 0 and at most
    // `max`.
    const auto values = [&c](const std::map<std::string, double>& values, const std::string& field,
                             double max) {
        c.NextLine();
        for (const auto& [pair, value] : values)
            c.Require(IsPairName(pair) && value > 0.0 && value <= max, field,
                      CRunChecker::Shown(pair) + " " + CRunChecker::Num(value),
                      FormatString(Tr("RunCheck", "应为货币名和大于0、不超过%g的数").c_str(), max));
    };
    values(run.contracts, Tr("RunCheck", "合约大小"), kMaxContractSize);
    // Fixed rates are capped at 1e9.
    values(run.rates, Tr("RunCheck", "固定汇率"), 1e9);
    c.NextLine();
    for (const auto& [pair, swap] : run.swaps)
        c.Require(IsPairName(pair) && std::fabs(swap.fLong) <= kMaxSwapPoints &&
                      std::fabs(swap.fShort) <= kMaxSwapPoints,
                  Tr("RunCheck", "库存费"),
                  CRunChecker::Shown(pair) + " " + CRunChecker::Num(swap.fLong) + " " +
                      CRunChecker::Num(swap.fShort),
                  FormatString(Tr("RunCheck", "应为货币名和-%g到%g之间的点数").c_str(),
                               kMaxSwapPoints, kMaxSwapPoints));
    c.NextLine();  // slippage, bounded as read
    c.NextLine();
    c.Money(Tr("RunCheck", "追加保证金时的保证金水平"), run.account.fMarginCallLevel);
    c.NextLine();
    // Open orders' margins must also be non-negative; closed orders are checked only by Money.
    for (const OrderRecord& o : run.account.arrOpenOrders) {
        c.Money(Tr("RunCheck", "订单的库存费"), o.fSwap);
        c.Money(Tr("RunCheck", "订单的保证金"), o.fMargin);
        c.Require(o.fMargin >= 0.0, Tr("RunCheck", "订单的保证金"), CRunChecker::Num(o.fMargin),
                  Tr("RunCheck", "应为不小于0的有限数"));
    }
    c.NextLine();
    for (const OrderRecord& o : run.account.arrHstOrders) {
        c.Money(Tr("RunCheck", "订单的库存费"), o.fSwap);
        c.Money(Tr("RunCheck", "订单的保证金"), o.fMargin);
    }
}

// The review lines: the orders' best and worst prices (0: none yet), the
// equity points' money. Tickets and notes are bounded as they are read.
void CheckReview(CRunChecker& c, const CRunState& run) {
    c.NextLine();  // the next ticket
    const auto excursions = [&c](const auto& orders) {
        c.NextLine();
        for (const OrderRecord& o : orders) {
            // Both prices at 0 mean none has been recorded yet, so they are checked only when
            // either is set.
            if (o.fBestPrice != 0.0 || o.fWorstPrice != 0.0) {
                c.Price(Tr("RunCheck", "订单的最佳价"), o.fBestPrice);
                c.Price(Tr("RunCheck", "订单的最差价"), o.fWorstPrice);
            }
        }
    };
    excursions(run.account.arrOpenOrders);
    excursions(run.account.arrHstOrders);
    c.NextLine();
    for (const EquityPoint& p : run.account.arrEquity) {
        c.NextLine();
        c.Money(Tr("RunCheck", "净值记录"), p.fBalance);
        c.Money(Tr("RunCheck", "净值记录"), p.fEquity);
        c.Money(Tr("RunCheck", "净值记录"), p.fLow);
    }
}

// The challenge's money: the lines after the notes.
void CheckSkill(CRunChecker& c, const CRunState& run) {
    c.NextLine();  // the notes
    // One line per note follows the notes' header line.
    for (std::size_t i = 0; i < run.notes.All().size(); ++i) c.NextLine();
    c.NextLine();  // the origin
    c.NextLine();  // the challenge's outcome
    c.NextLine();  // its rules: bounded as they are read
    c.NextLine();
    // Without a challenge its money line is still counted, but its values are not checked.
    if (run.challenge.status == ChallengeStatus::kNone) return;
    c.Money(Tr("RunCheck", "挑战的本金"), run.challenge.fDeposit);
    c.Money(Tr("RunCheck", "挑战当日开始的净值"), run.challenge.fDayStart);
    c.Money(Tr("RunCheck", "挑战的净值最高点"), run.challenge.fPeak);
}

}  // namespace

std::optional<RunFault> CheckRun(const CRunState& run, const CRunBounds& bounds, int version) {
    CRunChecker c(bounds, version >= 3);
    c.NextLine();  // the version
    c.NextLine();
    c.Symbol(Tr("RunCheck", "货币"), run.strSymbol);

    c.NextLine();  // the view: its numbers are bounded as they are read
    // A custom period has bars in true time only.
    const bool trueTime = run.bHonest || !run.arrMoreCharts.empty();
    c.Require(!period::IsCustom(run.nPeriod) || trueTime, Tr("RunCheck", "周期"),
              period::Name(run.nPeriod), Tr("RunCheck", "只在诚实回放（真实时间）中使用"));
    c.NextLine();
    // A pair chosen after the cursor was set keeps the cursor, and a longer
    // period may put it one bar past the last: the bound is the most bars
    // any pair has, plus that one.
    const long long bars = bounds.arrBars[static_cast<std::size_t>(run.nPeriod)];
    c.Require(run.nIndex >= -1 && run.nIndex <= bars, Tr("RunCheck", "光标"),
              FormatString("%d", run.nIndex),
              FormatString(Tr("RunCheck", "应在-1到%lld之间（%s周期最多%lld根K线）").c_str(), bars,
                           period::Name(run.nPeriod), bars));
    // The clock may end the longest bar that holds the last minute.
    const long long minutes = bounds.arrBars[period::M1];
    // With no minute data the bound is -1. Otherwise the bound is the last record of the monthly
    // bar that holds the last minute.
    const long long lastClock =
        minutes == 0
            ? -1
            : CReplayClock::LastRecordOf(
                  CReplayClock::BarOf(static_cast<int>(minutes - 1), period::MN), period::MN);
    c.Require(run.nClock >= -1 && run.nClock <= lastClock, Tr("RunCheck", "时钟"),
              FormatString("%d", run.nClock),
              FormatString(Tr("RunCheck", "应在-1到%lld之间（一分钟数据最多%lld条）").c_str(),
                           lastClock, minutes));

    c.NextLine();                    // the spread, bounded as read
    if (version >= 3) c.NextLine();  // the exact switch, the same
    c.NextLine();
    // The current bar is checked only when the run has one.
    if (run.bHasLastBar) c.CurrentBar(run.lastBar);

    c.NextLine();
    // Each order takes a line of its own after the section's line.
    for (const OrderRecord& o : run.account.arrOpenOrders) {
        c.NextLine();
        c.Order(o, true);
    }
    c.NextLine();
    for (const OrderRecord& o : run.account.arrHstOrders) {
        c.NextLine();
        c.Order(o, false);
    }

    c.NextLine();
    c.Money(Tr("RunCheck", "持仓盈亏合计"), run.account.totals.fFloatprofit);
    c.Money(Tr("RunCheck", "平仓盈亏合计"), run.account.totals.fHstProfit);
    c.NextLine();
    c.Money(Tr("RunCheck", "总金额"), run.account.stats.fTotalMoney);
    c.Money(Tr("RunCheck", "总盈亏"), run.account.stats.fTotalProfit);
    c.Money(Tr("RunCheck", "浮动盈亏"), run.account.stats.fFloatProfit);
    c.Money(Tr("RunCheck", "盈利率"), run.account.stats.fProfitRate);

    c.NextLine();
    c.Money(Tr("RunCheck", "资金曲线的余额"), run.account.fBalance);
    for (double v : run.account.arrBalance) c.Money(Tr("RunCheck", "资金曲线的点"), v);

    c.NextLine();
    // Each row has its own line and is checked for both size and control characters.
    for (const std::string& row : run.account.arrRows) {
        c.NextLine();
        c.Require(row.size() <= kMaxRunRowBytes, Tr("RunCheck", "订单列表的行"),
                  CRunChecker::Shown(row),
                  FormatString(Tr("RunCheck", "应不超过%zu字节").c_str(), kMaxRunRowBytes));
        c.Require(IsRowText(row), Tr("RunCheck", "订单列表的行"), CRunChecker::Shown(row),
                  Tr("RunCheck", "应为不含控制字符的文字"));
    }

    c.Objects(run.arrIndicators, run.arrLines);
    c.NextLine();
    c.Level(Tr("RunCheck", "下一单的止损价"), run.fNextStopLoss);
    c.Level(Tr("RunCheck", "下一单的止盈价"), run.fNextTakeProfit);
    // The shared clock and the extra charts are present from version 5, or in an older file that
    // already has extra charts.
    if (version >= 5 || !run.arrMoreCharts.empty()) {
        c.NextLine();
        // A clock time of -1 means none and is not checked.
        if (run.nClockTime != -1)
            c.Time(Tr("RunCheck", "图表共同的时钟"), static_cast<std::int32_t>(run.nClockTime));
        for (const CRunState::Chart& chart : run.arrMoreCharts) {
            c.NextLine();
            c.Symbol(Tr("RunCheck", "图表的货币"), chart.strSymbol);
            c.Objects(chart.arrIndicators, chart.arrLines);
        }
    }
    if (version >= 5) {
        c.NextLine();
        // Pending orders also need a pair known to the history.
        for (const PendingOrder& p : run.account.arrPending) {
            c.NextLine();
            c.Pending(p);
            c.Imported(Tr("RunCheck", "挂单的货币"), p.strSymbol);
        }
        c.NextLine();
        for (const RemovedPending& r : run.account.arrRemoved) {
            c.NextLine();
            c.Time(Tr("RunCheck", "挂单的撤销时间"), r.nTime);
            c.Pending(r.order);
        }
        c.NextLine();  // the trailing stops, bounded as read
        // Risk is checked for open orders; closed orders also get their commission checked, and it
        // must be non-negative.
        c.NextLine();
        for (const OrderRecord& o : run.account.arrOpenOrders)
            c.Money(Tr("RunCheck", "订单的风险金额"), o.fRisk);
        c.NextLine();
        for (const OrderRecord& o : run.account.arrHstOrders) {
            c.Money(Tr("RunCheck", "订单的风险金额"), o.fRisk);
            c.Money(Tr("RunCheck", "订单的佣金"), o.fCommission);
            c.Require(o.fCommission >= 0, Tr("RunCheck", "订单的佣金"),
                      CRunChecker::Num(o.fCommission), Tr("RunCheck", "应为不小于0的有限数"));
        }
        c.NextLine();
        c.Money(Tr("RunCheck", "每手佣金"), run.fCommission);
        c.Require(run.fCommission >= 0, Tr("RunCheck", "每手佣金"),
                  CRunChecker::Num(run.fCommission), Tr("RunCheck", "应为不小于0的有限数"));
    }
    if (version >= 7) c.NextLine();  // blind training, bounded as read
    if (version >= 8) {
        c.NextLine();
        // Trading may stand at most at the clock's bound.
        c.Require(run.nTradeMinute <= lastClock, Tr("RunCheck", "交易时钟"),
                  FormatString("%d", run.nTradeMinute),
                  FormatString(Tr("RunCheck", "应在-1到%lld之间（一分钟数据最多%lld条）").c_str(),
                               lastClock, minutes));
    }
    if (version >= 10) {
        c.NextLine();  // the open orders' fill flags, bounded as read
        c.NextLine();
        // A closed order's trailing distance tells a trailing exit only of
        // one its stop closed.
        for (const OrderRecord& o : run.account.arrHstOrders)
            c.Require(o.nTrailPoints == 0 || o.nCloseReason != OrderRecord::kByPartial,
                      Tr("RunCheck", "部分平仓的跟踪止损点数"), FormatString("%d", o.nTrailPoints),
                      Tr("RunCheck", "应为0"));
        c.NextLine();  // the markers' switch, bounded as read
        c.NextLine();  // the views, the same
    }
    // The later sections are added in order, each only from its version on.
    if (version >= 11) CheckMoney(c, run);
    if (version >= 12) CheckReview(c, run);
    if (version >= 13) CheckSkill(c, run);
    return c.Fault();
}

std::string RunFaultMessage(const std::string& path, const RunFault& fault) {
    // The message also says the training was left unchanged.
    return FormatString(
        Tr("RunCheck", "训练文件 %s 第%d行的%s（%s）不合规：%s，训练没有改变。").c_str(),
        path.c_str(), fault.nLine, fault.strField.c_str(), fault.strValue.c_str(),
        fault.strRule.c_str());
}

CRunBounds MeasureRunBounds(const std::string& historyFolder,
                            const std::vector<std::string>& pairs) {
    CRunBounds bounds;
    bounds.arrPairs = pairs;
    // Each standard period's bound is the most bars any pair has in it.
    for (const std::string& pair : pairs) {
        for (int p = 0; p < period::kCount; ++p)
            bounds.arrBars[static_cast<std::size_t>(p)] = std::max<long long>(
                bounds.arrBars[static_cast<std::size_t>(p)], GetBarCount(historyFolder, pair, p));
        const unsigned minutes = GetBarCount(historyFolder, pair, period::M1);
        // Custom periods are counted from the minutes by rounding up. Example: 100 minutes at a
        // 30-minute period give (100 + 29) / 30 = 4 bars.
        for (int p = period::kCount; p < period::kAllCount; ++p)
            bounds.arrBars[static_cast<std::size_t>(p)] =
                std::max<long long>(bounds.arrBars[static_cast<std::size_t>(p)],
                                    (minutes + period::Minutes(p) - 1) / period::Minutes(p));
        BarRecord first, last;
        // A pair with no minutes, or whose first or last minute cannot be read, does not widen the
        // time span.
        if (minutes == 0 || !ReadBar(first, 0, historyFolder, pair, period::M1) ||
            !ReadBar(last, static_cast<int>(minutes - 1), historyFolder, pair, period::M1))
            continue;
        // A first time after the last time means there is no span yet, so the first readable pair
        // sets both ends.
        if (bounds.nFirstTime > bounds.nLastTime) {
            bounds.nFirstTime = first.time;
            bounds.nLastTime = last.time;
        } else {
            bounds.nFirstTime = std::min(bounds.nFirstTime, first.time);
            bounds.nLastTime = std::max(bounds.nLastTime, last.time);
        }
    }
    return bounds;
}
