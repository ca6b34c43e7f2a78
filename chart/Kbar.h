#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "chart/ChartAxis.h"
#include "chart/Line.h"
#include "chart/PaneCaptions.h"
#include "chart/TradeMarkers.h"
#include "chart/types/CandleChart.h"
#include "chart/types/ChartTypeTable.h"
#include "chart/types/CloseLineChart.h"
#include "chart/types/WesternBarChart.h"
#include "data/BarRecord.h"
#include "indicators/BarPoint.h"
#include "indicators/Indicate.h"
#include "platform/Canvas.h"
#include "trade/Order.h"

// The numbers of the three classic chart types (the table of chart/types/
// has them all).
enum ChartType : int {
    kChartCandle = CCandleChart::kNumber,
    kChartWestern = CWesternBarChart::kNumber,
    kChartLine = CCloseLineChart::kNumber,
};

// The price chart: the window of replayed bars (the newest is the replay
// cursor's bar), their price range, the pixel geometry, the indicators and
// the drawing objects. It paints itself through a Canvas, with the open
// orders of the book it is shown (the account's, read only).
class CKbar {
public:
    CKbar();
    virtual ~CKbar();

    // --- indicators ---
    virtual int GetIndicateCount() const { return static_cast<int>(m_arrIndicate.size()); }
    virtual CIndicate& GetIndicate(int k) { return m_arrIndicate.at(k); }
    const CIndicate& GetIndicate(int k) const { return m_arrIndicate.at(k); }
    virtual void SetIndicate(int k, const CIndicate& indicate);
    virtual void RemoveIndicate(int k);
    virtual void RemoveAllIndicates();
    virtual void AddIndicate(const CIndicate& indicate);
    // Index of the indicator under a client point, -1 if none.
    virtual int HitTestIndicate(int x, int y);

    // --- mapping ---
    // Chart position under a client pixel.
    virtual BarPoint PointToBarPoint(int x, int y);
    // Chart pixel of a chart position in the price area.
    virtual Point BarPointToPoint(const BarPoint& point);

    // --- bars and layout ---
    virtual void ResetChart();
    virtual void RecalcLayout();
    // Places the chart inside a client area of the given size.
    virtual void SetChartArea(int clientWidth, int clientHeight, int x, int y, int w, int h);
    virtual void AddBar(const BarRecord& bar);
    // Bars added as AddBar adds each, the chart laid out once.
    void AddBars(const std::vector<BarRecord>& bars);
    // The newest held bar replaced (a bar still forming, grown).
    void ReplaceLastBar(const BarRecord& bar);
    // A number of the chart types' table; any other gives candlesticks.
    virtual void SetChartType(int type);
    virtual int GetChartType() const { return m_nChartType; }
    const CChartType& ChartTypeInfo() const { return ChartTypeOrCandles(m_nChartType); }
    // The box size, in points of the pair, of a type that takes one.
    void SetBoxPoints(int points);
    int BoxPoints() const { return m_nBoxPoints; }
    virtual int GetVisibleCount() const { return m_nVisibleCount; }
    virtual void SetVisibleCount(int n);
    virtual int GetHeldBarCount() const { return m_nBarCount; }
    virtual void ClearBars();

    // --- drawing ---
    // The whole chart, double-buffered, at m_ptOrigin of `target`.
    virtual void Draw(Canvas& target);
    // The layers in order into a black image of m_nWidth x m_nHeight.
    void DrawImage(Canvas& image);
    virtual void DrawOrders(Canvas& dc);
    virtual void DrawLastPrice(Canvas& dc);
    virtual void DrawPriceGrid(Canvas& dc);
    virtual void DrawLines(Canvas& dc);
    virtual void DrawIndicates(Canvas& dc);
    virtual void DrawBars(Canvas& dc);
    // What each indicator shows, and the own panes' scales: over the
    // finished chart.
    void DrawCaptions(Canvas& dc);
    virtual void ExtendRange(const BarRecord& bar);

    BarRecord GetLastBar() const { return m_lastBar; }
    bool HasLastBar() const { return m_bHasLastBar; }
    // Puts back a saved current bar (or none), as it stood before later bars.
    void RestoreLastBar(bool has, const BarRecord& bar) {
        m_bHasLastBar = has;
        m_lastBar = bar;
    }
    void SetLastIndex(int index) { m_nLastIndex = index; }
    int GetLastIndex() const { return m_nLastIndex; }
    const std::vector<BarRecord>& Bars() const { return m_arrBar; }
    // The bars as the chart type draws them, the newest last: the replayed
    // bars themselves, values of their own (Heikin-Ashi) or bars built from
    // the minutes (at most the visible count of them).
    const std::vector<BarRecord>& ShownBars() const;
    // A type built from minutes builds its bars from these: the pair's
    // one-minute records behind the held bars, up to the clock.
    void SetMinutes(const std::vector<BarRecord>& minutes);
    // File index of the newest held bar, as AddBar counted it.
    int NewestBarIndex() const { return m_nNewestBarIndex; }
    // The first visible bar index: m_nLastIndex - m_nVisibleCount + 1, at least 0.
    int FirstVisibleIndex() const;
    // Chart y of a price in the price area.
    int PriceToY(double price) const;
    // The price scale stretched (above 1: the prices spread over more
    // pixels about the middle of the shown range) or squeezed; 1 fits the
    // shown bars. Kept in 0.05..50.
    void SetPriceStretch(double stretch);
    double PriceStretch() const { return m_fStretch; }
    // Pixels from one bar's slot to the next: whole pixels while a bar has
    // one or more, a fraction of one when more bars are shown than the width
    // has pixels.
    double BarSpacing() const { return m_fBarSpacing; }
    // The width of a bar's body (at least a pixel).
    int BodyWidth() const;
    // The price at chart y of the price area.
    double PriceAtY(int y) const;
    // Chart x of the middle of bar `index` (numbered as the file counts
    // them, as FirstVisibleIndex is), and the bar whose slot holds chart x;
    // both for the layout as it stands (RecalcLayout).
    int BarX(long long index) const;
    long long BarAtX(int x) const;

    // Decimals of the newest close as its price label shows it.
    int PriceDecimals() const;
    CPaneCaptions::Geometry CaptionGeometry() const;

    // A price label: "%f" cut to its first seven characters; with the
    // point of the pair (above 0), "%f" cut to the pair's decimals
    // (data/PairPoint.h): 99.929 for USDJPY, 1.26345 for EURUSD.
    static std::string PriceText(double price);
    static std::string PriceText(double price, double point);
    // A price label of this chart's pair.
    std::string PriceLabel(double price) const { return PriceText(price, m_fPoint); }

    // The time axis along the bottom, below the price area and the panes:
    // its height and the chart y where it starts.
    int AxisHeight() const { return std::min(CChartAxis::kHeight, m_nHeight / 4); }
    int AxisTop() const { return m_nHeight - AxisHeight(); }
    // How the chart's times read, its title and the crosshair on it, told
    // by the run before it paints.
    void SetAxisState(ChartAxisState state) { m_axisState = std::move(state); }
    const ChartAxisState& AxisState() const { return m_axisState; }

    // What the chart says while it holds no bar, in place of how to start
    // ("" for that).
    void SetEmptyNote(std::string note) { m_strEmptyNote = std::move(note); }

    // The lots a position object is shown at (the next order's); none: 0.
    void SetPositionLots(std::function<double(const CLine&)> lotsOf) {
        m_positionLots = std::move(lotsOf);
    }

    // The order book whose open orders the chart draws; none draws none.
    void SetBook(const COrder* book) { m_pBook = book; }
    // The ask line above the bid's: shown or not, and where the spread of
    // the chart's current minute comes from (a price difference).
    void SetAskLine(bool on) { m_bAskLine = on; }
    bool AskLineShown() const { return m_bAskLine; }
    void SetAskSource(std::function<double()> spread) { m_askSpread = std::move(spread); }
    const COrder* Book() const { return m_pBook; }
    // The pair the chart shows: of the book's open orders it draws only
    // those of this pair ("": every order).
    void SetSymbol(std::string symbol) { m_strSymbol = std::move(symbol); }
    bool Shows(const OrderRecord& order) const { return ShowsPair(order.Symbol()); }
    bool ShowsPair(const std::string& symbol) const {
        return m_strSymbol.empty() || symbol == m_strSymbol;
    }
    // The arrows and lines of the book's trades of the shown pair, a layer
    // over the bars.
    CTradeMarkers& TradeMarkers() { return m_tradeMarkers; }
    const CTradeMarkers& TradeMarkers() const { return m_tradeMarkers; }
    // The point of the pair shown (0: none known; labels then show a
    // price's own digits).
    void SetPricePoint(double point) { m_fPoint = point; }
    double PricePoint() const { return m_fPoint; }

    // --- members ---
    int m_nLastIndex = -1;
    // The drawing objects, in creation order.
    std::vector<CLine> m_arrDrawing;
    std::vector<BarRecord> m_arrBar;
    BarRecord m_lastBar;
    int m_nBarCount = 0;
    std::vector<CIndicate> m_arrIndicate;
    int m_nRightMargin = 2;
    int m_nChartType = kChartCandle;
    Color m_clrUpFill = RGB(0, 0, 0);
    Color m_clrDownFill = RGB(255, 255, 255);
    Color m_clrBar = RGB(0, 255, 0);
    int m_nHeight = 400;
    int m_nPriceHeight = 400;
    int m_nWidth = 750;
    Point m_ptOrigin{0, 0};
    int m_nVisibleCount = 100;
    int m_nBarSpacing = 7;  // BarSpacing() cut to whole pixels
    double m_fScaleY = 0.0;
    double m_fMinPrice = 9999.0;
    double m_fMaxPrice = 0.0;

private:
    // The price range the conversions use: the held bars' range, except that
    // a flat range (highest high equal to lowest low) is widened around its
    // price so that it lies in the middle of the price area.
    double m_fBarSpacing = 7.0;
    double m_fStretch = 1.0;
    double m_fViewMin = 9999.0;
    double m_fViewMax = 0.0;
    bool m_bHasLastBar = false;
    // The shown bars, built again when the held bars or the type change
    // (from the minutes only when they are given).
    mutable std::vector<BarRecord> m_arrShown;
    mutable bool m_bShownStale = true;
    int m_nBoxPoints = CChartType::kDefaultBox;
    int m_nNewestBarIndex = -1;
    const COrder* m_pBook = nullptr;
    bool m_bAskLine = false;
    std::function<double()> m_askSpread;
    std::function<double(const CLine&)> m_positionLots;
    std::string m_strEmptyNote;
    ChartAxisState m_axisState;
    std::string m_strSymbol;
    double m_fPoint = 0.0;
    CTradeMarkers m_tradeMarkers;
};
