/*
 * Checks a loaded run's values against the rules each field keeps and the histories the run is
 * applied to. A caller steps the checker through the run with NextLine, one call per file line,
 * and calls the per-record checks (CurrentBar, Order, Pending, Objects and the field checks) as it
 * goes. Every check ends in Require and Fail, which keep only the first broken rule, tagged with
 * the line counter at that moment. The bounds are held by reference, so they must outlive the
 * checker; Num and Shown turn values into the text a message quotes.
 */
#include "desk/RunChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "chart/Line.h"
#include "chart/NoteText.h"
#include "data/BarTime.h"
#include "data/ClockBars.h"
#include "data/SourceCheck.h"
#include "indicators/IndicateDefaults.h"
#include "indicators/IndicatePropertyData.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/LotSize.h"

namespace {

// The most bytes of a value a message quotes; Shown adds the full byte count whenever the text is
// longer.
constexpr std::size_t kShownValueBytes = 40;

}  // namespace

// Tries precisions from 6 digits upward and returns the first text strtod reads back as exactly
// `v`; 17 significant digits always round-trip a double, so the loop stops there at the latest.
// NaN never equals itself, so it returns at once. Example: 1.0000001 prints "1" at 6 and 7 digits,
// which reads back unequal, and "1.0000001" at 8, which is returned.
std::string CRunChecker::Num(double v) {
    for (int digits = 6;; ++digits) {
        std::string text = FormatString("%.*g", digits, v);
        if (digits == 17 || std::strtod(text.c_str(), nullptr) == v || std::isnan(v)) return text;
    }
}

std::string CRunChecker::Shown(const std::string& text) {
    // Cut where a character starts, not inside one.
    std::size_t cut = std::min(text.size(), kShownValueBytes);
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so stepping back over them puts the
    // cut at a character's first byte. Example: a three-byte character at bytes 39 to 41 moves the
    // cut from 40 to 39. When nothing is cut, no step is taken.
    while (cut > 0 && cut < text.size() && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    std::string shown = PrintableSymbol(text.substr(0, cut));
    // Tested against the whole text's length, not the cut, so a text of 41 bytes or more always
    // gets the suffix even if the cut moved back.
    if (text.size() > kShownValueBytes)
        shown += FormatString(Tr("RunCheck", "…（共%zu字节）").c_str(), text.size());
    return shown;
}

CRunChecker::CRunChecker(const CRunBounds& bounds, bool exactLots)
    : m_bounds(bounds), m_bExactLots(exactLots) {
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

void CRunChecker::Fail(const std::string& field, const std::string& value,
                       const std::string& rule) {
    // Later faults are dropped, so the reported line is the first failing one in walk order.
    if (!m_fault) m_fault = RunFault{m_line, field, value, rule};
}

void CRunChecker::Require(bool ok, const std::string& field, const std::string& value,
                          const std::string& rule) {
    if (!ok) Fail(field, value, rule);
}

void CRunChecker::Price(const std::string& field, double v) {
    Require(std::isfinite(v) && v > 0, field, Num(v), Tr("RunCheck", "应为大于0的有限数"));
}

void CRunChecker::Level(const std::string& field, double v) {
    // Zero means no level is set; any other value must be a positive finite price.
    Require(v == 0 || (std::isfinite(v) && v > 0), field, Num(v),
            Tr("RunCheck", "应为0（没有）或大于0的有限数"));
}

void CRunChecker::Money(const std::string& field, double v) {
    // The bound holds for both signs, so losses down to -10^15 pass.
    Require(std::isfinite(v) && std::fabs(v) <= kMaxRunMoney, field, Num(v),
            Tr("RunCheck", "应为绝对值不超过10^15的有限数"));
}

void CRunChecker::Time(const std::string& field, std::int32_t t) {
    // With no minute records, no time can lie within them, so every time fails whatever its value.
    if (m_bounds.nFirstTime > m_bounds.nLastTime) {
        Fail(field, FormatString("%d", t), Tr("RunCheck", "已载入的货币没有一分钟数据"));
        return;
    }
    // The lower bound is m_nEarliest, not the first minute, so bar starts lying before the history
    // still pass; the message still quotes the first and last minutes.
    Require(t >= m_nEarliest && t <= m_bounds.nLastTime, field, FormatString("%d", t),
            FormatString(Tr("RunCheck", "应在已载入历史数据的时间之内（%s 至 %s）").c_str(),
                         FormatBarTime(m_bounds.nFirstTime).c_str(),
                         FormatBarTime(m_bounds.nLastTime).c_str()));
}

void CRunChecker::Count(const std::string& field, long long v, long long hi) {
    // Both ends are inclusive: 0 and `hi` pass.
    Require(v >= 0 && v <= hi, field, FormatString("%lld", v),
            FormatString(Tr("RunCheck", "应在0到%lld之间").c_str(), hi));
}

void CRunChecker::CurrentBar(const BarRecord& b) {
    Time(Tr("RunCheck", "当前K线的时间"), b.time);
    Price(Tr("RunCheck", "当前K线的开盘价"), b.open);
    Price(Tr("RunCheck", "当前K线的最低价"), b.low);
    Price(Tr("RunCheck", "当前K线的最高价"), b.high);
    Price(Tr("RunCheck", "当前K线的收盘价"), b.close);
    // Each price is checked on its own; their order among themselves is not checked.
    Require(std::isfinite(b.volume) && b.volume >= 0, Tr("RunCheck", "当前K线的成交量"),
            Num(b.volume), Tr("RunCheck", "应为不小于0的有限数"));
}

void CRunChecker::Order(const OrderRecord& o, bool open) {
    Symbol(Tr("RunCheck", "订单的货币"), o.Symbol());
    Time(Tr("RunCheck", "订单的开仓时间"), o.nOpenTime);
    // An open order has no close yet, so its close time, close price and close reason must all be
    // 0; a closed order's must be a real time and price.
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
        // Only open orders must be of an imported pair; closed orders only need a usable name.
        Imported(Tr("RunCheck", "订单的货币"), o.Symbol());
        // An open order's levels are not checked against its price: the
        // classic replay values orders at the bars a change of period
        // shows without playing their stops, so a stop may lie past the
        // price in a run the program made.
    }
}

void CRunChecker::Sides(const std::string& field, int direction, double sl, double tp) {
    // Checked only when both levels are set. Example: a Buy with stop 1.10 passes with target 1.20
    // and fails with 1.00, and the message quotes the target.
    if (sl > 0 && tp > 0)
        Require(direction > 0 ? tp > sl : tp < sl, field, Num(tp),
                FormatString((direction > 0 ? Tr("RunCheck", "买单应高于止损价%s")
                                            : Tr("RunCheck", "卖单应低于止损价%s"))
                                 .c_str(),
                             Num(sl).c_str()));
}

void CRunChecker::Imported(const std::string& field, const std::string& symbol) {
    const std::vector<std::string>& pairs = m_bounds.arrPairs;
    // An empty list means the pairs were not given, so any name passes.
    if (pairs.empty()) return;
    Require(std::find(pairs.begin(), pairs.end(), symbol) != pairs.end(), field, Shown(symbol),
            Tr("RunCheck", "应为已载入的货币"));
}

void CRunChecker::Symbol(const std::string& field, const std::string& symbol) {
    Require(IsUsableSymbol(symbol), field, Shown(symbol),
            Tr("RunCheck", "应为可作文件夹名的货币名称（可显示的文字，不含/和\\，不是.或..）"));
}

void CRunChecker::Objects(const std::vector<CRunState::Indicator>& indicators,
                          const std::vector<CRunState::Drawing>& lines) {
    // One step for the count line, then one per entry, as PutObjects writes them: two indicators
    // and one drawing advance the line by five.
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

void CRunChecker::Lots(const std::string& field, double v) {
    // The exactness flag picks both the test and the minimum and decimal count the message quotes.
    Require(IsLotSize(v, m_bExactLots), field, Num(v),
            m_bExactLots ? FormatString(Tr("RunCheck", "应在%g到%g之间，最多两位小数").c_str(),
                                        kMinExactLots, kMaxLots)
                         : FormatString(Tr("RunCheck", "应在%g到%g之间，最多一位小数").c_str(),
                                        kMinLots, kMaxLots));
}

void CRunChecker::Pending(const PendingOrder& p) {
    Symbol(Tr("RunCheck", "挂单的货币"), p.strSymbol);
    Lots(Tr("RunCheck", "挂单的手数"), p.fLots);
    Price(Tr("RunCheck", "挂单的价格"), p.fPrice);
    Level(Tr("RunCheck", "挂单的止损价"), p.fStopLoss);
    Level(Tr("RunCheck", "挂单的止盈价"), p.fTakeProfit);
    Time(Tr("RunCheck", "挂单的时间"), p.nPlacedTime);
    // A stop lies on the losing side of the entry price: below it for a Buy, above it for a Sell.
    if (p.fStopLoss > 0)
        Require(p.Direction() > 0 ? p.fStopLoss < p.fPrice : p.fStopLoss > p.fPrice,
                Tr("RunCheck", "挂单的止损价"), Num(p.fStopLoss),
                FormatString((p.Direction() > 0 ? Tr("RunCheck", "买单应低于挂单价%s")
                                                : Tr("RunCheck", "卖单应高于挂单价%s"))
                                 .c_str(),
                             Num(p.fPrice).c_str()));
    Sides(Tr("RunCheck", "挂单的止盈价"), p.Direction(), p.fStopLoss, p.fTakeProfit);
    // -1 means valid until cancelled; any other expiry must be strictly after the placing time.
    if (p.nExpiry != -1)
        Require(p.nExpiry > p.nPlacedTime, Tr("RunCheck", "挂单的有效期"),
                FormatString("%lld", static_cast<long long>(p.nExpiry)),
                FormatString(Tr("RunCheck", "应为-1（撤销前有效）或下单时间%s之后").c_str(),
                             FormatBarTime(p.nPlacedTime).c_str()));
}

void CRunChecker::Indicator(const CRunState::Indicator& ind) {
    const int t = ind.nType;
    const auto count = [&](const std::string& field, std::size_t have, std::size_t want) {
        Require(have == want, field, FormatString("%zu", have),
                FormatString(Tr("RunCheck", "这种指标应有%zu个").c_str(), want));
    };
    Require(ind.bOwnPane == CIndicate::OwnPaneOf(t), Tr("RunCheck", "指标的副图标志"),
            FormatString("%d", ind.bOwnPane),
            FormatString(Tr("RunCheck", "这种指标应为%d").c_str(), CIndicate::OwnPaneOf(t)));
    count(Tr("RunCheck", "指标的参数个数"), ind.arrParam.size(), IndicateParamCount(t));
    // A type expects exactly one option when it has method names, and none otherwise.
    count(Tr("RunCheck", "指标的选项个数"), ind.arrOption.size(),
          IndicateMethodNames(t).empty() ? 0 : 1);
    count(Tr("RunCheck", "指标的实数参数个数"), ind.arrRealParam.size(), IndicateRealParamCount(t));
    for (double v : ind.arrRealParam)
        Require(std::isfinite(v), Tr("RunCheck", "指标的实数参数"), Num(v),
                Tr("RunCheck", "应为有限数"));
    // Colors, styles and widths each need one entry per line setting the type has.
    const auto lines = static_cast<std::size_t>(CIndicate::LineSettingCount(t));
    count(Tr("RunCheck", "指标的颜色个数"), ind.arrColor.size(), lines);
    count(Tr("RunCheck", "指标的线型个数"), ind.arrStyle.size(), lines);
    count(Tr("RunCheck", "指标的线宽个数"), ind.arrWidth.size(), lines);
}

void CRunChecker::Drawing(const CRunState::Drawing& line) {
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
    // The reader accepts colors up to 0xFFFFFFFF; this narrows them to 24-bit RGB.
    Require(pen.clrLine <= LineSettings::kMaxColor, Tr("RunCheck", "画线的颜色"),
            FormatString("%u", static_cast<unsigned>(pen.clrLine)),
            Tr("RunCheck", "应为0到16777215之间的RGB颜色"));
    // The reader takes any int for style and width, so these checks are what keep them in range.
    Require(pen.nStyle >= 0 && pen.nStyle <= LineSettings::kMaxStyle, Tr("RunCheck", "画线的线型"),
            FormatString("%d", pen.nStyle), Tr("RunCheck", "应在0到5之间"));
    Require(pen.nWidth >= 0 && pen.nWidth <= LineSettings::kMaxWidth, Tr("RunCheck", "画线的线宽"),
            FormatString("%d", pen.nWidth), Tr("RunCheck", "应在0到5之间"));
}
