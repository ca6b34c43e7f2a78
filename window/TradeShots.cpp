/*
 * Keeps the screenshots of a run's trades in a working folder named for the process. Observe
 * compares the account's next ticket and closed-order count with the marks from the last call. It
 * then shoots an entry picture for each new ticket and an exit picture for each newly closed
 * order. Pictures go through the writer and paint source the window sets, into a folder made when
 * first needed and removed on Restart or destruction. CopyTo and Restart move a run's shots out of
 * that folder and into it whole.
 */
#include "window/TradeShots.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <system_error>

#include "platform/DebugLog.h"
#include "platform/Format.h"
#include "platform/UserFolders.h"
#include "window/TarvelloWindow.h"

namespace fs = std::filesystem;

namespace shot_files {

void RemoveFolder(const std::string& folder) {
    // An empty name means no folder, and removal errors are ignored.
    if (folder.empty()) return;
    std::error_code ec;
    fs::remove_all(fs::path(folder), ec);
}

bool CopyFolder(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    // A missing or empty source still clears the target and counts as success, so the target ends
    // up holding no shots.
    const bool any = !from.empty() && fs::is_directory(from, ec) && !fs::is_empty(from, ec);
    RemoveFolder(to);
    if (!any) return true;
    // Copied beside the target first, so that a failed copy leaves no half
    // folder in its place.
    const fs::path target(to.back() == '/' ? to.substr(0, to.size() - 1) : to);
    const fs::path building = target.string() + ".part";
    fs::remove_all(building, ec);
    fs::create_directories(building, ec);
    if (!ec)
        fs::copy(from, building, fs::copy_options::recursive | fs::copy_options::overwrite_existing,
                 ec);
    // The rename happens only after a whole copy; any error removes the partial folder and reports
    // its message.
    if (!ec) fs::rename(building, target, ec);
    if (ec) {
        fs::remove_all(building, ec);
        if (error) *error = ec.message();
        return false;
    }
    return true;
}

}  // namespace shot_files

CTradeShots::CTradeShots(std::string baseFolder) {
    SetBaseFolder(std::move(baseFolder));
}

CTradeShots::~CTradeShots() {
    // The run's shots went with it when it was saved; the working copy goes.
    LeaveFolder();
}

void CTradeShots::SetBaseFolder(std::string baseFolder) {
    // An empty base falls back to the "shots/" folder inside the user data folder.
    m_strBase = baseFolder.empty() ? UserDataFolder() + "shots/" : std::move(baseFolder);
}

std::string CTradeShots::EntryName(std::int32_t ticket, bool thumb) {
    // For example, ticket 7 gives "entry-7.png" and "entry-7.thumb.png"; exit names also carry the
    // close time.
    return FormatString("entry-%d%s", ticket, thumb ? ".thumb.png" : ".png");
}

std::string CTradeShots::ExitName(std::int32_t ticket, std::int32_t closeTime, bool thumb) {
    return FormatString("exit-%d-%d%s", ticket, closeTime, thumb ? ".thumb.png" : ".png");
}

void CTradeShots::Mark(const CAccount& account) {
    m_nNextTicket = account.NextTicket();
    m_nClosed = account.Book().GetHstOrderCount();
    m_bMarked = true;
}

void CTradeShots::Observe(const CAccount& account) {
    const std::int32_t next = account.NextTicket();
    const int closed = account.Book().GetHstOrderCount();
    // With nothing new since the last mark, no picture is taken.
    if (m_bMarked && next == m_nNextTicket && closed == m_nClosed) return;
    // A run that went back, or one not marked yet, is marked as it stands.
    if (!m_bMarked || next < m_nNextTicket || closed < m_nClosed || !m_writer) {
        Mark(account);
        return;
    }
    // Marked first: the painting may come back here.
    const std::int32_t from = m_nNextTicket;
    const int fromClosed = m_nClosed;
    Mark(account);
    // Every ticket given since: an order opened or an entry order filled,
    // even one closed in the same move.
    for (std::int32_t ticket = from; ticket < next; ++ticket)
        Shoot(EntryName(ticket, false), EntryName(ticket, true));
    const auto& records = account.Book().HstOrders();
    for (int i = fromClosed; i < closed; ++i) {
        const OrderRecord& r = records[static_cast<std::size_t>(i)];
        Shoot(ExitName(r.nTicket, r.nCloseTime, false), ExitName(r.nTicket, r.nCloseTime, true));
    }
}

bool CTradeShots::EnsureFolder() {
    if (!m_strFolder.empty()) return true;
    // The process id and the counter keep apart the folders of several shot takers, both within
    // one process and across processes sharing the base.
    static std::atomic<int> counter{0};
    const std::string folder =
        m_strBase + FormatString("live-%d-%d/", static_cast<int>(::getpid()), ++counter);
    // A folder of that name left by an earlier process with the same id is
    // not this run's.
    shot_files::RemoveFolder(folder);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        DebugLog("shots: cannot make " + folder + ": " + ec.message() + "\n");
        return false;
    }
    m_strFolder = folder;
    return true;
}

void CTradeShots::Shoot(const std::string& name, const std::string& thumbName) {
    // With no source or an empty chart no picture is taken; the folder is made only when a picture
    // is about to be written, and a failed write is only logged.
    if (!m_source.size || !m_source.paint) return;
    const auto [width, height] = m_source.size();
    if (width <= 0 || height <= 0 || !EnsureFolder()) return;
    std::string error;
    if (!m_writer(width, height, m_source.paint, m_strFolder + name, m_strFolder + thumbName,
                  kThumbWidth, &error))
        DebugLog("shots: " + name + " not written: " + error + "\n");
}

void CTradeShots::LeaveFolder() {
    shot_files::RemoveFolder(m_strFolder);
    m_strFolder.clear();
}

void CTradeShots::Restart(const std::string& copyFrom) {
    LeaveFolder();
    // Unmarking makes the next Observe mark the account as it stands instead of shooting what it
    // already holds.
    m_bMarked = false;
    std::error_code ec;
    // Only a source folder that exists and holds something is copied into a fresh working folder.
    if (copyFrom.empty() || !fs::is_directory(copyFrom, ec) || fs::is_empty(copyFrom, ec)) return;
    if (!EnsureFolder()) return;
    std::string error;
    if (!shot_files::CopyFolder(copyFrom, m_strFolder, &error))
        DebugLog("shots: " + copyFrom + " not copied: " + error + "\n");
}

std::string CTradeShots::File(std::int32_t ticket, std::int32_t closeTime, bool thumb) const {
    // A close time of 0 asks for the entry picture; a path is returned only when that file exists,
    // and "" otherwise.
    if (m_strFolder.empty()) return "";
    const std::string path = m_strFolder + (closeTime == 0 ? EntryName(ticket, thumb)
                                                           : ExitName(ticket, closeTime, thumb));
    std::error_code ec;
    return fs::is_regular_file(path, ec) ? path : "";
}

bool CTradeShots::CopyTo(const std::string& to, std::string* error) const {
    // With no working folder the source name is empty, so the target is cleared and true is
    // returned.
    return shot_files::CopyFolder(m_strFolder, to, error);
}

// --- the review control's screenshots ---

std::string CReviewControl::ShotFile(std::int32_t ticket, std::int32_t closeTime,
                                     bool thumb) const {
    return m_core.m_shots.File(ticket, closeTime, thumb);
}

void CReviewControl::SetShotWriter(ShotWriterFn writer, const std::string& baseFolder) {
    m_core.m_shots.SetWriter(std::move(writer));
    m_core.m_shots.SetBaseFolder(baseFolder);
}

const std::string& CReviewControl::ShotFolder() const {
    return m_core.m_shots.Folder();
}
