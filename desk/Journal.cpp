/*
 * Builds the trade journal from closed orders and formats it. The constructor walks the orders
 * once, in the given order. It numbers each entry, derives its points, duration and R, lets the
 * caller's complete callback fill in more, and stores it. In the same pass it accumulates the
 * summary, including streaks and a drawdown on a balance starting at initialMoney. Static
 * formatters turn an entry into table cells, a session line or CSV fields, and Report and
 * ReportText render the summary. Removed pending orders have their own columns and cells.
 */
#include "desk/Journal.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "data/BarTime.h"
#include "platform/Format.h"
#include "platform/Translate.h"
#include "trade/LotSize.h"
#include "trade/Order.h"
#include "trade/OrderTable.h"

CJournal::CJournal(const std::vector<OrderRecord>& closed, double initialMoney, bool exact,
                   bool broker, const CompleteFn& complete) {
    Summary& s = m_summary;
    double grossWin = 0.0, grossLoss = 0.0;
    double balance = initialMoney, peak = initialMoney;
    int streak = 0;
    int withStop = 0;
    double sumR = 0.0, riskedProfit = 0.0, risked = 0.0;
    for (const OrderRecord& order : closed) {
        Entry e;
        // Numbers start at 1 and follow the order of `closed`.
        e.nNumber = static_cast<int>(m_arrEntries.size()) + 1;
        e.order = order;
        const double point = OrderPoint(order);
        // Each price is converted to whole points before subtracting, and the difference is signed
        // by nDirection, so a gain counts positive for buys and sells alike.
        e.nPoints = order.nDirection * static_cast<int>(PointsOf(order.fClosePrice, point) -
                                                        PointsOf(order.fOpenPrice, point));
        // A run saved before closes kept to their orders' times may hold a
        // close stamped before its open: held for no time, not less.
        e.nDuration = std::max<std::int64_t>(
            0, static_cast<std::int64_t>(order.nCloseTime) - order.nOpenTime);
        e.bExact = exact;
        // From the money rather than the prices, so that a trade closed
        // before exact profits were switched on shows the whole points it
        // was booked at.
        if (broker)
            e.fPoints = order.nDirection * (order.fClosePrice - order.fOpenPrice) / point;
        else if (order.fOrderSize > 0.0)
            e.fPoints = order.fprofit / (10.0 * order.fOrderSize);
        // R exists only for orders with a recorded risk, e.g. 150 made on 100 risked is 1.5R.
        // fAverageR averages these ratios, while fExpectancyR divides total profit by total risk,
        // so larger risks weigh more in it.
        if (order.fRisk > 0.0) {
            e.fR = order.fprofit / order.fRisk;
            ++withStop;
            sumR += *e.fR;
            riskedProfit += order.fprofit;
            risked += order.fRisk;
        }
        // The callback runs before the entry is stored, so whatever it sets is in the copy the
        // journal keeps.
        if (complete) complete(e);
        m_arrEntries.push_back(e);

        const double p = order.fprofit;
        ++s.nTrades;
        s.fNetProfit += p;
        s.fSwap += order.fSwap;
        // A zero-profit trade counts as a win and ends a losing streak.
        if (p >= 0.0) {
            ++s.nWins;
            grossWin += p;
            s.fLargestWin = std::max(s.fLargestWin, p);
            streak = 0;
        } else {
            ++s.nLosses;
            grossLoss += p;
            s.fLargestLoss = std::min(s.fLargestLoss, p);
            // The streak is incremented before comparing, so three losses in a row record 3.
            s.nLongestLosingStreak = std::max(s.nLongestLosingStreak, ++streak);
        }
        balance += p;
        // Drawdown is measured on the closed-trade balance, with the peak starting at
        // initialMoney. E.g. a peak of 10000 falling to 9200 gives 800, recorded as 8% of that
        // peak.
        peak = std::max(peak, balance);
        if (peak - balance > s.fMaxDrawdown) {
            s.fMaxDrawdown = peak - balance;
            // A peak of zero or less gives 0% rather than a division by it.
            s.fMaxDrawdownPercent = peak > 0.0 ? s.fMaxDrawdown / peak * 100.0 : 0.0;
        }
    }
    // With no trades the rates and averages keep their defaults.
    if (s.nTrades > 0) {
        s.fWinRate = 100.0 * s.nWins / s.nTrades;
        s.fExpectancy = s.fNetProfit / s.nTrades;
    }
    if (withStop > 0) {
        s.fAverageR = sumR / withStop;
        s.fExpectancyR = riskedProfit / risked;
    }
    if (s.nWins > 0) s.fAverageWin = grossWin / s.nWins;
    if (s.nLosses > 0) {
        s.fAverageLoss = grossLoss / s.nLosses;
        // Losses are strictly negative, so -grossLoss is positive. With no losses fProfitFactor
        // stays empty and prints "-"; with losses but no wins it is 0.
        s.fProfitFactor = grossWin / -grossLoss;
    }
}

// Untranslated names for the session line and the CSV. Any other reason, a plain close included,
// gives "Close".
const char* CJournal::ReasonName(int reason) {
    switch (reason) {
        case OrderRecord::kByStopLoss:
            return "stop";
        case OrderRecord::kByTakeProfit:
            return "target";
        case OrderRecord::kByPartial:
            return "partial";
        case OrderRecord::kByStopOut:
            return "stopout";
        case OrderRecord::kByBreach:
            return "breach";
        default:
            return "Close";
    }
}

// Formatted in UTC. A hidden date keeps only the time of day, e.g. ****-**-**T14:30:00Z.
std::string CJournal::IsoTime(std::int64_t time, bool hideDate) {
    const std::time_t t = static_cast<std::time_t>(time);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    // The longest output is 20 characters, which fits in 32.
    std::strftime(text, sizeof text, hideDate ? "****-**-**T%H:%M:%SZ" : "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// Fields holding a comma, quote or line break are wrapped in quotes with inner quotes doubled,
// e.g. a"b becomes "a""b". Other fields are returned unchanged.
std::string CJournal::CsvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

namespace {

std::string Direction(const OrderRecord& o) {
    return o.nDirection > 0 ? "BUY" : "SELL";
}
std::string Price(double v) {
    return FormatStatDouble(v);
}
std::string Money(double v) {
    return FormatString("%.2f", v);
}
std::string RText(const std::optional<double>& r) {
    return r ? FormatString("%.2f", *r) : "-";
}

// Seconds are dropped, hours are taken within the day, and whole days are prefixed, e.g. 93784 s
// is 1563 min, giving "1天 02:03".
std::string Duration(std::int64_t seconds) {
    const std::int64_t minutes = seconds / 60;
    const std::int64_t days = minutes / 1440;
    std::string text = FormatString("%02lld:%02lld", static_cast<long long>(minutes / 60 % 24),
                                    static_cast<long long>(minutes % 60));
    return days > 0
               ? FormatString(Tr("CJournal", "%lld天 ").c_str(), static_cast<long long>(days)) +
                     text
               : text;
}

// Translated for the table, with the same cases as ReasonName; the fallback "Close" is not
// translated.
std::string ReasonText(int reason) {
    switch (reason) {
        case OrderRecord::kByStopLoss:
            return Tr("CJournal", "止损");
        case OrderRecord::kByTakeProfit:
            return Tr("CJournal", "止盈");
        case OrderRecord::kByPartial:
            return Tr("CJournal", "部分平仓");
        case OrderRecord::kByStopOut:
            return Tr("CJournal", "强平");
        case OrderRecord::kByBreach:
            return Tr("CJournal", "挑战违规");
        default:
            return "Close";
    }
}

// The tags in one field, in the order added.
std::string JoinedTags(const std::vector<std::string>& tags) {
    std::string out;
    // Tags are joined with ';', so several tags do not by themselves force the CSV field into
    // quotes.
    for (const std::string& tag : tags) out += (out.empty() ? "" : ";") + tag;
    return out;
}

std::string Level(double v) {
    // A level of zero or less means none and gives an empty CSV field.
    return v > 0.0 ? Price(v) : "";
}

std::string Lots(const CJournal::Entry& e) {
    return LotText(e.order.fOrderSize, e.bExact);
}

std::string Points(const CJournal::Entry& e) {
    // Without exact profits the whole points are shown; with them, the money-based points to one
    // decimal.
    if (!e.bExact) return FormatString("%d", e.nPoints);
    const std::string text = FormatString("%.1f", e.fPoints);
    // A loss too small for the one decimal is 0.0 points, not -0.0.
    return text == "-0.0" ? "0.0" : text;
}

}  // namespace

// The order matches Cells one for one, and the two time headers name the display zone.
std::vector<std::string> CJournal::Columns() {
    return {"#",
            Tr("CJournal", "货币"),
            Tr("CJournal", "方向"),
            Tr("CJournal", "手数"),
            FormatString(Tr("CJournal", "开仓时间(%s)").c_str(), DisplayZone().Name().c_str()),
            Tr("CJournal", "开仓价"),
            FormatString(Tr("CJournal", "平仓时间(%s)").c_str(), DisplayZone().Name().c_str()),
            Tr("CJournal", "平仓价"),
            Tr("CJournal", "止损"),
            Tr("CJournal", "止盈"),
            Tr("CJournal", "点数"),
            Tr("CJournal", "盈亏"),
            Tr("CJournal", "持仓时间"),
            Tr("CJournal", "平仓方式"),
            Tr("CJournal", "佣金"),
            Tr("CJournal", "库存费"),
            "R"};
}

std::vector<std::string> CJournal::Cells(const Entry& e, bool hideDate) {
    const OrderRecord& o = e.order;
    // Uses ShownBarTime and QuotePrice with the order's point. Line and Csv instead use IsoTime in
    // UTC and Price.
    return {FormatString("%d", e.nNumber),
            o.Symbol(),
            Direction(o),
            Lots(e),
            ShownBarTime(o.nOpenTime, hideDate),
            QuotePrice(o.fOpenPrice, OrderPoint(o)),
            ShownBarTime(o.nCloseTime, hideDate),
            QuotePrice(o.fClosePrice, OrderPoint(o)),
            QuotePrice(o.StopLoss(), OrderPoint(o)),
            QuotePrice(o.TakeProfit(), OrderPoint(o)),
            Points(e),
            Money(o.fprofit),
            Duration(e.nDuration),
            ReasonText(o.nCloseReason),
            Money(o.fCommission),
            Money(o.fSwap),
            RText(e.fR)};
}

std::string CJournal::ExcursionText(const Entry& e) {
    const Excursion& x = e.excursion;
    // Pips and money for each excursion, with R added only when known, e.g. "MFE 12.0 点 (30.00,
    // 1.20R)". The kept share is appended when present.
    const auto one = [](const char* name, double pips, double money, std::optional<double> r) {
        std::string text =
            FormatString(Tr("CJournal", "%s %.1f 点 (%.2f").c_str(), name, pips, money);
        if (r) text += FormatString(", %.2fR", *r);
        return text + ")";
    };
    std::string text = one("MFE", x.fMfePips, x.fMfeMoney, x.fMfeR) + "   " +
                       one("MAE", x.fMaePips, x.fMaeMoney, x.fMaeR);
    if (x.fKept) text += FormatString(Tr("CJournal", "   保留 %.0f%%").c_str(), *x.fKept);
    return text;
}

std::string CJournal::Line(const Entry& e, bool hideDate) {
    const OrderRecord& o = e.order;
    // Space-separated fields: ISO UTC times, the duration in raw seconds, and the untranslated
    // ReasonName.
    return FormatString("%d ", e.nNumber) + IsoTime(o.nOpenTime, hideDate) + " " +
           IsoTime(o.nCloseTime, hideDate) + " " + Direction(o) + " " + Lots(e) + " " + o.Symbol() +
           " " + Price(o.fOpenPrice) + " " + Price(o.fClosePrice) + " " + Points(e) + " " +
           Money(o.fprofit) + " " + FormatString("%lld", static_cast<long long>(e.nDuration)) +
           " " + ReasonName(o.nCloseReason) + " " + Money(o.fCommission) + " " + Money(o.fSwap);
}

// Machine-readable pairs; profit_factor and the R figures print "-" when they have no value.
std::vector<std::pair<std::string, std::string>> CJournal::Report() const {
    const Summary& s = m_summary;
    return {
        {"trades", FormatString("%d", s.nTrades)},
        {"wins", FormatString("%d", s.nWins)},
        {"losses", FormatString("%d", s.nLosses)},
        {"net_profit", Money(s.fNetProfit)},
        {"win_rate", FormatString("%.2f", s.fWinRate)},
        {"average_win", Money(s.fAverageWin)},
        {"average_loss", Money(s.fAverageLoss)},
        {"profit_factor", s.fProfitFactor ? FormatString("%.2f", *s.fProfitFactor) : "-"},
        {"expectancy", Money(s.fExpectancy)},
        {"largest_win", Money(s.fLargestWin)},
        {"largest_loss", Money(s.fLargestLoss)},
        {"max_drawdown", Money(s.fMaxDrawdown)},
        {"max_drawdown_percent", FormatString("%.2f", s.fMaxDrawdownPercent)},
        {"longest_losing_streak", FormatString("%d", s.nLongestLosingStreak)},
        {"average_r", RText(s.fAverageR)},
        {"expectancy_r", RText(s.fExpectancyR)},
        {"swap", Money(s.fSwap)},
    };
}

// Translated summary lines for display. They hold the same figures as Report, grouped five lines
// deep.
std::vector<std::string> CJournal::ReportText() const {
    const Summary& s = m_summary;
    const std::string factor = s.fProfitFactor ? FormatString("%.2f", *s.fProfitFactor) : "-";
    return {
        FormatString(Tr("CJournal", "交易次数 %d (盈利 %d, 亏损 %d)   净盈亏 %.2f").c_str(),
                     s.nTrades, s.nWins, s.nLosses, s.fNetProfit),
        FormatString(
            Tr("CJournal", "胜率 %.2f%%   平均盈利 %.2f   平均亏损 %.2f   盈亏比(利润因子) %s")
                .c_str(),
            s.fWinRate, s.fAverageWin, s.fAverageLoss, factor.c_str()),
        FormatString(Tr("CJournal", "每笔期望 %.2f   最大盈利 %.2f   最大亏损 %.2f").c_str(),
                     s.fExpectancy, s.fLargestWin, s.fLargestLoss),
        FormatString(Tr("CJournal", "最大回撤 %.2f (%.2f%%)   最长连亏 %d 笔").c_str(),
                     s.fMaxDrawdown, s.fMaxDrawdownPercent, s.nLongestLosingStreak),
        FormatString(Tr("CJournal", "平均R %s   R期望 %s   库存费 %.2f").c_str(),
                     RText(s.fAverageR).c_str(), RText(s.fExpectancyR).c_str(), s.fSwap),
    };
}

std::string CJournal::Csv(bool hideDate) const {
    // Uses CRLF line endings. Stop and take-profit fields are empty when unset, and R is empty
    // rather than "-".
    std::string out =
        "number,symbol,direction,lots,open_time,open_price,close_time,close_price,stop_loss,"
        "take_profit,points,profit,duration_seconds,closed_by,commission,swap,r_multiple,mfe_pips,"
        "mae_pips,tags,note\r\n";
    for (const Entry& e : m_arrEntries) {
        const OrderRecord& o = e.order;
        const std::vector<std::string> fields = {
            FormatString("%d", e.nNumber),
            o.Symbol(),
            Direction(o),
            Lots(e),
            IsoTime(o.nOpenTime, hideDate),
            Price(o.fOpenPrice),
            IsoTime(o.nCloseTime, hideDate),
            Price(o.fClosePrice),
            Level(o.StopLoss()),
            Level(o.TakeProfit()),
            Points(e),
            Money(o.fprofit),
            FormatString("%lld", static_cast<long long>(e.nDuration)),
            ReasonName(o.nCloseReason),
            Money(o.fCommission),
            Money(o.fSwap),
            e.fR ? FormatString("%.2f", *e.fR) : "",
            FormatString("%.1f", e.excursion.fMfePips),
            FormatString("%.1f", e.excursion.fMaePips),
            JoinedTags(e.arrTags),
            e.strNote};
        // Every field goes through CsvField, so a note with a comma or line break comes out
        // quoted.
        for (std::size_t i = 0; i < fields.size(); ++i) out += (i ? "," : "") + CsvField(fields[i]);
        out += "\r\n";
    }
    return out;
}

// The order matches RemovedCells.
std::vector<std::string> CJournal::RemovedColumns() {
    return {Tr("CJournal", "类型"),
            Tr("CJournal", "货币"),
            Tr("CJournal", "手数"),
            Tr("CJournal", "价格"),
            Tr("CJournal", "止损"),
            Tr("CJournal", "止盈"),
            FormatString(Tr("CJournal", "下单时间(%s)").c_str(), DisplayZone().Name().c_str()),
            FormatString(Tr("CJournal", "结束时间(%s)").c_str(), DisplayZone().Name().c_str()),
            Tr("CJournal", "结果")};
}

std::vector<std::string> CJournal::RemovedCells(const RemovedPending& removed, bool exactLots,
                                                bool hideDate) {
    const PendingOrder& p = removed.order;
    // Stop and target cells go through the order table's LevelCell, using the pending order's
    // point.
    const auto level = [&p](double v) { return order_table::LevelCell(v, OrderPoint(p)); };
    // Any reason other than expired or no margin is shown as cancelled.
    return {PendingTypeText(p.type),
            p.strSymbol,
            LotText(p.fLots, exactLots),
            QuotePrice(p.fPrice, OrderPoint(p)),
            level(p.fStopLoss),
            level(p.fTakeProfit),
            ShownBarTime(p.nPlacedTime, hideDate),
            ShownBarTime(removed.nTime, hideDate),
            removed.nReason == RemovedPending::kExpired    ? Tr("CJournal", "过期")
            : removed.nReason == RemovedPending::kNoMargin ? Tr("CJournal", "保证金不足")
                                                           : Tr("CJournal", "撤销")};
}

// The untranslated counterpart of the result cell: anything other than no margin or expired gives
// "cancelled".
const char* CJournal::RemovedReasonName(int reason) {
    if (reason == RemovedPending::kNoMargin) return "nomargin";
    return reason == RemovedPending::kExpired ? "expired" : "cancelled";
}
