#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// What the trainee wrote about the trades of a run: a note and any number of
// tags (a setup's name, a mistake's name) a trade, kept by the trade's
// ticket (OrderRecord::nTicket) so that an open order, the parts closed
// from it and its journal entries share them. They are the trainee's words,
// not the market's: stepping back keeps them, except for the trades the
// step takes away.
struct TradeNote {
    std::string strNote;
    std::vector<std::string> arrTags;  // in the order added, each once
    bool operator==(const TradeNote&) const = default;
};

class CTradeNotes {
public:
    // A note holds up to kMaxNote bytes of UTF-8 text, line breaks allowed;
    // a tag 1 to kMaxTag bytes without line breaks, commas or semicolons,
    // spaces at its ends trimmed; a trade up to kMaxTags tags.
    static constexpr std::size_t kMaxNote = 4000;
    static constexpr std::size_t kMaxTag = 40;
    static constexpr std::size_t kMaxTags = 20;

    // The note and tags of `ticket` (empty when none).
    TradeNote Of(std::int32_t ticket) const;
    // Sets the note ("" removes it); false, with the reason, when it is too
    // long or not UTF-8.
    bool SetNote(std::int32_t ticket, const std::string& text, std::string* error = nullptr);
    // Adds a tag (a tag the trade has is kept once); false, with the reason,
    // for a tag that is not one.
    bool AddTag(std::int32_t ticket, const std::string& tag, std::string* error = nullptr);
    bool RemoveTag(std::int32_t ticket, const std::string& tag);
    // Replaces every tag of the trade.
    bool SetTags(std::int32_t ticket, const std::vector<std::string>& tags,
                 std::string* error = nullptr);
    // Forgets the trades numbered `ticket` and above (a step back took them
    // away).
    void DropFrom(std::int32_t ticket);
    void Clear() { m_notes.clear(); }
    // Every tag in use, in the order first used.
    std::vector<std::string> Tags() const;
    const std::map<std::int32_t, TradeNote>& All() const { return m_notes; }
    bool operator==(const CTradeNotes&) const = default;

    // The tag as kept (trimmed), or "" when it is not a tag.
    static std::string CleanTag(const std::string& tag, std::string* error = nullptr);

private:
    std::map<std::int32_t, TradeNote> m_notes;
    // The tags in the order first used, across trades.
    std::vector<std::string> m_arrOrder;
};
