/*
 * Tests the run record that CSkillRecord keeps in an SQLite file: runs written through AddRun must
 * come back from Runs() field for field, both from the record that wrote them and from a fresh one
 * opened on the same file. Helpers build sample runs, read a file back through a new record, and
 * reach the database directly through the SQLite C API to read user_version or to plant old, newer
 * or broken schemas before Open sees them. The tests cover replacing a run by its id, bringing an
 * old schema up to date, leaving a newer one unwritten, two processes writing at once, and setting
 * damaged files aside under a new name.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "desk/SkillRecord.h"
#include "platform/Files.h"
#include "support/TestSupport.h"

namespace {

// Sets every trade field so that a round trip which drops or mangles any column fails the
// comparison; the direction follows the sign of the profit, so a zero profit counts as 1.
SkillTrade Trade(const std::string& symbol, double profit, std::optional<double> r,
                 std::vector<std::string> tags = {}) {
    SkillTrade t;
    t.strSymbol = symbol;
    t.nDirection = profit >= 0 ? 1 : -1;
    // Fractional lots and pips make the round trip cover non-whole values, not only integers.
    t.fLots = 0.37;
    t.fProfit = profit;
    t.fR = r;
    t.fMfePips = 12.5;
    t.fMaePips = 3.25;
    t.nOpenTime = 1700000000;
    t.nCloseTime = 1700003600;
    t.strCloseReason = "stop";
    t.arrTags = std::move(tags);
    return t;
}

// Runs that use every field: a blind one not revealed, a challenge failed,
// a drill with forecasts, trades without an R, tags that look like SQL.
std::vector<SkillRun> SampleRuns() {
    SkillRun a;
    a.nEndedAt = 1765000000;
    a.end = RunEnd::kRetrained;
    a.strSymbol = "EURUSD";
    a.strPeriods = "H4,D1";
    a.bBlind = true;
    a.bRevealed = false;
    a.bRandomStart = true;
    a.nFrom = 1600000000;
    a.nTo = 1600500000;
    a.fDeposit = 10000.0;
    // Many decimal places, so the stored net profit must keep more than cents to compare equal.
    a.fNetProfit = -123.456789;
    a.strChallenge = "target=8 daily=5 max=10 trailing=0 mindays=4 days=0";
    a.strOutcome = "failed";
    a.strFailedRule = "daily";
    a.arrTrades = {Trade("EURUSD", 50.1, 1.0 / 3.0, {"breakout", "'); DROP TABLE runs;--"}),
                   Trade("EURUSD", -173.556789, std::nullopt), Trade("GBPUSD", 0.0, 0.0, {"新闻"})};
    SkillRun b;
    b.nEndedAt = 1765003600;
    b.end = RunEnd::kFinished;
    b.strSymbol = "USDJPY";
    b.strPeriods = "M15";
    b.bDrill = true;
    b.fDeposit = 5000.0;
    // Each forecast pairs a probability with whether it came true, as the Brier figures in the
    // progress tests show.
    b.arrForecasts = {{0.8, true}, {0.3, false}, {0.55, false}};
    SkillRun c;  // nothing in it
    // Only the end kind is set, so default values of every other field must also survive being
    // stored.
    c.end = RunEnd::kFailed;
    return {a, b, c};
}

// Failures are non-fatal expectations carrying the record's error, and an empty vector comes back,
// so the calling test still reaches its own comparison and reports the mismatch there. The record
// is destroyed on return, so the file is closed before the caller goes on.
std::vector<SkillRun> RunsOf(const std::string& path) {
    CSkillRecord record;
    EXPECT_TRUE(record.Open(path)) << record.Error();
    std::optional<std::vector<SkillRun>> runs = record.Runs();
    EXPECT_TRUE(runs) << record.Error();
    return runs.value_or(std::vector<SkillRun>{});
}

int UserVersion(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        version = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return version;
}

// Runs raw SQL through its own connection, closed before returning, so a CSkillRecord opened
// afterwards meets the tables as another program would have left them. The ASSERT returns from
// this helper only, not from the calling test.
void Exec(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

}  // namespace

TEST(SkillRecord, RunsComeBackAsTheyWereAdded) {
    TempDir dir;
    // The folder is made as needed.
    const std::string path = dir / "data/tarvello/skill.sqlite";
    const std::vector<SkillRun> runs = SampleRuns();
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(path)) << record.Error();
        // A new file starts at the current schema version and raises no notice.
        EXPECT_EQ(record.SchemaVersion(), CSkillRecord::kSchemaVersion);
        EXPECT_TRUE(record.Notice().empty());
        for (const SkillRun& run : runs) ASSERT_TRUE(record.AddRun(run)) << record.Error();
        ASSERT_TRUE(record.Runs());
        // The same open record returns the runs in the order they were added.
        EXPECT_EQ(*record.Runs(), runs);
    }
    // And again from the file.
    EXPECT_EQ(RunsOf(path), runs);
}

// A run resumed and ended again replaces its rows (trades, tags,
// forecasts) by its name; runs without a name never replace.
TEST(SkillRecord, ARunEndedAgainReplacesItsRows) {
    TempDir dir;
    const std::string path = dir / "skill.sqlite";
    std::vector<SkillRun> runs = SampleRuns();
    runs[0].strRunId = "00ab";
    runs[1].strRunId = "00cd";
    // Same id as runs[0] but a different end, one trade instead of three, and new forecasts, so
    // stale child rows left behind would show up.
    SkillRun again = runs[0];
    again.end = RunEnd::kFinished;
    again.arrTrades.resize(1);
    again.arrForecasts = {{0.9, true}};
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(path)) << record.Error();
        for (const SkillRun& run : runs) ASSERT_TRUE(record.AddRun(run)) << record.Error();
        // A run without an id is added twice and both copies stay.
        ASSERT_TRUE(record.AddRun(runs[2])) << record.Error();
        ASSERT_TRUE(record.AddRun(again)) << record.Error();
    }
    // runs[0] is gone from the front and its replacement comes last, after everything added before
    // it: replacing places the run anew rather than in its old position.
    EXPECT_EQ(RunsOf(path), (std::vector<SkillRun>{runs[1], runs[2], runs[2], again}));
}

TEST(SkillRecord, PathBesideTheHistoryFolder) {
    // The record goes into the parent of the history folder, with or without a trailing slash.
    EXPECT_EQ(SkillRecordPath("/home/u/.local/share/tarvello/history/"),
              "/home/u/.local/share/tarvello/skill.sqlite");
    EXPECT_EQ(SkillRecordPath("/opt/build/history"), "/opt/build/skill.sqlite");
    // With no parent left, only the bare file name remains.
    EXPECT_EQ(SkillRecordPath("history/"), "skill.sqlite");
    // A folder given as "./" gets ".." appended rather than being resolved.
    EXPECT_EQ(SkillRecordPath("./"), "./../skill.sqlite");
}

TEST(SkillRecord, SchemaIsBroughtUpToDateKeepingRows) {
    TempDir dir;
    // An empty file becomes a current record.
    WriteFileBytes(dir / "empty.sqlite", "");
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(dir / "empty.sqlite")) << record.Error();
        // An empty file is treated as new, not as damage, so nothing is set aside.
        EXPECT_TRUE(record.SetAside().empty());
        EXPECT_TRUE(record.AddRun(SampleRuns()[1])) << record.Error();
    }
    // Read after the record is closed, so the version is the one left in the file.
    EXPECT_EQ(UserVersion(dir / "empty.sqlite"), CSkillRecord::kSchemaVersion);

    // A record as the first schema wrote it: runs, trades and tags, no
    // forecasts and no challenges.
    const std::string old = dir / "v1.sqlite";
    // Version 1 tables with one run, a trade with tags and a trade whose R is NULL.
    Exec(old,
         "CREATE TABLE runs (id INTEGER PRIMARY KEY, ended_at INTEGER NOT NULL, end_kind TEXT NOT "
         "NULL, symbol TEXT NOT NULL, periods TEXT NOT NULL, blind INTEGER NOT NULL, random_start "
         "INTEGER NOT NULL, span_from INTEGER NOT NULL, span_to INTEGER NOT NULL, revealed INTEGER "
         "NOT NULL, deposit REAL NOT NULL, net_profit REAL NOT NULL);"
         "CREATE TABLE trades (id INTEGER PRIMARY KEY, run_id INTEGER NOT NULL REFERENCES "
         "runs(id), seq INTEGER NOT NULL, symbol TEXT NOT NULL, direction INTEGER NOT NULL, lots "
         "REAL NOT NULL, profit REAL NOT NULL, r REAL, mfe_pips REAL NOT NULL, mae_pips REAL NOT "
         "NULL, open_time INTEGER NOT NULL, close_time INTEGER NOT NULL, close_reason TEXT NOT "
         "NULL);"
         "CREATE INDEX trades_of_run ON trades(run_id, seq);"
         "CREATE TABLE trade_tags (trade_id INTEGER NOT NULL REFERENCES trades(id), seq INTEGER "
         "NOT NULL, tag TEXT NOT NULL, PRIMARY KEY (trade_id, seq));"
         "INSERT INTO runs VALUES (7, 1700000000, 'closed', 'EURUSD', 'H1', 1, 0, 100, 200, 1, "
         "10000, 25.5);"
         "INSERT INTO trades VALUES (3, 7, 0, 'EURUSD', -1, 0.5, 25.5, 1.5, 30, 10, 1000, 2000, "
         "'target');"
         "INSERT INTO trades VALUES (4, 7, 1, 'EURUSD', 1, 0.1, 0, NULL, 0, 0, 3000, 4000, "
         "'Close');"
         "INSERT INTO trade_tags VALUES (3, 0, 'trend'), (3, 1, 'london');"
         "PRAGMA user_version = 1;");
    // Fields the old row leaves out keep SkillRun's defaults; the stored end 'closed' must compare
    // equal to a default-constructed end.
    SkillRun expected;
    expected.nEndedAt = 1700000000;
    expected.strSymbol = "EURUSD";
    expected.strPeriods = "H1";
    expected.bBlind = true;
    expected.nFrom = 100;
    expected.nTo = 200;
    expected.fDeposit = 10000;
    expected.fNetProfit = 25.5;
    // Positional fields follow the trades columns from symbol to close reason; the tags come back
    // in their seq order, and a NULL R reads as nullopt.
    expected.arrTrades = {
        {"EURUSD", -1, 0.5, 25.5, 1.5, 30, 10, 1000, 2000, "target", {"trend", "london"}},
        {"EURUSD", 1, 0.1, 0, std::nullopt, 0, 0, 3000, 4000, "Close", {}}};
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(old)) << record.Error();
        EXPECT_EQ(record.SchemaVersion(), CSkillRecord::kSchemaVersion);
        // Bringing the schema up to date is not damage: nothing is set aside.
        EXPECT_TRUE(record.SetAside().empty());
        ASSERT_TRUE(record.Runs());
        EXPECT_EQ(*record.Runs(), std::vector<SkillRun>{expected});
        // What came later is written beside the old rows.
        EXPECT_TRUE(record.AddRun(SampleRuns()[0])) << record.Error();
    }
    EXPECT_EQ(UserVersion(old), CSkillRecord::kSchemaVersion);
    // The migrated row keeps its place ahead of the run written after the upgrade.
    EXPECT_EQ(RunsOf(old), (std::vector<SkillRun>{expected, SampleRuns()[0]}));
}

TEST(SkillRecord, NewerRecordIsReadButNeverWritten) {
    TempDir dir;
    const std::string path = dir / "skill.sqlite";
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(path));
        ASSERT_TRUE(record.AddRun(SampleRuns()[0]));
    }
    // A later program added a table and numbered its schema after ours.
    const std::string later = "CREATE TABLE later (x); PRAGMA user_version = " +
                              std::to_string(CSkillRecord::kSchemaVersion + 1) + ";";
    // A version one higher than this code knows, plus a table it has no use for.
    Exec(path, later.c_str());
    // The bytes before opening prove afterwards that nothing at all was written.
    const std::string before = ReadFileBytes(path);
    CSkillRecord record;
    ASSERT_TRUE(record.Open(path)) << record.Error();
    EXPECT_TRUE(record.IsReadOnly());
    // The notice names the file it refuses to write.
    EXPECT_NE(record.Notice().find(path), std::string::npos) << record.Notice();
    EXPECT_TRUE(record.SetAside().empty());
    ASSERT_TRUE(record.Runs());
    EXPECT_EQ(record.Runs()->size(), 1U);
    // Writing is refused and the reason is left in Error().
    EXPECT_FALSE(record.AddRun(SampleRuns()[1]));
    EXPECT_FALSE(record.Error().empty());
    record.Close();
    EXPECT_EQ(ReadFileBytes(path), before);
    // The newer version stamp is left as it was, not lowered to ours.
    EXPECT_EQ(UserVersion(path), CSkillRecord::kSchemaVersion + 1);
}

// Two processes open a record that is not there yet, at once, and each add
// 50 runs: both make the schema without tripping over each other, and no
// run is lost to the other's lock.
TEST(SkillRecord, TwoProcessesAddingAtOnceLoseNothing) {
    TempDir dir;
    const std::string path = dir / "skill.sqlite";
    constexpr int kEach = 50;
    // A pipe used as a starting gate: each child blocks in read until every write end is closed,
    // and then read returns end of file.
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        ASSERT_GE(children[c], 0);
        if (children[c] == 0) {
            // The child closes its own copy of the write end; otherwise its read would never see
            // end of file and it would wait forever.
            close(gate[1]);
            char go = 0;
            // Both start when the parent closes the gate's other end.
            if (read(gate[0], &go, 1) < 0) _exit(3);
            CSkillRecord record;
            // Exit codes 1, 2 and 3 tell the parent which step of the child failed.
            if (!record.Open(path)) _exit(1);
            for (int i = 0; i < kEach; ++i) {
                SkillRun run = SampleRuns()[0];
                run.strSymbol = c == 0 ? "A" : "B";
                // The loop index stands in for the end time, so the parent can check each
                // process's runs are in the order added.
                run.nEndedAt = i;
                if (!record.AddRun(run)) _exit(2);
            }
            // _exit leaves the forked copy of the test process without running its exit handlers
            // or flushing its buffers a second time.
            _exit(0);
        }
    }
    // Closing both parent ends releases both children together, so their Open calls race on a file
    // that does not exist yet.
    close(gate[0]);
    close(gate[1]);
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        // Any nonzero status comes from one of the child's own _exit codes.
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    const std::vector<SkillRun> runs = RunsOf(path);
    // 2 x 50 runs: none lost to the other process's lock.
    ASSERT_EQ(runs.size(), 2U * kEach);
    // Each process's runs are all there, each whole, in the order it added them.
    for (const char* symbol : {"A", "B"}) {
        std::int64_t next = 0;
        for (const SkillRun& run : runs) {
            if (run.strSymbol != symbol) continue;
            EXPECT_EQ(run.nEndedAt, next++);
            // Every run keeps all its trades, so no run was written only in part.
            EXPECT_EQ(run.arrTrades, SampleRuns()[0].arrTrades);
        }
        EXPECT_EQ(next, kEach) << symbol;
    }
}

// A file that cannot be a record is kept under a new name, never
// overwritten, and a fresh record starts in its place.
TEST(SkillRecord, DamagedFileIsSetAsideAndKept) {
    TempDir dir;
    const std::string path = dir / "skill.sqlite";
    // A real record, cut in half.
    std::string whole;
    {
        CSkillRecord record;
        ASSERT_TRUE(record.Open(path));
        // Forty runs make the file larger than 16384 bytes, so cutting it in half still leaves the
        // header and some whole pages.
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(record.AddRun(SampleRuns()[0]));
        record.Close();
        whole = ReadFileBytes(path);
        ASSERT_GT(whole.size(), 16384U);
    }
    std::string noise(3000, '\0');
    // A fixed pattern, the same on every run of the test, that does not start like an SQLite file.
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<char>(i * 7919 % 251);
    // A header that says SQLite, then pages of nothing that can be read.
    std::string header = whole.substr(0, 100) + std::string(whole.size() - 100, '\x5a');
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"random bytes", noise},
        {"truncated", whole.substr(0, whole.size() / 2)},
        {"header only", header},
    };
    std::vector<std::pair<std::string, std::string>> setAside;  // file, its bytes
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the path, which by then holds the fresh record made by the case
        // before.
        WriteFileBytes(path, c.bytes);
        CSkillRecord record;
        ASSERT_TRUE(record.Open(path)) << record.Error();
        ASSERT_FALSE(record.SetAside().empty());
        // The set-aside copy is named after the path with ".damaged-" and a suffix.
        EXPECT_EQ(record.SetAside().rfind(path + ".damaged-", 0), 0U) << record.SetAside();
        EXPECT_NE(record.Notice().find(record.SetAside()), std::string::npos) << record.Notice();
        setAside.emplace_back(record.SetAside(), c.bytes);
        // The fresh record works.
        ASSERT_TRUE(record.Runs());
        EXPECT_TRUE(record.Runs()->empty());
        // The fresh record in the damaged file's place accepts writes.
        EXPECT_TRUE(record.AddRun(SampleRuns()[1])) << record.Error();
    }
    // Three files set aside within a second or two: three names, each with
    // the bytes it had.
    for (const auto& [file, bytes] : setAside) EXPECT_EQ(ReadFileBytes(file), bytes) << file;
    EXPECT_NE(setAside[0].first, setAside[1].first);
    EXPECT_NE(setAside[1].first, setAside[2].first);
    // Three cases in quick succession still get three distinct names, so none overwrote another.
    EXPECT_NE(setAside[0].first, setAside[2].first);
    // Only the last case's fresh record is left at the path, with its single run.
    EXPECT_EQ(RunsOf(path).size(), 1U);
}

TEST(SkillRecord, SchemaThatCannotBeReadIsDamage) {
    TempDir dir;
    const std::string path = dir / "skill.sqlite";
    // Numbered as current, but its runs lack their columns.
    const std::string schema =
        "CREATE TABLE runs (id INTEGER PRIMARY KEY); CREATE TABLE trades (id); CREATE TABLE "
        "trade_tags (x); CREATE TABLE forecasts (y); PRAGMA user_version = " +
        std::to_string(CSkillRecord::kSchemaVersion) + ";";
    Exec(path, schema.c_str());
    const std::string before = ReadFileBytes(path);
    CSkillRecord record;
    ASSERT_TRUE(record.Open(path)) << record.Error();
    ASSERT_FALSE(record.SetAside().empty());
    // The file moved aside is the unreadable one, byte for byte.
    EXPECT_EQ(ReadFileBytes(record.SetAside()), before);
    EXPECT_TRUE(record.AddRun(SampleRuns()[0])) << record.Error();

    // A folder where the file should be is no damage: nothing is moved.
    ASSERT_TRUE(files::CreateFolder(dir / "folder.sqlite"));
    CSkillRecord other;
    // Opening fails with an error, and the folder is neither moved nor replaced.
    EXPECT_FALSE(other.Open(dir / "folder.sqlite"));
    EXPECT_FALSE(other.Error().empty());
    EXPECT_TRUE(other.SetAside().empty());
    EXPECT_TRUE(files::IsFolder(dir / "folder.sqlite"));
}
