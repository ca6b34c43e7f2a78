/*
 * Runs the trade-review commands: notes and tags on trades, the notes listing, analytics,
 * breakdowns and the report export. Note and tag text is cut from the raw command line, not from
 * the split words, so its inner spacing survives. TicketOf turns either "open N" or a closed-trade
 * number into a ticket, and reports how many words named it so that RestAfter knows where the text
 * starts.
 */
#include "cli/ReviewCommands.h"

#include <optional>
#include <ostream>

#include "cli/Arguments.h"
#include "window/TarvelloWindow.h"

namespace {

// The rest of `line` after its first `words` words, blanks at its ends
// trimmed.
std::string RestAfter(const std::string& line, std::size_t words) {
    // Each pass skips blanks, then one word. For example, "note open 2  good entry" with words 3
    // gives "good entry".
    std::size_t at = 0;
    for (std::size_t i = 0; i < words; ++i) {
        at = line.find_first_not_of(" \t", at);
        at = at == std::string::npos ? line.size() : line.find_first_of(" \t", at);
        // When the line ends inside or right after the words, there is no text.
        if (at == std::string::npos) return "";
    }
    const std::size_t first = line.find_first_not_of(" \t\r", at);
    if (first == std::string::npos) return "";
    return line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
}

// The trade a note or tag command names, and how many words named it.
std::optional<std::int32_t> TicketOf(const CTarvelloWindow& window,
                                     const std::vector<std::string>& a, std::size_t* words,
                                     std::string* error) {
    int n = 0;
    // Two forms: "open N" is the open order with index N from 0, using three words; a plain number
    // is a closed trade counted from 1, using two words.
    if (a.size() >= 3 && a[1] == "open") {
        *words = 3;
        const std::optional<std::int32_t> ticket =
            ParseRange(a[2], 0, 1000000000, &n) ? window.Review().TicketOfOpen(n) : std::nullopt;
        if (!ticket) *error = "no open order " + a[2];
        return ticket;
    }
    *words = 2;
    const std::optional<std::int32_t> ticket = a.size() >= 2 && ParseRange(a[1], 1, 1000000000, &n)
                                                   ? window.Review().TicketOfClosed(n)
                                                   : std::nullopt;
    // With no trade word at all, the message ends after "no closed trade ".
    if (!ticket) *error = "no closed trade " + (a.size() >= 2 ? a[1] : std::string());
    return ticket;
}

std::optional<Breakdown> BreakdownOf(const std::string& word) {
    if (word == "hour") return Breakdown::kHour;
    if (word == "weekday") return Breakdown::kWeekday;
    if (word == "pair") return Breakdown::kPair;
    if (word == "tag") return Breakdown::kTag;
    if (word == "direction") return Breakdown::kDirection;
    return std::nullopt;
}

}  // namespace

bool RunReviewCommand(CTarvelloWindow& window, const std::vector<std::string>& a,
                      const std::string& line, std::ostream& out, std::string* error) {
    const std::string& cmd = a[0];
    if (cmd == "note" || cmd == "tag") {
        std::size_t words = 0;
        const std::optional<std::int32_t> ticket = TicketOf(window, a, &words, error);
        if (!ticket) return true;
        const std::string text = RestAfter(line, words);
        if (text.empty()) {
            *error =
                cmd == "note" ? "note takes a trade and a text" : "tag takes a trade and a name";
            return true;
        }
        // A refused text is told as the window tells it ("message:").
        if (cmd == "note")
            window.Review().SetNote(*ticket, text);
        else
            window.Review().AddTag(*ticket, text);
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "notes") {
        const CJournal journal = window.Desk().GetJournal();
        for (const CJournal::Entry& e : journal.Entries()) {
            // Entries with neither a note nor a tag are skipped.
            if (e.strNote.empty() && e.arrTags.empty()) continue;
            std::string tags;
            // Tags are joined with ';', for example "scalp;news".
            for (const std::string& tag : e.arrTags) tags += (tags.empty() ? "" : ";") + tag;
            std::string note = e.strNote;
            // Newlines and tabs become blanks, so each entry stays on one output line.
            for (char& c : note)
                if (c == '\n' || c == '\t') c = ' ';
            out << e.nNumber << " " << (tags.empty() ? "-" : tags) << " "
                << (note.empty() ? "-" : note) << "\n";
        }
        return true;
    }
    if (cmd == "print" && a.size() == 2 && a[1] == "analytics") {
        for (const auto& [name, value] : window.Review().Analytics().Lines())
            out << name << " " << value << "\n";
        return true;
    }
    if (cmd == "print" && a.size() >= 2 && a[1] == "breakdown") {
        // Exactly one word must follow "breakdown", and it must name a kind.
        const std::optional<Breakdown> kind = a.size() == 3 ? BreakdownOf(a[2]) : std::nullopt;
        if (!kind) {
            *error = "print breakdown takes hour, weekday, pair, tag or direction";
            return true;
        }
        for (const std::string& text : window.Review().Analytics().BreakdownLines(*kind))
            out << text << "\n";
        return true;
    }
    if (cmd == "report") {
        if (a.size() != 2) {
            *error = "report takes a file name";
            return true;
        }
        window.Review().ExportReport(a[1]);
        return true;
    }
    return false;
}
