#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "data/Period.h"
#include "desk/SavedRun.h"

// What the histories a run is applied to allow: a run names bars and
// minutes by number and time, so these are its bounds.
struct CRunBounds {
    // The most bars any imported pair has in each period; for a custom
    // period, which has no counted file, the most its minutes would make
    // counted as the others are (the bar a run's cursor names).
    std::array<long long, period::kAllCount> arrBars{};
    // The span of the imported pairs' one-minute records (first > last: none).
    std::int32_t nFirstTime = 1;
    std::int32_t nLastTime = 0;
    // The imported pairs, which open and entry orders must be of (none
    // given: not checked).
    std::vector<std::string> arrPairs;
};

// The largest amount of money a run may hold in any one figure: far beyond
// any account, well within what a double holds to the cent (10^15, as the
// messages say).
constexpr double kMaxRunMoney = 1e15;
// The longest row of the order list a run may hold.
constexpr std::size_t kMaxRunRowBytes = 512;

// `version`: the file's, which decides its lines and the lot sizes it may
// hold (one decimal before exact profits came, two since: a run that had
// them on may keep such orders after they are switched off).
std::optional<RunFault> CheckRun(const CRunState& run, const CRunBounds& bounds,
                                 int version = kRunFileVersion);

// "训练文件 <path> 第<n>行的<field>（<value>）不合规：<rule>，训练没有改变。"
std::string RunFaultMessage(const std::string& path, const RunFault& fault);

// The bounds the pairs in `historyFolder` give (a pair whose files cannot be
// read adds nothing).
CRunBounds MeasureRunBounds(const std::string& historyFolder,
                            const std::vector<std::string>& pairs);
