#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "platform/ImageWriter.h"
#include "trade/Account.h"

// The screenshots of a run's trades: the active chart as the trainee sees it
// (indicators, objects, the blind mask), saved as a PNG and a thumbnail at
// every entry (an order opened, an entry order filled) and every exit (closed
// by hand, in part, at a stop or target, stopped out).
//
// Entries and exits are found by comparing the account with the marks taken
// when it was last looked at: the tickets given since (the account numbers
// its trades in the order they open) and the closed records added since (the
// closed list only grows while the run goes forward). A run that went back
// (fewer tickets or fewer closed records) is only marked again.
//
// The live run keeps its shots in a working folder of its own,
// "<data>/shots/live-<pid>-<n>/", made at the first shot; a new run starts
// an empty one, a loaded run a copy of the shots saved beside it.
class CTradeShots {
public:
    static constexpr int kThumbWidth = 240;

    // What a shot is taken of: the chart's size and its painting.
    struct Source {
        std::function<std::pair<int, int>()> size;
        PaintFn paint;
    };

    // `baseFolder` (ending in "/"): where the working folders are made; ""
    // takes "<the user's data folder>/shots/".
    explicit CTradeShots(std::string baseFolder = "");
    ~CTradeShots();
    CTradeShots(const CTradeShots&) = delete;
    CTradeShots& operator=(const CTradeShots&) = delete;

    // No shot is taken without a writer (a script that renders nothing).
    void SetWriter(ShotWriterFn writer) { m_writer = std::move(writer); }
    void SetBaseFolder(std::string baseFolder);
    void SetSource(Source source) { m_source = std::move(source); }

    // Takes the shots of what happened to `account` since it was last looked
    // at. Costs two comparisons when nothing did.
    void Observe(const CAccount& account);
    // A new run: the working folder is left and an empty one is taken (a
    // copy of `copyFrom`'s files when it is a folder); the account is marked
    // as it is when next looked at, with no shot.
    void Restart(const std::string& copyFrom = "");

    // The working folder ("" before the first shot) and a shot's file in it,
    // "" when it has none.
    const std::string& Folder() const { return m_strFolder; }
    std::string File(std::int32_t ticket, std::int32_t closeTime, bool thumb) const;
    // Replaces folder `to` with a copy of the working folder's files (none:
    // `to` is removed); false with the reason on failure.
    bool CopyTo(const std::string& to, std::string* error) const;

    // "entry-<ticket>.png" / "exit-<ticket>-<closeTime>.png", ".thumb.png"
    // for the thumbnail.
    static std::string EntryName(std::int32_t ticket, bool thumb);
    static std::string ExitName(std::int32_t ticket, std::int32_t closeTime, bool thumb);

private:
    void Mark(const CAccount& account);
    bool EnsureFolder();
    void Shoot(const std::string& name, const std::string& thumbName);
    void LeaveFolder();

    ShotWriterFn m_writer;
    Source m_source;
    std::string m_strBase;
    std::string m_strFolder;
    bool m_bMarked = false;
    std::int32_t m_nNextTicket = 1;
    int m_nClosed = 0;
};

namespace shot_files {

// Replaces folder `to` with a copy of the files of folder `from` (a missing
// or empty `from` removes `to`); false with the reason on failure.
bool CopyFolder(const std::string& from, const std::string& to, std::string* error);
// Removes a folder and what it holds; a missing one is no fault.
void RemoveFolder(const std::string& folder);

}  // namespace shot_files
