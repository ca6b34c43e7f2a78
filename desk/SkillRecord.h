#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desk/Forecast.h"

// The record of every ended training run, kept in an SQLite database
// ("skill.sqlite" in the user's data folder; a build keeps it beside the
// history folder), so that progress can be measured across runs.

// A closed trade as the record keeps it.
struct SkillTrade {
    std::string strSymbol;
    int nDirection = 1;  // 1 Buy, -1 Sell
    double fLots = 0.0;
    double fProfit = 0.0;        // money, as the journal books it
    std::optional<double> fR;    // profit over the money at risk; none without a stop
    double fMfePips = 0.0;       // most favourable excursion
    double fMaePips = 0.0;       // most adverse excursion
    std::int64_t nOpenTime = 0;  // seconds since 1970, UTC
    std::int64_t nCloseTime = 0;
    std::string strCloseReason;  // "Close", "stop", "target", "partial", "stopout", "breach"
    std::vector<std::string> arrTags;
    bool operator==(const SkillTrade&) const = default;
};

// How a run came to its end.
enum class RunEnd { kClosed, kRetrained, kFinished, kFailed };
// "closed", "retrained", "finished", "failed".
const char* RunEndName(RunEnd end);

// A run as the record keeps it.
struct SkillRun {
    // The run's name (desk/RunFileSkill.h): a run resumed and ended again
    // replaces its record.
    std::string strRunId;
    std::int64_t nEndedAt = 0;  // wall clock, seconds since 1970
    RunEnd end = RunEnd::kClosed;
    std::string strSymbol;
    std::string strPeriods;  // the charts' periods, e.g. "H4" or "H4,D1"
    bool bBlind = false;
    bool bRandomStart = false;
    bool bDrill = false;
    // The replay's span (seconds since 1970, UTC; -1 none). A blind run's
    // span is shown only once revealed.
    std::int64_t nFrom = -1;
    std::int64_t nTo = -1;
    bool bRevealed = true;
    double fDeposit = 0.0;
    double fNetProfit = 0.0;
    // A challenge: its rules in the session's words ("target=8 daily=5
    // max=10 trailing=0 mindays=4 days=0"; "" for a run without one), its
    // outcome ("active", "passed", "failed") and, for a failure, the rule
    // broken ("daily", "max", "days").
    std::string strChallenge;
    std::string strOutcome;
    std::string strFailedRule;
    std::vector<SkillTrade> arrTrades;
    std::vector<Forecast> arrForecasts;  // the drill's answered and resolved questions
    bool operator==(const SkillRun&) const = default;
};
