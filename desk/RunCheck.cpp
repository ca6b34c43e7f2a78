#include "desk/RunCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/Line.h"
#include "chart/NoteText.h"
#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/HistoryFile.h"
#include "data/SourceCheck.h"
#include "indicators/IndicateDefaults.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/LotSize.h"
#include "trainer/ReplayClock.h"

namespace {

constexpr std::size_t kShownValueBytes = 40;

// The shortest text that reads back as `v`.
std::string Num(double v) {
    for (int digits = 6;; ++digits) {
        std::string text = FormatString("%.*g", digits, v);
        if (digits == 17 || std::strtod(text.c_str(), nullptr) == v || std::isnan(v)) return text;
    }
}

std::string Shown(const std::string& text) {
    // Cut where a character starts, not inside one.
    std::size_t cut = std::min(text.size(), kShownValueBytes);
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown = PrintableSymbol(text.substr(0, cut));
    if (text.size() > kShownValueBytes)
        shown += FormatString(Tr("RunCheck", "…（共%zu字节）").c_str(), text.size());
    return shown;
}

// Walks the run in the order the file holds it, line by line, and keeps the
// first value that breaks a rule.
class Checker {
public:
    Checker(const CRunBounds& bounds, bool exactLots) : m_bounds(bounds), m_bExactLots(exactLots) {
        // Times the program records are bars' starts and minutes. A
        // true-time bar begins at its interval's start, which may lie before
        // the history's first minute: at most at the start of the week or
        // month that holds it (a day start moves a day's bars by less than
        // a day). Orders opened at such a bar, also in the classic replay
        // when it keeps the bar last appended, carry its time.
        if (bounds.nFirstTime <= bounds.nLastTime)
            m_nEarliest = std::min(ClockBarStart(bounds.nFirstTime, period::W1, 0),
                                   ClockBarStart(bounds.nFirstTime, period::MN, 0)) -
                          86400;
    }

    void NextLine() { ++m_line; }
    const std::optional<RunFault>& Fault() const { return m_fault; }

    void Fail(const std::string& field, const std::string& value, const std::string& rule) {
        if (!m_fault) m_fault = RunFault{m_line, field, value, rule};
    }
    void Require(bool ok, const std::string& field, const std::string& value,
                 const std::string& rule) {
        if (!ok) Fail(field, value, rule);
    }

    void Price(const std::string& field, double v) {
        Require(std::isfinite(v) && v > 0, field, Num(v), Tr("RunCheck", "应为大于0的有限数"));
    }
    void Level(const std::string& field, double v) {
        Require(v == 0 || (std::isfinite(v) && v > 0), field, Num(v),
                Tr("RunCheck", "应为0（没有）或大于0的有限数"));
    }
    void Money(const std::string& field, double v) {
        Require(std::isfinite(v) && std::fabs(v) <= kMaxRunMoney, field, Num(v),
                Tr("RunCheck", "应为绝对值不超过10^15的有限数"));
    }
    void Time(const std::string& field, std::int32_t t) {
        if (m_bounds.nFirstTime > m_bounds.nLastTime) {
            Fail(field, FormatString("%d", t), Tr("RunCheck", "已载入的货币没有一分钟数据"));
            return;
        }
        Require(t >= m_nEarliest && t <= m_bounds.nLastTime, field, FormatString("%d", t),
                FormatString(Tr("RunCheck", "应在已载入历史数据的时间之内（%s 至 %s）").c_str(),
                             FormatBarTime(m_bounds.nFirstTime).c_str(),
                             FormatBarTime(m_bounds.nLastTime).c_str()));
    }
    void Count(const std::string& field, long long v, long long hi) {
        Require(v >= 0 && v <= hi, field, FormatString("%lld", v),
                FormatString(Tr("RunCheck", "应在0到%lld之间").c_str(), hi));
    }

    void CurrentBar(const BarRecord& b) {
        Time(Tr("RunCheck", "当前K线的时间"), b.time);
        Price(Tr("RunCheck", "当前K线的开盘价"), b.open);
        Price(Tr("RunCheck", "当前K线的最低价"), b.low);
        Price(Tr("RunCheck", "当前K线的最高价"), b.high);
        Price(Tr("RunCheck", "当前K线的收盘价"), b.close);
        Require(std::isfinite(b.volume) && b.volume >= 0, Tr("RunCheck", "当前K线的成交量"),
                Num(b.volume), Tr("RunCheck", "应为不小于0的有限数"));
    }

    void Order(const OrderRecord& o, bool open) {
        Symbol(Tr("RunCheck", "订单的货币"), o.Symbol());
        Time(Tr("RunCheck", "订单的开仓时间"), o.nOpenTime);
        if (open)
            Require(o.nCloseTime == 0, Tr("RunCheck", "持仓订单的平仓时间"),
                    FormatString("%d", o.nCloseTime), Tr("RunCheck", "持仓订单应为0"));
        else
            Time(Tr("RunCheck", "订单的平仓时间"), o.nCloseTime);
        Price(Tr("RunCheck", "订单的开仓价"), o.fOpenPrice);
        if (open)
            Require(o.fClosePrice == 0, Tr("RunCheck", "持仓订单的平仓价"), Num(o.fClosePrice),
                    Tr("RunCheck", "持仓订单应为0"));
        else
            Price(Tr("RunCheck", "订单的平仓价"), o.fClosePrice);
        Price(Tr("RunCheck", "订单的现价"), o.fCurPrice);
        Lots(Tr("RunCheck", "订单的手数"), o.fOrderSize);
        Money(Tr("RunCheck", "订单的盈亏"), o.fprofit);
        Level(Tr("RunCheck", "订单的止损价"), o.fReserved1);
        Level(Tr("RunCheck", "订单的止盈价"), o.fReserved2);
        Require(o.nDirection == 1 || o.nDirection == -1, Tr("RunCheck", "订单的方向"),
                FormatString("%d", o.nDirection), Tr("RunCheck", "应为1（买）或-1（卖）"));
        if (open) {
            Require(o.nCloseReason == 0, Tr("RunCheck", "持仓订单的平仓方式"),
                    FormatString("%d", o.nCloseReason), Tr("RunCheck", "持仓订单应为0"));
            Imported(Tr("RunCheck", "订单的货币"), o.Symbol());
            // An open order's levels are not checked against its price: the
            // classic replay values orders at the bars a change of period
            // shows without playing their stops, so a stop may lie past the
            // price in a run the program made.
        }
    }

    // A target lies on the other side of the stop: above it for a Buy.
    void Sides(const std::string& field, int direction, double sl, double tp) {
        if (sl > 0 && tp > 0)
            Require(direction > 0 ? tp > sl : tp < sl, field, Num(tp),
                    FormatString((direction > 0 ? Tr("RunCheck", "买单应高于止损价%s")
                                                : Tr("RunCheck", "卖单应低于止损价%s"))
                                     .c_str(),
                                 Num(sl).c_str()));
    }

    void Imported(const std::string& field, const std::string& symbol) {
        const std::vector<std::string>& pairs = m_bounds.arrPairs;
        if (pairs.empty()) return;
        Require(std::find(pairs.begin(), pairs.end(), symbol) != pairs.end(), field, Shown(symbol),
                Tr("RunCheck", "应为已载入的货币"));
    }

    void Symbol(const std::string& field, const std::string& symbol) {
        Require(IsUsableSymbol(symbol), field, Shown(symbol),
                Tr("RunCheck", "应为可作文件夹名的货币名称（可显示的文字，不含/和\\，不是.或..）"));
    }

    // A chart's indicators and drawing objects, each count on a line of its
    // own before them.
    void Objects(const std::vector<CRunState::Indicator>& indicators,
                 const std::vector<CRunState::Drawing>& lines) {
        NextLine();
        for (const CRunState::Indicator& ind : indicators) {
            NextLine();
            Indicator(ind);
        }
        NextLine();
        for (const CRunState::Drawing& line : lines) {
            NextLine();
            Drawing(line);
        }
    }

    void Lots(const std::string& field, double v) {
        Require(IsLotSize(v, m_bExactLots), field, Num(v),
                m_bExactLots ? FormatString(Tr("RunCheck", "应在%g到%g之间，最多两位小数").c_str(),
                                            kMinExactLots, kMaxLots)
                             : FormatString(Tr("RunCheck", "应在%g到%g之间，最多一位小数").c_str(),
                                            kMinLots, kMaxLots));
    }

    void Pending(const PendingOrder& p) {
        Symbol(Tr("RunCheck", "挂单的货币"), p.strSymbol);
        Lots(Tr("RunCheck", "挂单的手数"), p.fLots);
        Price(Tr("RunCheck", "挂单的价格"), p.fPrice);
        Level(Tr("RunCheck", "挂单的止损价"), p.fStopLoss);
        Level(Tr("RunCheck", "挂单的止盈价"), p.fTakeProfit);
        Time(Tr("RunCheck", "挂单的时间"), p.nPlacedTime);
        if (p.fStopLoss > 0)
            Require(p.Direction() > 0 ? p.fStopLoss < p.fPrice : p.fStopLoss > p.fPrice,
                    Tr("RunCheck", "挂单的止损价"), Num(p.fStopLoss),
                    FormatString((p.Direction() > 0 ? Tr("RunCheck", "买单应低于挂单价%s")
                                                    : Tr("RunCheck", "卖单应高于挂单价%s"))
                                     .c_str(),
                                 Num(p.fPrice).c_str()));
        Sides(Tr("RunCheck", "挂单的止盈价"), p.Direction(), p.fStopLoss, p.fTakeProfit);
        if (p.nExpiry != -1)
            Require(p.nExpiry > p.nPlacedTime, Tr("RunCheck", "挂单的有效期"),
                    FormatString("%lld", static_cast<long long>(p.nExpiry)),
                    FormatString(Tr("RunCheck", "应为-1（撤销前有效）或下单时间%s之后").c_str(),
                                 FormatBarTime(p.nPlacedTime).c_str()));
    }

    void Indicator(const CRunState::Indicator& ind) {
        const int t = ind.nType;
        const auto count = [&](const std::string& field, std::size_t have, std::size_t want) {
            Require(have == want, field, FormatString("%zu", have),
                    FormatString(Tr("RunCheck", "这种指标应有%zu个").c_str(), want));
        };
        Require(ind.bOwnPane == CIndicate::OwnPaneOf(t), Tr("RunCheck", "指标的副图标志"),
                FormatString("%d", ind.bOwnPane),
                FormatString(Tr("RunCheck", "这种指标应为%d").c_str(), CIndicate::OwnPaneOf(t)));
        count(Tr("RunCheck", "指标的参数个数"), ind.arrParam.size(), IndicateParamCount(t));
        count(Tr("RunCheck", "指标的选项个数"), ind.arrOption.size(),
              t == kIndicateMA || t == kIndicateMACD ? 1 : 0);
        count(Tr("RunCheck", "指标的实数参数个数"), ind.arrRealParam.size(),
              IndicateRealParamCount(t));
        for (double v : ind.arrRealParam)
            Require(std::isfinite(v), Tr("RunCheck", "指标的实数参数"), Num(v),
                    Tr("RunCheck", "应为有限数"));
        const auto lines = static_cast<std::size_t>(CIndicate::LineSettingCount(t));
        count(Tr("RunCheck", "指标的颜色个数"), ind.arrColor.size(), lines);
        count(Tr("RunCheck", "指标的线型个数"), ind.arrStyle.size(), lines);
        count(Tr("RunCheck", "指标的线宽个数"), ind.arrWidth.size(), lines);
    }

    void Drawing(const CRunState::Drawing& line) {
        Require(line.arrAnchor.size() <= 3, Tr("RunCheck", "画线的锚点个数"),
                FormatString("%zu", line.arrAnchor.size()), Tr("RunCheck", "应不超过3个"));
        // A text note's text: what the text dialog takes.
        const std::string fault = NoteTextFault(line.strText);
        Require(fault.empty(), Tr("RunCheck", "文字标注的文字"), Shown(line.strText), fault);
        Require(line.arrHandle.size() <= 3, Tr("RunCheck", "画线的控制点个数"),
                FormatString("%zu", line.arrHandle.size()), Tr("RunCheck", "应不超过3个"));
        for (const BarPoint& p : line.arrAnchor)
            Require(std::isfinite(p.fValue), Tr("RunCheck", "画线锚点的价格"), Num(p.fValue),
                    Tr("RunCheck", "应为有限数"));
        for (const BarPoint& p : line.arrHandle)
            Require(std::isfinite(p.fValue), Tr("RunCheck", "画线控制点的价格"), Num(p.fValue),
                    Tr("RunCheck", "应为有限数"));
        const LineSettings& pen = line.settings;
        Require(pen.clrLine <= LineSettings::kMaxColor, Tr("RunCheck", "画线的颜色"),
                FormatString("%u", static_cast<unsigned>(pen.clrLine)),
                Tr("RunCheck", "应为0到16777215之间的RGB颜色"));
        Require(pen.nStyle >= 0 && pen.nStyle <= LineSettings::kMaxStyle,
                Tr("RunCheck", "画线的线型"), FormatString("%d", pen.nStyle),
                Tr("RunCheck", "应在0到5之间"));
        Require(pen.nWidth >= 0 && pen.nWidth <= LineSettings::kMaxWidth,
                Tr("RunCheck", "画线的线宽"), FormatString("%d", pen.nWidth),
                Tr("RunCheck", "应在0到5之间"));
    }

private:
    const CRunBounds& m_bounds;
    const bool m_bExactLots;
    std::int64_t m_nEarliest = 0;
    int m_line = 0;
    std::optional<RunFault> m_fault;
};

bool IsRowText(const std::string& row) {
    for (unsigned char c : row)
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
    return true;
}

}  // namespace

std::optional<RunFault> CheckRun(const CRunState& run, const CRunBounds& bounds, int version) {
    Checker c(bounds, version >= 3);
    c.NextLine();  // the version
    c.NextLine();
    c.Symbol(Tr("RunCheck", "货币"), run.strSymbol);

    c.NextLine();  // the view: its numbers are bounded as they are read
    c.NextLine();
    // A pair chosen after the cursor was set keeps the cursor, and a longer
    // period may put it one bar past the last: the bound is the most bars
    // any pair has, plus that one.
    const long long bars = bounds.arrBars[static_cast<std::size_t>(run.nPeriod)];
    c.Require(run.nIndex >= -1 && run.nIndex <= bars, Tr("RunCheck", "光标"),
              FormatString("%d", run.nIndex),
              FormatString(Tr("RunCheck", "应在-1到%lld之间（%s周期最多%lld根K线）").c_str(), bars,
                           period::kNames[static_cast<std::size_t>(run.nPeriod)], bars));
    // The clock may end the longest bar that holds the last minute.
    const long long minutes = bounds.arrBars[period::M1];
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
    if (run.bHasLastBar) c.CurrentBar(run.lastBar);

    c.NextLine();
    for (const OrderRecord& o : run.account.arrOpenOrders) {
        c.NextLine();
        c.Order(o, true);
    }
    c.NextLine();
    for (const OrderRecord& o : run.account.HstOrders()) {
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
    for (double v : run.account.Balance()) c.Money(Tr("RunCheck", "资金曲线的点"), v);

    c.NextLine();
    for (const std::string& row : run.account.arrRows) {
        c.NextLine();
        c.Require(row.size() <= kMaxRunRowBytes, Tr("RunCheck", "订单列表的行"), Shown(row),
                  FormatString(Tr("RunCheck", "应不超过%zu字节").c_str(), kMaxRunRowBytes));
        c.Require(IsRowText(row), Tr("RunCheck", "订单列表的行"), Shown(row),
                  Tr("RunCheck", "应为不含控制字符的文字"));
    }

    c.Objects(run.arrIndicators, run.arrLines);
    c.NextLine();
    c.Level(Tr("RunCheck", "下一单的止损价"), run.fNextStopLoss);
    c.Level(Tr("RunCheck", "下一单的止盈价"), run.fNextTakeProfit);
    if (version >= 5 || !run.arrMoreCharts.empty()) {
        c.NextLine();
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
        c.NextLine();
        for (const OrderRecord& o : run.account.arrOpenOrders)
            c.Money(Tr("RunCheck", "订单的风险金额"), o.fRisk);
        c.NextLine();
        for (const OrderRecord& o : run.account.HstOrders()) {
            c.Money(Tr("RunCheck", "订单的风险金额"), o.fRisk);
            c.Money(Tr("RunCheck", "订单的佣金"), o.fCommission);
            c.Require(o.fCommission >= 0, Tr("RunCheck", "订单的佣金"), Num(o.fCommission),
                      Tr("RunCheck", "应为不小于0的有限数"));
        }
        c.NextLine();
        c.Money(Tr("RunCheck", "每手佣金"), run.fCommission);
        c.Require(run.fCommission >= 0, Tr("RunCheck", "每手佣金"), Num(run.fCommission),
                  Tr("RunCheck", "应为不小于0的有限数"));
    }
    return c.Fault();
}

std::string RunFaultMessage(const std::string& path, const RunFault& fault) {
    return FormatString(
        Tr("RunCheck", "训练文件 %s 第%d行的%s（%s）不合规：%s，训练没有改变。").c_str(),
        path.c_str(), fault.nLine, fault.strField.c_str(), fault.strValue.c_str(),
        fault.strRule.c_str());
}

CRunBounds MeasureRunBounds(const std::string& historyFolder,
                            const std::vector<std::string>& pairs) {
    CRunBounds bounds;
    bounds.arrPairs = pairs;
    for (const std::string& pair : pairs) {
        for (int p = 0; p < period::kCount; ++p)
            bounds.arrBars[static_cast<std::size_t>(p)] = std::max<long long>(
                bounds.arrBars[static_cast<std::size_t>(p)], GetBarCount(historyFolder, pair, p));
        const unsigned minutes = GetBarCount(historyFolder, pair, period::M1);
        BarRecord first, last;
        if (minutes == 0 || !ReadBar(first, 0, historyFolder, pair, period::M1) ||
            !ReadBar(last, static_cast<int>(minutes - 1), historyFolder, pair, period::M1))
            continue;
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
