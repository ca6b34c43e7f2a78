#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "desk/Analytics.h"
#include "desk/Journal.h"

// The report of a run as one self-contained HTML5 file that is also
// well-formed XML (XHTML): the title with the run's pairs and the date it was
// made, the table of metrics, the analytics plots as inline SVG, and one row
// a trade (class "trade", data-number its journal number) with its
// excursions, tags, note and the thumbnails of its entry and exit embedded as
// PNG data. Only inline CSS; no file beside it.
namespace html_report {

struct Options {
    // A blind run: the trades' dates masked, the plots' time axis undated.
    bool bHideDates = false;
    // When the report was made (seconds since 1970, UTC).
    std::int64_t nMadeAt = 0;
    // The thumbnail file of an entry's entry (exit false) or exit (true); ""
    // or an unreadable file: no picture.
    std::function<std::string(const CJournal::Entry&, bool exit)> thumbnail;
};

// `analytics`: the figures and plots; `journal`: the trades listed.
std::string Build(const CAnalytics& analytics, const CJournal& journal, const Options& options);

// RFC 4648 base64, padded.
std::string Base64(const std::string& bytes);

}  // namespace html_report
