#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desk/Forecast.h"

struct sqlite3;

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
// The end a name stands for; none for another text.
std::optional<RunEnd> RunEndOfName(const std::string& name);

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

// The record's file beside the history folder: ".../tarvello/history/" keeps
// it in ".../tarvello/skill.sqlite".
std::string SkillRecordPath(const std::string& historyFolder);

// The database of runs. Its schema is numbered by `PRAGMA user_version` and
// brought up to date on open, one transaction a step, so that a record
// written by an older program keeps its rows. Writers take the lock at the
// start of their transaction and wait for another process's for several
// seconds, so that two trainers ending runs at once both get theirs in.
//
// Nothing is thrown: an operation that fails returns false (or none) and
// leaves its reason in Error().
class CSkillRecord {
public:
    // The schema this program writes.
    static constexpr int kSchemaVersion = 3;

    CSkillRecord() = default;
    ~CSkillRecord();
    CSkillRecord(const CSkillRecord&) = delete;
    CSkillRecord& operator=(const CSkillRecord&) = delete;

    // Opens the file, creating it and its folder when missing, and brings
    // its schema up to date. A file that is not a database, fails its check
    // or has a schema that cannot be read is moved aside under a new name
    // (SetAside(), never overwritten) and a fresh record is started in its
    // place; Notice() then says so, for the caller to show. A record from a
    // newer program is opened for reading only (Notice() says so too).
    bool Open(const std::string& path);
    void Close();
    bool IsOpen() const { return m_pDb != nullptr; }
    bool IsReadOnly() const { return m_bReadOnly; }
    int SchemaVersion() const { return m_nVersion; }

    // Stores a run with its trades, tags and forecasts in one transaction.
    bool AddRun(const SkillRun& run);
    // Every run in the order they were added; none when they cannot be read.
    std::optional<std::vector<SkillRun>> Runs();

    const std::string& Error() const { return m_strError; }
    const std::string& Notice() const { return m_strNotice; }
    // Where a damaged file was moved to on the last open; "" when none was.
    const std::string& SetAside() const { return m_strSetAside; }

private:
    enum class Opened { kOk, kDamaged, kFailed };
    Opened TryOpen();
    bool Migrate(bool* damaged);
    bool MoveAside();
    bool Fail(const std::string& what);

    sqlite3* m_pDb = nullptr;
    std::string m_strPath;
    bool m_bReadOnly = false;
    int m_nVersion = 0;
    std::string m_strError;
    std::string m_strNotice;
    std::string m_strSetAside;
};
