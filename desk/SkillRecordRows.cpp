/*
 * Stores training runs in an SQLite database and reads them back. AddRun writes one run row, its
 * trades, each trade's tags and its forecasts inside one immediate transaction, after first
 * deleting any earlier rows stored under the same run name. Runs reads the four tables inside one
 * read transaction and builds the runs in id order. It then attaches trades, tags and forecasts by
 * mapping database ids to positions in the result vector. Both methods clear m_strError first and
 * report failure through Fail, with a message naming m_strPath.
 */
#include <sqlite3.h>

#include <unordered_map>

#include "desk/SkillRecord.h"
#include "desk/SkillSql.h"
#include "platform/Format.h"
#include "platform/Translate.h"

// The record's rows: a run written in one transaction, all runs read back.

bool CSkillRecord::AddRun(const SkillRun& run) {
    // Cleared first so that a successful call leaves no message from an earlier failure.
    m_strError.clear();
    if (!m_pDb) return Fail(Tr("CSkillRecord", "训练记录没有打开"));
    // A read-only record reports its stored notice as the error instead of a new message.
    if (m_bReadOnly) {
        m_strError = m_strNotice;
        return false;
    }
    const std::string cannot =
        FormatString(Tr("CSkillRecord", "无法把训练写入记录 %s").c_str(), m_strPath.c_str());
    // The write lock from the start: two writers never wait on each other's
    // read locks.
    CSkillTransaction transaction(m_pDb, "BEGIN IMMEDIATE");
    // If the transaction could not begin, nothing has been written yet, so failing here changes
    // nothing.
    if (!transaction.IsOpen()) return Fail(cannot);
    // A run of that name ended before (and was resumed since): its rows give
    // way to these.
    if (!run.strRunId.empty()) {
        // Children are deleted before parents: tags through trades through runs, then trades, then
        // forecasts, then the run itself. Each subquery finds the run by name, so the runs row has
        // to go last. An empty strRunId skips all of this, so unnamed runs never replace one
        // another.
        const char* const forget[] = {
            "DELETE FROM trade_tags WHERE trade_id IN (SELECT id FROM trades WHERE run_id IN"
            " (SELECT id FROM runs WHERE name = ?))",
            "DELETE FROM trades WHERE run_id IN (SELECT id FROM runs WHERE name = ?)",
            "DELETE FROM forecasts WHERE run_id IN (SELECT id FROM runs WHERE name = ?)",
            "DELETE FROM runs WHERE name = ?",
        };
        // Each statement is prepared, bound with the name at position 1 and run once. A failure
        // returns at once, and the transaction's destructor rolls back any deletes already made.
        for (const char* sql : forget)
            if (!CSkillStatement(m_pDb, sql).Bind(1, run.strRunId).Run()) return Fail(cannot);
    }
    // The binding positions below must follow this column list; name, the sixteenth column, takes
    // strRunId.
    CSkillStatement addRun(m_pDb,
                           "INSERT INTO runs (ended_at, end_kind, symbol, periods, blind,"
                           " random_start, drill, span_from, span_to, revealed, deposit,"
                           " net_profit, challenge, outcome, failed_rule, name)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A failed Bind is remembered and makes Run return false without stepping, so this single
    // check covers the whole chain.
    if (!addRun.Bind(1, run.nEndedAt)
             .Bind(2, std::string(RunEndName(run.end)))
             .Bind(3, run.strSymbol)
             .Bind(4, run.strPeriods)
             .Bind(5, run.bBlind)
             .Bind(6, run.bRandomStart)
             .Bind(7, run.bDrill)
             .Bind(8, run.nFrom)
             .Bind(9, run.nTo)
             .Bind(10, run.bRevealed)
             .Bind(11, run.fDeposit)
             .Bind(12, run.fNetProfit)
             .Bind(13, run.strChallenge)
             .Bind(14, run.strOutcome)
             .Bind(15, run.strFailedRule)
             .Bind(16, run.strRunId)
             .Run())
        return Fail(cannot);
    // The id of the row just inserted on this connection; the trades and forecasts rows refer to
    // it as run_id.
    const std::int64_t runId = sqlite3_last_insert_rowid(m_pDb);

    // Prepared once and reused for every trade: Run resets the statement and clears its bindings
    // after each step.
    CSkillStatement addTrade(m_pDb,
                             "INSERT INTO trades (run_id, seq, symbol, direction, lots, profit, r,"
                             " mfe_pips, mae_pips, open_time, close_time, close_reason)"
                             " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    CSkillStatement addTag(m_pDb, "INSERT INTO trade_tags (trade_id, seq, tag) VALUES (?, ?, ?)");
    for (std::size_t i = 0; i < run.arrTrades.size(); ++i) {
        const SkillTrade& t = run.arrTrades[i];
        // seq is the trade's index in arrTrades, so reading back ordered by run_id and seq
        // restores the order. For example, the third trade is stored with seq 2.
        if (!addTrade.Bind(1, runId)
                 .Bind(2, static_cast<std::int64_t>(i))
                 .Bind(3, t.strSymbol)
                 .Bind(4, t.nDirection)
                 .Bind(5, t.fLots)
                 .Bind(6, t.fProfit)
                 .Bind(7, t.fR)
                 .Bind(8, t.fMfePips)
                 .Bind(9, t.fMaePips)
                 .Bind(10, t.nOpenTime)
                 .Bind(11, t.nCloseTime)
                 .Bind(12, t.strCloseReason)
                 .Run())
            return Fail(cannot);
        // Each tag row needs its trade's id, read right after that trade's insert and before any
        // other insert changes it.
        const std::int64_t tradeId = sqlite3_last_insert_rowid(m_pDb);
        // A tag's seq is its index within its own trade, which keeps the tags' order on reading
        // back.
        for (std::size_t k = 0; k < t.arrTags.size(); ++k)
            if (!addTag.Bind(1, tradeId)
                     .Bind(2, static_cast<std::int64_t>(k))
                     .Bind(3, t.arrTags[k])
                     .Run())
                return Fail(cannot);
    }
    CSkillStatement addForecast(
        m_pDb, "INSERT INTO forecasts (run_id, seq, prob_up, up) VALUES (?, ?, ?, ?)");
    // Forecasts also store their index as seq, and the reading query orders by it.
    for (std::size_t i = 0; i < run.arrForecasts.size(); ++i)
        if (!addForecast.Bind(1, runId)
                 .Bind(2, static_cast<std::int64_t>(i))
                 .Bind(3, run.arrForecasts[i].fProbUp)
                 .Bind(4, run.arrForecasts[i].bUp)
                 .Run())
            return Fail(cannot);
    // A failed commit leaves the transaction open, so the destructor rolls back every row written
    // above.
    if (!transaction.Commit()) return Fail(cannot);
    return true;
}

// Returns every run with its trades, tags and forecasts, or nullopt on a failure (with the error
// set through Fail). A record with no rows gives an empty vector.
std::optional<std::vector<SkillRun>> CSkillRecord::Runs() {
    m_strError.clear();
    if (!m_pDb) {
        Fail(Tr("CSkillRecord", "训练记录没有打开"));
        return std::nullopt;
    }
    const std::string cannot =
        FormatString(Tr("CSkillRecord", "无法读取训练记录 %s").c_str(), m_strPath.c_str());
    // One read transaction: the four tables as one moment left them.
    CSkillTransaction transaction(m_pDb, "BEGIN");
    std::vector<SkillRun> runs;
    // runAt maps runs.id to a position in runs, and tradeAt maps trades.id to a (run position,
    // trade position) pair, so each child row finds its parent without a search.
    std::unordered_map<std::int64_t, std::size_t> runAt;
    std::unordered_map<std::int64_t, std::pair<std::size_t, std::size_t>> tradeAt;  // run, trade
    CSkillStatement readRuns(m_pDb, skill_sql::kSelectRuns);
    while (readRuns.Next()) {
        SkillRun r;
        r.nEndedAt = readRuns.Int(1);
        // An end_kind the code does not know is read as RunEnd::kClosed rather than failing the
        // whole read.
        r.end = RunEndOfName(readRuns.Text(2)).value_or(RunEnd::kClosed);
        r.strSymbol = readRuns.Text(3);
        r.strPeriods = readRuns.Text(4);
        r.bBlind = readRuns.Int(5) != 0;
        r.bRandomStart = readRuns.Int(6) != 0;
        r.bDrill = readRuns.Int(7) != 0;
        r.nFrom = readRuns.Int(8);
        r.nTo = readRuns.Int(9);
        r.bRevealed = readRuns.Int(10) != 0;
        r.fDeposit = readRuns.Real(11);
        r.fNetProfit = readRuns.Real(12);
        r.strChallenge = readRuns.Text(13);
        r.strOutcome = readRuns.Text(14);
        r.strFailedRule = readRuns.Text(15);
        r.strRunId = readRuns.Text(16);
        // Column 0, the database id, is kept only in the map and never in SkillRun.
        runAt[readRuns.Int(0)] = runs.size();
        runs.push_back(std::move(r));
    }
    // Next returns false both at the end of the rows and on an error. Ended tells the two apart,
    // and an error discards the whole result.
    if (!readRuns.Ended()) {
        Fail(cannot);
        return std::nullopt;
    }
    CSkillStatement readTrades(m_pDb, skill_sql::kSelectTrades);
    while (readTrades.Next()) {
        // A trade whose run_id matches no run read above is skipped.
        const auto run = runAt.find(readTrades.Int(1));
        if (run == runAt.end()) continue;
        SkillTrade t;
        t.strSymbol = readTrades.Text(2);
        t.nDirection = static_cast<int>(readTrades.Int(3));
        t.fLots = readTrades.Real(4);
        t.fProfit = readTrades.Real(5);
        // The r column may hold NULL; OptionalReal keeps that as an empty value rather than 0.
        t.fR = readTrades.OptionalReal(6);
        t.fMfePips = readTrades.Real(7);
        t.fMaePips = readTrades.Real(8);
        t.nOpenTime = readTrades.Int(9);
        t.nCloseTime = readTrades.Int(10);
        t.strCloseReason = readTrades.Text(11);
        auto& trades = runs[run->second].arrTrades;
        // The position is taken before push_back, so trades.size() is the index the trade is about
        // to get. For example, a run that already holds two trades puts this one at index 2.
        tradeAt[readTrades.Int(0)] = {run->second, trades.size()};
        trades.push_back(std::move(t));
    }
    if (!readTrades.Ended()) {
        Fail(cannot);
        return std::nullopt;
    }
    CSkillStatement readTags(m_pDb, skill_sql::kSelectTags);
    // Tags of a skipped trade are skipped as well; the query's order by trade_id and seq keeps
    // each trade's tags in their stored order.
    while (readTags.Next())
        if (const auto t = tradeAt.find(readTags.Int(0)); t != tradeAt.end())
            runs[t->second.first].arrTrades[t->second.second].arrTags.push_back(readTags.Text(1));
    CSkillStatement readForecasts(m_pDb, skill_sql::kSelectForecasts);
    while (readForecasts.Next())
        if (const auto run = runAt.find(readForecasts.Int(0)); run != runAt.end())
            runs[run->second].arrForecasts.push_back(
                {readForecasts.Real(1), readForecasts.Int(2) != 0});
    // Failures of the tags and forecasts queries are checked only after both loops have run. The
    // commit then ends the read transaction.
    if (!readTags.Ended() || !readForecasts.Ended() || !transaction.Commit()) {
        Fail(cannot);
        return std::nullopt;
    }
    return runs;
}
