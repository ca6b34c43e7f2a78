/*
 * Keeps notes and tags for each trade ticket in memory, checking their length and characters.
 * Notes live in m_notes by ticket, and an entry that becomes equal to an empty TradeNote is
 * erased, so the map holds only tickets that carry something. m_arrOrder records tags in the order
 * they were first added, and Tags reports, in that order, those still used by some note. CleanTag
 * trims and checks a tag before AddTag or SetTags stores it.
 */
#include "desk/TradeNotes.h"

#include <algorithm>

#include "platform/Format.h"
#include "platform/Translate.h"

namespace {

// Whether `text` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsUtf8(const std::string& text) {
    // The lead byte of each sequence gives the number of continuation bytes and the smallest code
    // point that length may encode.
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto* end = p + text.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned min = 0, code = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            // For example, C0 80 decodes to 0, which is below the minimum of 0x80, so this
            // overlong form is rejected.
            more = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = c & 0x07;
        } else {
            // A continuation byte in lead position, or a byte from F8 to FF, fails here.
            return false;
        }
        // end - p counts the lead byte too, so a sequence needs more + 1 bytes; fewer means it is
        // cut off.
        if (end - p <= more) return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += more + 1;
    }
    return true;
}

bool HasControl(const std::string& text, bool lineBreaks) {
    return std::any_of(text.begin(), text.end(), [lineBreaks](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        // Notes may keep newlines and tabs; tags may not.
        if (lineBreaks && (c == '\n' || c == '\t')) return false;
        return c < 0x20 || c == 0x7F;
    });
}

// The error pointer may be null, in which case the message is dropped.
void Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
}

}  // namespace

TradeNote CTradeNotes::Of(std::int32_t ticket) const {
    const auto it = m_notes.find(ticket);
    // An unknown ticket gives an empty note, and a copy is returned in every case.
    return it == m_notes.end() ? TradeNote{} : it->second;
}

bool CTradeNotes::SetNote(std::int32_t ticket, const std::string& text, std::string* error) {
    // The limit counts bytes, not characters.
    if (text.size() > kMaxNote) {
        Fail(error, FormatString(Tr("CTradeNotes", "备注最长 %d 字节").c_str(),
                                 static_cast<int>(kMaxNote)));
        return false;
    }
    if (!IsUtf8(text) || HasControl(text, true)) {
        Fail(error, Tr("CTradeNotes", "备注含有无效的字符"));
        return false;
    }
    // operator[] creates the entry if it is missing. Setting an empty text on a ticket that has no
    // tags removes the entry again just below.
    TradeNote& note = m_notes[ticket];
    note.strNote = text;
    if (note == TradeNote{}) m_notes.erase(ticket);
    return true;
}

std::string CTradeNotes::CleanTag(const std::string& tag, std::string* error) {
    // Only spaces and tabs are trimmed; for example, "  a b " becomes "a b". A tag made only of
    // these is an error.
    const auto first = tag.find_first_not_of(" \t");
    if (first == std::string::npos) {
        Fail(error, Tr("CTradeNotes", "标签不能为空"));
        return "";
    }
    const std::string clean = tag.substr(first, tag.find_last_not_of(" \t") - first + 1);
    if (clean.size() > kMaxTag) {
        Fail(error, FormatString(Tr("CTradeNotes", "标签最长 %d 字节").c_str(),
                                 static_cast<int>(kMaxTag)));
        return "";
    }
    if (!IsUtf8(clean) || HasControl(clean, false) ||
        clean.find_first_of(",;") != std::string::npos) {
        Fail(error, Tr("CTradeNotes", "标签不能含有逗号、分号或控制字符"));
        return "";
    }
    return clean;
}

bool CTradeNotes::AddTag(std::int32_t ticket, const std::string& tag, std::string* error) {
    const std::string clean = CleanTag(tag, error);
    // CleanTag returns an empty string only on failure, because a valid tag keeps at least one
    // character.
    if (clean.empty()) return false;
    TradeNote& note = m_notes[ticket];
    // Adding a tag the trade already has counts as success and changes nothing.
    if (std::find(note.arrTags.begin(), note.arrTags.end(), clean) != note.arrTags.end())
        return true;
    if (note.arrTags.size() >= kMaxTags) {
        Fail(error, FormatString(Tr("CTradeNotes", "一笔交易最多 %d 个标签").c_str(),
                                 static_cast<int>(kMaxTags)));
        // The entry that operator[] may have just created is removed, so a failed add leaves no
        // empty note behind.
        if (note == TradeNote{}) m_notes.erase(ticket);
        return false;
    }
    note.arrTags.push_back(clean);
    // m_arrOrder only ever grows; removing a tag leaves it there, and Tags filters out unused
    // ones.
    if (std::find(m_arrOrder.begin(), m_arrOrder.end(), clean) == m_arrOrder.end())
        m_arrOrder.push_back(clean);
    return true;
}

bool CTradeNotes::RemoveTag(std::int32_t ticket, const std::string& tag) {
    const auto it = m_notes.find(ticket);
    if (it == m_notes.end()) return false;
    std::vector<std::string>& tags = it->second.arrTags;
    const auto at = std::find(tags.begin(), tags.end(), tag);
    if (at == tags.end()) return false;
    tags.erase(at);
    if (it->second == TradeNote{}) m_notes.erase(it);
    return true;
}

bool CTradeNotes::SetTags(std::int32_t ticket, const std::vector<std::string>& tags,
                          std::string* error) {
    std::vector<std::string> clean;
    for (const std::string& tag : tags) {
        const std::string one = CleanTag(tag, error);
        // Any invalid tag fails the whole call, before anything is changed.
        if (one.empty()) return false;
        if (std::find(clean.begin(), clean.end(), one) == clean.end()) clean.push_back(one);
    }
    // Duplicates are removed before the limit is counted, so kMaxTags + 1 tags that include one
    // repeat still pass.
    if (clean.size() > kMaxTags) {
        Fail(error, FormatString(Tr("CTradeNotes", "一笔交易最多 %d 个标签").c_str(),
                                 static_cast<int>(kMaxTags)));
        return false;
    }
    TradeNote& note = m_notes[ticket];
    note.arrTags = clean;
    for (const std::string& one : clean)
        if (std::find(m_arrOrder.begin(), m_arrOrder.end(), one) == m_arrOrder.end())
            m_arrOrder.push_back(one);
    // An empty list on a ticket with no note text removes the entry.
    if (note == TradeNote{}) m_notes.erase(ticket);
    return true;
}

void CTradeNotes::DropFrom(std::int32_t ticket) {
    // Removes this ticket and every higher one from the ordered map. For example, DropFrom(5)
    // removes tickets 5, 6 and 9 and keeps 4.
    m_notes.erase(m_notes.lower_bound(ticket), m_notes.end());
}

// For each tag in first-added order, the notes are searched until one uses it. The walk costs tags
// times notes.
std::vector<std::string> CTradeNotes::Tags() const {
    std::vector<std::string> used;
    for (const std::string& tag : m_arrOrder)
        for (const auto& [ticket, note] : m_notes)
            if (std::find(note.arrTags.begin(), note.arrTags.end(), tag) != note.arrTags.end()) {
                used.push_back(tag);
                break;
            }
    return used;
}
