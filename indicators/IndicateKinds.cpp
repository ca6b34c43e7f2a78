/*
 * Maps kind numbers to their descriptors through one constant table. A row's index is the kind
 * number, and the row also holds the kind's add-command id and menu place. Lookups by number check
 * the range and return nullptr or 0 outside it. Lookups by name or command id scan the rows and
 * return -1 when nothing matches. The descriptor's methods derive parameter counts, the chosen
 * display and the level values from the kind's data and an indicator's settings.
 */
#include "indicators/IndicateKinds.h"

#include <algorithm>
#include <iterator>

#include "indicators/Indicate.h"

// Each kind's descriptor, defined in its file under kinds/.
const IndicateKind& MovingAverageKind();
const IndicateKind& KdjKind();
const IndicateKind& RelativeStrengthKind();
const IndicateKind& MacdKind();
const IndicateKind& BollingerBandsKind();
const IndicateKind& HighestHighKind();
const IndicateKind& LowestLowKind();
const IndicateKind& AverageTrueRangeKind();
const IndicateKind& CommodityChannelKind();
const IndicateKind& DirectionalMovementKind();
const IndicateKind& ParabolicSarKind();
const IndicateKind& SlowStochasticKind();
const IndicateKind& WilliamsRangeKind();
const IndicateKind& MomentumKind();

namespace {

// A row stores the function that returns the descriptor, not the descriptor itself; each lookup
// calls it.
struct Entry {
    const IndicateKind& (*kind)();
    int nAddCommand;  // the indicator menu's command id
    int nMenuPlace;   // its place in that menu
};

// One line per kind, in kind-number order.
constexpr Entry kTable[] = {
    {MovingAverageKind, 32811, 0},        // 0 MA
    {KdjKind, 32812, 1},                  // 1 KDJ
    {RelativeStrengthKind, 32813, 3},     // 2 RSI
    {MacdKind, 32815, 2},                 // 3 MACD
    {BollingerBandsKind, 32821, 4},       // 4 BOLLIN
    {HighestHighKind, 32822, 5},          // 5 MAX
    {LowestLowKind, 32823, 6},            // 6 MIN
    {AverageTrueRangeKind, 32851, 7},     // 7 ATR
    {CommodityChannelKind, 32852, 8},     // 8 CCI
    {DirectionalMovementKind, 32853, 9},  // 9 ADX
    {ParabolicSarKind, 32854, 10},        // 10 SAR
    {SlowStochasticKind, 32855, 11},      // 11 STOCH
    {WilliamsRangeKind, 32856, 12},       // 12 WPR
    {MomentumKind, 32857, 13},            // 13 MOM
};

constexpr int kCount = static_cast<int>(std::size(kTable));

}  // namespace

int IndicateKindCount() {
    return kCount;
}

const IndicateKind* FindIndicateKind(int type) {
    // A type is valid only in [0, kCount).
    return type >= 0 && type < kCount ? &kTable[type].kind() : nullptr;
}

int IndicateKindNamed(const std::string& name) {
    // A linear scan with exact, case-sensitive comparison; the first match wins.
    for (int t = 0; t < kCount; ++t)
        if (name == kTable[t].kind().name) return t;
    return -1;
}

int IndicateAddCommand(int type) {
    return type >= 0 && type < kCount ? kTable[type].nAddCommand : 0;
}

int IndicateKindOfAddCommand(int id) {
    for (int t = 0; t < kCount; ++t)
        if (kTable[t].nAddCommand == id) return t;
    return -1;
}

std::vector<int> IndicateMenuOrder() {
    std::vector<int> kinds(kCount);
    for (int t = 0; t < kCount; ++t) kinds[t] = t;
    // Sorts kind numbers by menu place, and stable_sort keeps kind-number order among equal
    // places. With these rows, MACD (kind 3, place 2) comes before RSI (kind 2, place 3).
    std::stable_sort(kinds.begin(), kinds.end(),
                     [](int a, int b) { return kTable[a].nMenuPlace < kTable[b].nMenuPlace; });
    return kinds;
}

int IndicateKind::IntParamCount() const {
    return static_cast<int>(std::count_if(params.begin(), params.end(),
                                          [](const IndicateParam& p) { return !p.bReal; }));
}

int IndicateKind::RealParamCount() const {
    // Every parameter that is not integer is real, so the two counts always add up to
    // params.size().
    return static_cast<int>(params.size()) - IntParamCount();
}

const IndicateDisplay* IndicateKind::DisplayOf(const CIndicate& ind) const {
    // Without a display choice, the first display serves every indicator. With one, the option
    // indexes displays, and an out-of-range option gives nullptr.
    if (!bChoiceIsDisplay) return displays.empty() ? nullptr : &displays[0];
    const int choice = ind.m_arrOption.empty() ? 0 : ind.m_arrOption[0];
    return choice >= 0 && choice < static_cast<int>(displays.size()) ? &displays[choice] : nullptr;
}

std::vector<double> IndicateKind::LevelsOf(const CIndicate& ind) const {
    std::vector<double> out = levels.values;
    // Parameter indices outside the indicator's m_arrParam are skipped rather than read, so a
    // short parameter list just yields fewer levels.
    for (int k = levels.nFirstParam; k < levels.nFirstParam + levels.nParams; ++k)
        if (k >= 0 && k < static_cast<int>(ind.m_arrParam.size())) out.push_back(ind.m_arrParam[k]);
    return out;
}
