// The trainee's notes and tags of the run's trades (their analytics:
// window/ReviewAnalytics.cpp).
#include <algorithm>

#include "data/BarTime.h"
#include "platform/Settings.h"
#include "window/TarvelloWindow.h"

namespace {

constexpr const char* kSection = "Desk";
// The tags used before, in the order first used, joined by ";".
constexpr const char* kTags = "Tags";
// The tags remembered at most.
constexpr std::size_t kRememberedTags = 200;

// Splits the remembered text at each ';', cleans each piece with CleanTag and keeps the first of
// any repeat, dropping empty pieces; "a;;b;a" gives {"a", "b"} if CleanTag leaves them as they
// are, and "" gives no tags.
std::vector<std::string> SplitTags(const std::string& text) {
    std::vector<std::string> tags;
    std::size_t from = 0;
    // `<=` lets the piece after the last ';' (or the whole text when there is none) be read too.
    while (from <= text.size()) {
        // find gives npos when no ';' is left; min turns that into the end of the text.
        const std::size_t end = std::min(text.find(';', from), text.size());
        const std::string tag = CTradeNotes::CleanTag(text.substr(from, end - from));
        if (!tag.empty() && std::find(tags.begin(), tags.end(), tag) == tags.end())
            tags.push_back(tag);
        from = end + 1;
    }
    return tags;
}

}  // namespace

// Closed trades are numbered from 1, so number 1 reads index 0; 0, negatives and numbers past the
// count give nullopt.
std::optional<std::int32_t> CReviewControl::TicketOfClosed(int number) const {
    const COrder& book = m_run.Account().Book();
    if (number < 1 || number > book.GetHstOrderCount()) return std::nullopt;
    return book.HstOrders()[static_cast<std::size_t>(number - 1)].nTicket;
}

std::optional<std::int32_t> CReviewControl::TicketOfOpen(int row) const {
    const COrder& book = m_run.Account().Book();
    if (row < 0 || row >= book.GetOpenOrderCount()) return std::nullopt;
    return book.GetOpenOrder(row).nTicket;
}

bool CReviewControl::SetNote(std::int32_t ticket, const std::string& text) {
    std::string error;
    if (!m_run.Notes().SetNote(ticket, text, &error)) {
        m_port.MessageBox(error);
        return false;
    }
    NotesChanged();
    return true;
}

bool CReviewControl::AddTag(std::int32_t ticket, const std::string& tag) {
    std::string error;
    if (!m_run.Notes().AddTag(ticket, tag, &error)) {
        m_port.MessageBox(error);
        return false;
    }
    NotesChanged();
    return true;
}

bool CReviewControl::RemoveTag(std::int32_t ticket, const std::string& tag) {
    // No message here: a refused removal returns false without NotesChanged.
    if (!m_run.Notes().RemoveTag(ticket, tag)) return false;
    NotesChanged();
    return true;
}

bool CReviewControl::SetTags(std::int32_t ticket, const std::vector<std::string>& tags) {
    std::string error;
    if (!m_run.Notes().SetTags(ticket, tags, &error)) {
        m_port.MessageBox(error);
        return false;
    }
    NotesChanged();
    return true;
}

TradeNote CReviewControl::NoteOf(std::int32_t ticket) const {
    return m_run.Notes().Of(ticket);
}

// This run's tags come first, so they lead the remembered list that NotesChanged writes back.
std::vector<std::string> CReviewControl::OfferedTags() const {
    std::vector<std::string> tags = m_run.Notes().Tags();
    for (const std::string& tag : SplitTags(m_core.m_pSettings->GetString(kSection, kTags, "")))
        if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
    return tags;
}

void CReviewControl::NotesChanged() {
    std::vector<std::string> remembered = OfferedTags();
    // The cap cuts from the end, so the oldest remembered tags are dropped before any tag of this
    // run.
    if (remembered.size() > kRememberedTags) remembered.resize(kRememberedTags);
    std::string text;
    // Tags are joined with ';' between them, the form SplitTags reads back.
    for (const std::string& tag : remembered) text += (text.empty() ? "" : ";") + tag;
    // The settings are only written when the joined text differs from what they already hold.
    if (text != m_core.m_pSettings->GetString(kSection, kTags, ""))
        m_core.m_pSettings->SetString(kSection, kTags, text);
    m_port.TradesAnnotated();
}
