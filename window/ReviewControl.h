#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "desk/Analytics.h"
#include "desk/TradeNotes.h"
#include "platform/ImageWriter.h"
#include "window/WindowCore.h"

// The review of a run's trades: the trainee's notes and tags
// (window/ReviewHandlers.cpp), the analytics and the report
// (window/ReportHandlers.cpp), and the screenshots taken at every entry and
// exit (window/TradeShots.h).
class CReviewControl : private CWindowPart {
public:
    CReviewControl(CTarvelloWindow& window, CWindowCore& core) : CWindowPart(window, core) {}

    // The ticket of closed trade `number` (as the journal numbers them, from
    // 1) or of open order `row`; nullopt for none.
    std::optional<std::int32_t> TicketOfClosed(int number) const;
    std::optional<std::int32_t> TicketOfOpen(int row) const;
    // The note and the tags of a trade; false (with a message) when refused.
    bool SetNote(std::int32_t ticket, const std::string& text);
    bool AddTag(std::int32_t ticket, const std::string& tag);
    bool RemoveTag(std::int32_t ticket, const std::string& tag);
    bool SetTags(std::int32_t ticket, const std::vector<std::string>& tags);
    TradeNote NoteOf(std::int32_t ticket) const;
    // The tags offered for a trade: those of this run, then those used
    // before (remembered in the settings), each once.
    std::vector<std::string> OfferedTags() const;

    // The run's analytics, the trades kept by `filter`.
    CAnalytics Analytics(const AnalyticsFilter& filter = {}) const;
    // Writes the report of the whole run as one HTML file; false (with a
    // message) on failure.
    bool ExportReport(const std::string& path);

    // --- screenshots (window/TradeShots.cpp) ---
    // The screenshot of trade `ticket`'s entry (closeTime 0) or of its exit
    // at `closeTime` (a part closed on its own has its own), whole or as a
    // thumbnail; "" when there is none.
    std::string ShotFile(std::int32_t ticket, std::int32_t closeTime, bool thumb) const;
    // Where the shots are written through (none: no shot is taken) and the
    // folder their working folders are made in ("": the user's data folder).
    void SetShotWriter(ShotWriterFn writer, const std::string& baseFolder = "");
    // The live run's working folder of shots ("" before the first).
    const std::string& ShotFolder() const;

private:
    // Tells the port the notes changed (the order list and journal show
    // them) and remembers new tags in the settings.
    void NotesChanged();
};
