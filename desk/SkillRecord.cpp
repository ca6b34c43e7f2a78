#include "desk/SkillRecord.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "desk/SkillSql.h"
#include "platform/Files.h"
#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// The steps from each schema version to the next: kSteps[v] takes a record
// at version v to v + 1. A step once released is never changed; a change of
// the schema is a new step.
const char* const kSteps[] = {
    // 1: the runs, their trades and the trades' tags.
    "CREATE TABLE runs ("
    " id INTEGER PRIMARY KEY,"
    " ended_at INTEGER NOT NULL,"
    " end_kind TEXT NOT NULL,"
    " symbol TEXT NOT NULL,"
    " periods TEXT NOT NULL,"
    " blind INTEGER NOT NULL,"
    " random_start INTEGER NOT NULL,"
    " span_from INTEGER NOT NULL,"
    " span_to INTEGER NOT NULL,"
    " revealed INTEGER NOT NULL,"
    " deposit REAL NOT NULL,"
    " net_profit REAL NOT NULL);"
    "CREATE TABLE trades ("
    " id INTEGER PRIMARY KEY,"
    " run_id INTEGER NOT NULL REFERENCES runs(id),"
    " seq INTEGER NOT NULL,"
    " symbol TEXT NOT NULL,"
    " direction INTEGER NOT NULL,"
    " lots REAL NOT NULL,"
    " profit REAL NOT NULL,"
    " r REAL,"
    " mfe_pips REAL NOT NULL,"
    " mae_pips REAL NOT NULL,"
    " open_time INTEGER NOT NULL,"
    " close_time INTEGER NOT NULL,"
    " close_reason TEXT NOT NULL);"
    "CREATE INDEX trades_of_run ON trades(run_id, seq);"
    "CREATE TABLE trade_tags ("
    " trade_id INTEGER NOT NULL REFERENCES trades(id),"
    " seq INTEGER NOT NULL,"
    " tag TEXT NOT NULL,"
    " PRIMARY KEY (trade_id, seq));",
    // 2: the drill's flag and forecasts, the challenge's rules and outcome.
    "ALTER TABLE runs ADD COLUMN drill INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE runs ADD COLUMN challenge TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE runs ADD COLUMN outcome TEXT NOT NULL DEFAULT '';"
    "ALTER TABLE runs ADD COLUMN failed_rule TEXT NOT NULL DEFAULT '';"
    "CREATE TABLE forecasts ("
    " run_id INTEGER NOT NULL REFERENCES runs(id),"
    " seq INTEGER NOT NULL,"
    " prob_up REAL NOT NULL,"
    " up INTEGER NOT NULL,"
    " PRIMARY KEY (run_id, seq));",
    // 3: the run's name, so that a run resumed and ended again replaces its
    // rows.
    "ALTER TABLE runs ADD COLUMN name TEXT NOT NULL DEFAULT '';"
    "CREATE INDEX runs_by_name ON runs(name);",
};
static_assert(std::size(kSteps) == CSkillRecord::kSchemaVersion);

// Codes that say the file itself is bad, as against locked or unwritable.
bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Local time as YYYYMMDD-HHMMSS, for the name of a file set aside.
std::string Stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Moves `from` to `to` unless `to` exists: a link then an unlink, so that
// nothing is ever replaced; a rename where the file system has no links.
bool MoveNoReplace(const std::string& from, const std::string& to, int* error) {
    if (link(from.c_str(), to.c_str()) == 0) {
        unlink(from.c_str());
        return true;
    }
    *error = errno;
    if (*error == EEXIST || files::Exists(to)) return false;
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    *error = errno;
    return false;
}

}  // namespace

const char* RunEndName(RunEnd end) {
    switch (end) {
        case RunEnd::kClosed:
            return "closed";
        case RunEnd::kRetrained:
            return "retrained";
        case RunEnd::kFinished:
            return "finished";
        case RunEnd::kFailed:
            return "failed";
    }
    return "closed";
}

std::optional<RunEnd> RunEndOfName(const std::string& name) {
    for (const RunEnd end :
         {RunEnd::kClosed, RunEnd::kRetrained, RunEnd::kFinished, RunEnd::kFailed})
        if (name == RunEndName(end)) return end;
    return std::nullopt;
}

std::string SkillRecordPath(const std::string& historyFolder) {
    std::string folder = historyFolder;
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    const std::size_t slash = folder.rfind('/');
    const std::string name = slash == std::string::npos ? folder : folder.substr(slash + 1);
    const std::string above = slash == std::string::npos ? "" : folder.substr(0, slash + 1);
    // A history folder given as "." or ".." has its parent further up.
    if (name == "." || name == "..") return above + name + "/../skill.sqlite";
    return above + "skill.sqlite";
}

CSkillRecord::~CSkillRecord() {
    Close();
}

void CSkillRecord::Close() {
    if (m_pDb) sqlite3_close_v2(m_pDb);
    m_pDb = nullptr;
    m_bReadOnly = false;
    m_nVersion = 0;
}

bool CSkillRecord::Fail(const std::string& what) {
    m_strError = what;
    if (m_pDb) m_strError += std::string(": ") + sqlite3_errmsg(m_pDb);
    return false;
}

bool CSkillRecord::Open(const std::string& path) {
    Close();
    m_strPath = path;
    m_strError.clear();
    m_strNotice.clear();
    m_strSetAside.clear();
    const std::size_t slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0) {
        std::string why;
        if (!files::CreateFolderPath(path.substr(0, slash), &why)) {
            m_strError = FormatString(Tr("CSkillRecord", "无法建立训练记录的文件夹 %s：%s").c_str(),
                                      path.substr(0, slash).c_str(), why.c_str());
            return false;
        }
    }
    switch (TryOpen()) {
        case Opened::kOk:
            return true;
        case Opened::kFailed:
            Close();
            return false;
        case Opened::kDamaged:
            break;
    }
    Close();
    if (!MoveAside()) return false;
    m_strNotice = FormatString(
        Tr("CSkillRecord", "训练记录 %s 已损坏，原文件已移到 %s 保留；新的训练记录从空白开始。")
            .c_str(),
        path.c_str(), m_strSetAside.c_str());
    if (TryOpen() == Opened::kOk) return true;
    Close();
    return false;
}

CSkillRecord::Opened CSkillRecord::TryOpen() {
    const int rc = sqlite3_open_v2(m_strPath.c_str(), &m_pDb,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    const std::string cannot =
        FormatString(Tr("CSkillRecord", "无法打开训练记录 %s").c_str(), m_strPath.c_str());
    if (rc != SQLITE_OK) {
        if (IsDamage(rc)) return Opened::kDamaged;
        Fail(cannot);
        return Opened::kFailed;
    }
    // Another process's write lock is waited for, not reported.
    sqlite3_busy_timeout(m_pDb, 10000);

    // The whole file is looked at once on open: pages, their links, the
    // schema's text.
    {
        CSkillStatement check(m_pDb, "PRAGMA quick_check");
        const bool row = check.Next();
        if (!row || check.Text(0) != "ok") {
            // Problems listed, or the file could not be read as a database.
            const int code = check.IsPrepared() ? check.StepCode() : check.PrepareCode();
            if (row || IsDamage(code)) return Opened::kDamaged;
            Fail(cannot);
            return Opened::kFailed;
        }
    }
    {
        CSkillStatement version(m_pDb, "PRAGMA user_version");
        if (!version.Next()) {
            if (IsDamage(version.StepCode())) return Opened::kDamaged;
            Fail(cannot);
            return Opened::kFailed;
        }
        m_nVersion = static_cast<int>(version.Int(0));
    }
    if (m_nVersion < 0) return Opened::kDamaged;  // not a number this program ever wrote
    bool damaged = false;
    if (!Migrate(&damaged)) return damaged ? Opened::kDamaged : Opened::kFailed;
    if (m_nVersion > kSchemaVersion) {
        // A newer program's record: read what is known of it, never write
        // (its rows may hold what this program would lose).
        m_bReadOnly = true;
        m_strNotice = FormatString(
            Tr("CSkillRecord",
               "训练记录 %s 来自更新的版本(格式 %d，本程序认识到 %d)：只读取，不写入。请更新程序。")
                .c_str(),
            m_strPath.c_str(), m_nVersion, kSchemaVersion);
        return Opened::kOk;
    }
    // The tables must read as this program reads them.
    for (const char* sql : {skill_sql::kSelectRuns, skill_sql::kSelectTrades,
                            skill_sql::kSelectTags, skill_sql::kSelectForecasts}) {
        CSkillStatement read(m_pDb, sql);
        if (read.IsPrepared()) continue;
        const int code = read.PrepareCode() & 0xFF;
        if (code == SQLITE_BUSY || code == SQLITE_LOCKED || code == SQLITE_NOMEM) {
            Fail(cannot);
            return Opened::kFailed;
        }
        return Opened::kDamaged;
    }
    return Opened::kOk;
}

bool CSkillRecord::Migrate(bool* damaged) {
    while (m_nVersion < kSchemaVersion) {
        const std::string cannot =
            FormatString(Tr("CSkillRecord", "无法把训练记录的格式从 %d 更新到 %d").c_str(),
                         m_nVersion, kSchemaVersion);
        // Under the write lock, the version read again: another process may
        // have taken the record up meanwhile.
        CSkillTransaction step(m_pDb, "BEGIN IMMEDIATE");
        int version = -1;
        if (step.IsOpen()) {
            CSkillStatement read(m_pDb, "PRAGMA user_version");
            if (read.Next()) version = static_cast<int>(read.Int(0));
        }
        bool ok = version >= 0;
        if (ok && version < kSchemaVersion) {
            // The version is this program's own number, not a value from
            // the record's rows.
            const std::string bump = "PRAGMA user_version = " + std::to_string(version + 1);
            ok = skill_sql::Exec(m_pDb, kSteps[version]) && skill_sql::Exec(m_pDb, bump.c_str());
        }
        if (!ok || !step.Commit()) {
            *damaged = IsDamage(sqlite3_errcode(m_pDb));
            return Fail(cannot);
        }
        m_nVersion = version < kSchemaVersion ? version + 1 : version;
    }
    return true;
}

bool CSkillRecord::MoveAside() {
    const std::string base = m_strPath + ".damaged-" + Stamp();
    for (int n = 1; n < 1000; ++n) {
        const std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        int error = 0;
        if (!MoveNoReplace(m_strPath, target, &error)) {
            if (error == EEXIST || files::Exists(target)) continue;
            m_strError = FormatString(
                Tr("CSkillRecord", "训练记录 %s 已损坏，但无法把它移到 %s：%s").c_str(),
                m_strPath.c_str(), target.c_str(), std::strerror(error));
            return false;
        }
        // A journal left beside it belongs to it.
        for (const char* side : {"-journal", "-wal", "-shm"}) {
            int ignored = 0;
            if (files::Exists(m_strPath + side))
                MoveNoReplace(m_strPath + side, target + side, &ignored);
        }
        m_strSetAside = target;
        return true;
    }
    m_strError =
        FormatString(Tr("CSkillRecord", "训练记录 %s 已损坏，但找不到可用的新文件名").c_str(),
                     m_strPath.c_str());
    return false;
}
