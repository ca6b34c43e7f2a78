#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/BarRecord.h"
#include "indicators/BarPoint.h"
#include "indicators/IndicateBars.h"
#include "indicators/IndicateKind.h"
#include "platform/Canvas.h"

// The kinds that code outside the kind table names, by their numbers in it
// (IndicateKinds.cpp), which saved runs store.
enum IndicateType : int {
    kIndicateMA = 0,
    kIndicateKDJ = 1,
    kIndicateRSI = 2,
    kIndicateMACD = 3,
    kIndicateBOLLIN = 4,
    kIndicateMAX = 5,
    kIndicateMIN = 6,
    kIndicateATR = 7,
    kIndicateCCI = 8,
    kIndicateADX = 9,
    kIndicateSAR = 10,
    kIndicateSTOCH = 11,
    kIndicateWPR = 12,
};

// One technical indicator, held by value in the chart's list: its kind,
// parameters, line settings and six line slots of computed points.
class CIndicate {
public:
    static constexpr int kLineSlots = 6;

    CIndicate() = default;
    virtual ~CIndicate() = default;
    CIndicate(const CIndicate&) = default;
    CIndicate& operator=(const CIndicate&) = default;

    CIndicate& Assign(const CIndicate& other) {
        *this = other;
        return *this;
    }
    void SetMaxPoints(int n) { m_nMaxPoints = n; }
    void SetCalcIndex(int i) { m_nCalcIndex = static_cast<std::uint32_t>(i); }
    void ClearLines();

    // Appends the points of bar i of the symbol's period file. A given
    // `shownBar` stands for bar i (the replay's bar still forming).
    void Compute(const std::string& historyFolder, const std::string& symbol, int period,
                 std::uint32_t i, const BarRecord* shownBar = nullptr);
    // The points of bar i, the newest, computed again (its bar changed):
    // as if they had been appended by Compute with `shownBar`.
    void RecomputeLast(const std::string& historyFolder, const std::string& symbol, int period,
                       std::uint32_t i, const BarRecord* shownBar = nullptr);
    // Clears the lines, then computes every bar of the range ending at the
    // cursor (at most m_nMaxPoints bars); `shownBar` as for Compute.
    void Recompute(const std::string& historyFolder, const std::string& symbol, int period,
                   std::uint32_t cursor, const BarRecord* shownBar = nullptr);
    // One bar read: the applied price of bar k (0 when the file lacks it).
    static double GetPrice(std::uint32_t k, const std::string& historyFolder,
                           const std::string& symbol, int period, int applyTo);

    // The kind's shape, from its descriptor: its line settings, whether it
    // has a pane of its own, and whether its value at a bar carries every
    // bar before it (Wilder's averages, the stop and reverse), so that its
    // points do not depend on where a computation starts.
    static int LineSettingCount(int type);
    static int OwnPaneOf(int type);
    static bool IsRecursive(int type);

    virtual void RescalePeriod(int newPeriod);
    // Only an own-pane indicator is hit, inside its pane (client coordinates).
    virtual bool HitTest(int x, int y) const;

    int m_nType = kIndicateMA;
    int m_bOwnPane = 0;
    int m_nMaxPoints = 0;
    std::uint32_t m_nCalcIndex = 0xFFFFFFFFu;
    int m_nCalcPeriod = 5;
    std::array<std::vector<BarPoint>, kLineSlots> m_arrLine;
    std::vector<int> m_arrParam;
    std::vector<int> m_arrOption;
    std::vector<double> m_arrRealParam;
    int m_nApplyTo = 0;
    Rect m_rcPane;
    std::vector<Color> m_arrColor;
    std::vector<int> m_arrStyle;
    std::vector<int> m_arrWidth;

private:
    friend struct IndicateStep;
    using BarCache = CIndicateBars;

    void ComputeWith(BarCache& cache, std::uint32_t i);
    // The kind's parameters are all there and in their ranges, and a kind
    // with a method list has its choice.
    bool ParamsUsable() const;

    // A recursive kind's running values after the newest computed bar, and
    // after the bar before it: the newest bar may form again.
    IndicateRunning m_state;
    IndicateRunning m_statePrev;
};
