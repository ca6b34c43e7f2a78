#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

// The pieces of SQL the skill record's files share.
namespace skill_sql {

// What the record reads: opening checks that these prepare.
inline const char* const kSelectRuns =
    "SELECT id, ended_at, end_kind, symbol, periods, blind, random_start, drill, span_from,"
    " span_to, revealed, deposit, net_profit, challenge, outcome, failed_rule, name"
    " FROM runs ORDER BY id";
inline const char* const kSelectTrades =
    "SELECT id, run_id, symbol, direction, lots, profit, r, mfe_pips, mae_pips, open_time,"
    " close_time, close_reason FROM trades ORDER BY run_id, seq";
inline const char* const kSelectTags =
    "SELECT trade_id, tag FROM trade_tags ORDER BY trade_id, seq";
inline const char* const kSelectForecasts =
    "SELECT run_id, prob_up, up FROM forecasts ORDER BY run_id, seq";

// Runs statements without values (the schema's, a transaction's).
inline bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace skill_sql

// A prepared statement of the skill record, finalized on destruction. Values
// are bound by position (from 1), never written into the text; columns are
// read by position (from 0).
class CSkillStatement {
public:
    CSkillStatement(sqlite3* db, const char* sql) {
        m_nPrepare = sqlite3_prepare_v2(db, sql, -1, &m_pStmt, nullptr);
    }
    ~CSkillStatement() { sqlite3_finalize(m_pStmt); }
    CSkillStatement(const CSkillStatement&) = delete;
    CSkillStatement& operator=(const CSkillStatement&) = delete;

    // SQLITE_OK when it was prepared; the code of the failure otherwise.
    int PrepareCode() const { return m_nPrepare; }
    bool IsPrepared() const { return m_pStmt != nullptr; }

    CSkillStatement& Bind(int at, std::int64_t value) {
        Note(sqlite3_bind_int64(m_pStmt, at, value));
        return *this;
    }
    CSkillStatement& Bind(int at, int value) { return Bind(at, static_cast<std::int64_t>(value)); }
    CSkillStatement& Bind(int at, bool value) { return Bind(at, value ? 1 : 0); }
    CSkillStatement& Bind(int at, double value) {
        Note(sqlite3_bind_double(m_pStmt, at, value));
        return *this;
    }
    CSkillStatement& Bind(int at, std::optional<double> value) {
        if (value) return Bind(at, *value);
        Note(sqlite3_bind_null(m_pStmt, at));
        return *this;
    }
    CSkillStatement& Bind(int at, const std::string& value) {
        Note(sqlite3_bind_text(m_pStmt, at, value.data(), static_cast<int>(value.size()),
                               SQLITE_TRANSIENT));
        return *this;
    }

    // Runs a statement that returns no rows, then makes it ready for new
    // values. False on a failure (the connection's message says which).
    bool Run() {
        if (!m_pStmt || m_nBind != SQLITE_OK) return false;
        const int rc = sqlite3_step(m_pStmt);
        sqlite3_reset(m_pStmt);
        sqlite3_clear_bindings(m_pStmt);
        return rc == SQLITE_DONE;
    }
    // The next row: true while there is one. Ended() tells the end of the
    // rows from a failure.
    bool Next() {
        if (!m_pStmt) return false;
        m_nStep = sqlite3_step(m_pStmt);
        return m_nStep == SQLITE_ROW;
    }
    bool Ended() const { return m_pStmt && m_nStep == SQLITE_DONE; }
    int StepCode() const { return m_nStep; }

    std::int64_t Int(int col) const { return sqlite3_column_int64(m_pStmt, col); }
    double Real(int col) const { return sqlite3_column_double(m_pStmt, col); }
    std::optional<double> OptionalReal(int col) const {
        if (sqlite3_column_type(m_pStmt, col) == SQLITE_NULL) return std::nullopt;
        return Real(col);
    }
    std::string Text(int col) const {
        const auto* text = sqlite3_column_text(m_pStmt, col);
        if (!text) return "";
        return std::string(reinterpret_cast<const char*>(text),
                           static_cast<std::size_t>(sqlite3_column_bytes(m_pStmt, col)));
    }

private:
    void Note(int rc) {
        if (rc != SQLITE_OK && m_nBind == SQLITE_OK) m_nBind = rc;
    }

    sqlite3_stmt* m_pStmt = nullptr;
    int m_nPrepare = SQLITE_OK;
    int m_nBind = SQLITE_OK;
    int m_nStep = SQLITE_OK;
};

// A transaction rolled back unless committed.
class CSkillTransaction {
public:
    CSkillTransaction(sqlite3* db, const char* begin) : m_pDb(db) {
        m_bOpen = skill_sql::Exec(db, begin);
    }
    ~CSkillTransaction() {
        if (m_bOpen) skill_sql::Exec(m_pDb, "ROLLBACK");
    }
    bool IsOpen() const { return m_bOpen; }
    bool Commit() {
        if (!m_bOpen || !skill_sql::Exec(m_pDb, "COMMIT")) return false;
        m_bOpen = false;
        return true;
    }

private:
    sqlite3* m_pDb;
    bool m_bOpen = false;
};
