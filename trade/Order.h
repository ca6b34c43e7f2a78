#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/BarRecord.h"
#include "data/PairPoint.h"
#include "trade/GrowingList.h"
#include "trade/Money.h"
#include "trade/OrderRecord.h"
#include "trade/PendingOrder.h"

// A price formatted with "%f", the first "." removed, the first five
// characters read as a decimal integer: the unit of its fifth digit. Only
// the drawing objects' hit tests measure prices so; money counts in the
// pair's point (data/PairPoint.h).
int PriceToPoints(double price);

// The point `order` counts in: its pair's, or for a record made without one
// the point its pair's name or its open price gives.
double OrderPoint(const OrderRecord& order);
double OrderPoint(const PendingOrder& order);

// The order book of one training run: the open orders in the order they were
// opened, the closed ones in the order they were closed, the floating and
// realised profit and the win and loss counts.
class COrder {
public:
    COrder() = default;
    virtual ~COrder() = default;

    virtual int GetLossCount() const { return m_nLossCount; }
    virtual int GetWinCount() const { return m_nWinCount; }
    virtual void Reset();
    virtual void GetOpenOrders(std::vector<OrderRecord>& orders) const { orders = m_OpenOrders; }
    virtual OrderRecord GetHstOrder(int index) const { return m_HstOrders.at(index); }
    virtual OrderRecord GetOpenOrder(int index) const { return m_OpenOrders.at(index); }
    virtual int GetHstOrderCount() const { return static_cast<int>(m_HstOrders.size()); }
    virtual int GetOpenOrderCount() const { return static_cast<int>(m_OpenOrders.size()); }
    const std::vector<OrderRecord>& OpenOrders() const { return m_OpenOrders; }
    // Widens open order `index`'s excursion by a minute it was open
    // throughout (low and high on its valuation side).
    void ExtendOpenExcursion(int index, double low, double high);
    // Values every open order of the market's pair at the bar's close; the
    // orders of other pairs keep their last valuation.
    virtual void MarkToMarket(const BarRecord& bar);
    // Closes open order `index` at the bar's close, or an order of another
    // pair at its last valuation; an index that names no open order changes
    // nothing.
    virtual void CloseOrder(int index, const BarRecord& bar);
    virtual void AddOpenOrder(const OrderRecord& order) { m_OpenOrders.push_back(order); }
    virtual double GetFloatProfit() const { return m_fFloatprofit; }
    virtual double GetHstProfit() const { return m_fHstProfit; }
    virtual void AddHstOrder(const OrderRecord& order) { m_HstOrders.push_back(order); }

    // The running totals beside the two lists, and the closed list itself,
    // so that a saved state of the book can be put back (the closed list
    // shared with it, not copied).
    struct Totals {
        double fFloatprofit = 0.0;
        double fHstProfit = 0.0;
        int nWinCount = 0;
        int nLossCount = 0;
        bool operator==(const Totals&) const = default;
    };
    Totals GetTotals() const { return {m_fFloatprofit, m_fHstProfit, m_nWinCount, m_nLossCount}; }
    void SetTotals(const Totals& totals);
    const GrowingList<OrderRecord>& HstOrders() const { return m_HstOrders; }
    void SetHstOrders(GrowingList<OrderRecord> orders) { m_HstOrders = std::move(orders); }

    // The pair whose bars the book is given from now on; "" (the start)
    // values every order at every bar. Not part of the book: Reset keeps it.
    void SetMarketSymbol(const std::string& symbol);
    const std::string& GetMarketSymbol() const { return m_strMarketSymbol; }
    // Whether the market's bars value `order`.
    bool IsOfMarket(const OrderRecord& order) const;

    // ((direction x points) x lots) x 10.0 at `price`, the points counted
    // as whole points of the order's pair (PointsOf).
    static double ProfitAt(const OrderRecord& order, double price);
    // direction x (price - open price) / point x 10.0 x lots, to the cent:
    // the fraction of a point counts.
    static double ExactProfitAt(const OrderRecord& order, double price);
    // The profit at `price` by the rule the book counts in; on a broker
    // account converted at `time` (-1: the order's open), and when it
    // cannot be converted the order's last valuation. No swap is part of it.
    double ValueAt(const OrderRecord& order, double price, std::int64_t time = -1) const;

    // How money is counted (the classic account, or a broker's terms with
    // the contract sizes, rates and swaps). Not part of the book: Reset
    // keeps it.
    const CMoney& Money() const { return m_money; }
    CMoney& Money() { return m_money; }
    // The money the run started with.
    double Deposit() const { return m_money.Terms().Deposit(); }
    // Charges `order` the swap of the rollovers passed up to `time` (its
    // pair's swap at the price it was last valued at).
    void ChargeSwap(OrderRecord& order, std::int64_t time) const;
    // Every open order charged up to `time`: the replay's clock after a
    // move. An order closed is charged up to its close.
    void ChargeSwaps(std::int64_t time);
    // The margin the open orders hold.
    double UsedMargin() const;

    // The spread in points. A Buy opens at the close plus the spread and is
    // valued at the close; a Sell opens at the close and is valued (and
    // closed) at the close plus the spread, as at a broker whose bars are bid
    // prices. 0, the default, trades at the close. Not part of the book:
    // Reset keeps it.
    void SetSpread(int points) { m_nSpread = points < 0 ? 0 : points; }
    int GetSpread() const { return m_nSpread; }
    // The price an order of `direction` opens at, and is valued at, when a bar
    // of a pair whose point is `point` closes at `close`; with the pair and
    // the minute, at the spread the data gives for that minute.
    double FillPrice(int direction, double close, double point, const std::string& symbol = "",
                     std::int64_t time = -1) const;
    double ValuePrice(int direction, double close, double point, const std::string& symbol = "",
                      std::int64_t time = -1) const;
    // The spread in points of `symbol`'s minute at `time`: the data's where
    // it has one, else the fixed spread.
    double SpreadAt(const std::string& symbol, std::int64_t time, double point) const;
    // Where the spread of each minute comes from: a price difference, or
    // nullopt where the data has none. Not part of the book.
    using SpreadSource = std::function<std::optional<double>(const std::string&, std::int64_t)>;
    void SetSpreadSource(SpreadSource source) { m_spreadSource = std::move(source); }

    // Slippage: stop entries, stops and stop-outs fill up to `points` points
    // worse, drawn from a generator seeded with `seed` (0 points: none).
    // Not part of the book: Reset keeps it.
    void SetSlippage(int points, std::uint64_t seed) {
        m_nSlipPoints = points < 0 ? 0 : points;
        m_nSlipSeed = seed;
    }
    int SlipPoints() const { return m_nSlipPoints; }
    std::uint64_t SlipSeed() const { return m_nSlipSeed; }
    // The points draw number `draw` slips: 0 to SlipPoints(), evenly.
    int SlipOf(std::int64_t draw) const;

    // The commission in money per lot for the round trip, charged when an
    // order or a part of it closes (0, the default: none). Not part of the
    // book: Reset keeps it.
    void SetCommission(double perLot) { m_fCommission = perLot > 0.0 ? perLot : 0.0; }
    double GetCommission() const { return m_fCommission; }
    // The money `order` loses at `stopLoss` (0.0 without a stop).
    double RiskAt(const OrderRecord& order, double stopLoss) const;

    // Whether profits count the fraction of a point (ExactProfitAt) rather
    // than whole points (ProfitAt). Off, the default, is the classic count;
    // a broker account always counts to the cent. Not part of the book:
    // Reset keeps it.
    void SetExact(bool on) { m_bExact = on; }
    bool IsExact() const { return m_bExact || m_money.IsBroker(); }
    bool ExactSwitch() const { return m_bExact; }

    // Closes open order `index` at `price` and `time`, noting `reason`
    // (stop-loss, take-profit): accounted as CloseOrder accounts a close.
    // The floating profit loses what the last marking gave the order.
    void CloseOrderAt(int index, std::int32_t time, double price, int reason);
    // Closes `lots` of open order `index` (less than its lots) at the bar's
    // close (another pair's at its last valuation): the part is a closed
    // order of its own (kByPartial), the rest stays open with its levels.
    // False when there is no such order or the lots are not less than its.
    bool ClosePart(int index, double lots, const BarRecord& bar);
    // Sets the stop-loss and take-profit of open order `index` (0.0: none);
    // false when there is no such order.
    bool SetOrderStops(int index, double stopLoss, double takeProfit);
    // The trailing stop's distance of open order `index` in points (0:
    // none); false when there is no such order.
    bool SetOrderTrail(int index, int points);

private:
    std::vector<OrderRecord> m_OpenOrders;
    GrowingList<OrderRecord> m_HstOrders;
    double m_fFloatprofit = 0.0;
    double m_fHstProfit = 0.0;
    int m_nWinCount = 0;
    int m_nLossCount = 0;
    std::string m_strMarketSymbol;
    int m_nSpread = 0;
    bool m_bExact = false;
    double m_fCommission = 0.0;
    CMoney m_money;
    SpreadSource m_spreadSource;
    int m_nSlipPoints = 0;
    std::uint64_t m_nSlipSeed = 0;

    // Removes open order `index` into the closed orders at `price`; returns
    // its profit (the commission paid); *value is what it was worth there.
    double Settle(int index, std::int32_t time, double price, int reason, double* points,
                  double* value);
    // One more winning (profit 0.0 or more) or losing order.
    void Count(double profit);
};
