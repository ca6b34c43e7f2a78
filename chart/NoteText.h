#pragma once

#include <cstddef>
#include <string>

// A text note's text, the same rule wherever it enters (the note dialog,
// a session's `text`, a saved run): one line of printable UTF-8 of at most
// kMaxNoteChars characters (so at most four times as many bytes).
constexpr std::size_t kMaxNoteChars = 512;

// "" when `text` may be a note's text, otherwise the rule it breaks.
std::string NoteTextFault(const std::string& text);

// What a typed text becomes: broken sequences dropped, runs of control
// characters and blanks as one blank, ends trimmed, cut after
// kMaxNoteChars characters (never inside one).
std::string FitNoteText(const std::string& text);
