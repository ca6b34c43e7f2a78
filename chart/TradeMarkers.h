#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/Canvas.h"
#include "trade/GrowingList.h"
#include "trade/OrderRecord.h"

class CKbar;
class COrder;

// What a mark on the chart tells of a trade: how it was opened (by the
// trainee or by an entry order's fill) or how it was closed (by the
// trainee, its stop, its target, its trailing stop, or a part of it).
enum class TradeMarkKind { kOpen, kFill, kClose, kStop, kTarget, kTrail, kPartial };

// "open", "fill", "close", "stop", "target", "trail", "partial".
const char* TradeMarkName(TradeMarkKind kind);
// The mark of an order's opening, and of a closed order's close.
TradeMarkKind OpenMarkOf(const OrderRecord& order);
TradeMarkKind CloseMarkOf(const OrderRecord& order);

// One arrow: at a shown bar (0 the oldest shown) and a price.
struct TradeMark {
    TradeMarkKind kind = TradeMarkKind::kOpen;
    int nDirection = 1;  // the order's: 1 buy (points up), -1 sell (down)
    int nBar = 0;
    std::int32_t nTime = 0;
    double fPrice = 0.0;
    double fPoint = 0.0;  // the order's, for the price's decimals
    double fPips = 0.0;   // the trade's result (an open order's so far)
};

// The dotted line from a closed order's opening to its close. Its ends are
// places among the shown bars, fractions of a bar and outside 0..shown-1
// for a time the shown bars do not hold.
struct TradeLink {
    double fFromBar = 0.0;
    double fToBar = 0.0;
    double fFromPrice = 0.0;
    double fToPrice = 0.0;
    double fProfit = 0.0;  // money: its sign colours the line
    double fPips = 0.0;
};

struct TradeMarkSet {
    std::vector<TradeMark> arrMarks;  // oldest first
    std::vector<TradeLink> arrLinks;
};

// The trades on a chart: the arrows of the orders of the shown pair at the
// shown bars, the lines between openings and closes, and the result of the
// trade under the pointer. Paints over the chart as one of its layers.
class CTradeMarkers {
public:
    void SetShown(bool on) { m_bShown = on; }
    bool IsShown() const { return m_bShown; }

    // The marks of the shown bars of `chart` from its book (none while
    // hidden). The closed orders are found by their close time, so the cost
    // follows the trades near the shown bars, not the whole history.
    TradeMarkSet Collect(const CKbar& chart) const;
    // The layer: lines, arrows and their letters, and the hovered result.
    void Paint(Canvas& dc, const CKbar& chart) const;

    // The pips of the trade whose arrow or line is at chart pixel (x, y),
    // if any.
    std::optional<double> PipsAt(const CKbar& chart, int x, int y) const;
    // The pointer at chart pixel (x, y), or away (nullopt); true when what
    // is shown changed.
    bool Hover(const CKbar& chart, std::optional<Point> at);
    // "+12.3 pips": the result as the hover shows it.
    static std::string PipsText(double pips);

private:
    // The first closed order that may close at or after `time`: the close
    // times of the book's list are not quite in order (a longer period
    // stamps a close with its bar's earlier time), so their running maximum
    // is searched, kept for the list and extended as it grows.
    std::size_t FirstClosingFrom(const GrowingList<OrderRecord>& closed, std::int32_t time) const;

    bool m_bShown = true;
    bool m_bHover = false;
    Point m_ptHover{0, 0};
    std::string m_strHover;
    mutable GrowingList<OrderRecord> m_seen;
    mutable std::vector<std::int32_t> m_arrLatestClose;
};
