/*
 * Checks and cleans a note's text. Both functions walk it one character at a time with
 * PrintableCharAt, which gives the character's byte length, or 0 for a control character or a
 * broken sequence.
 */
#include "chart/NoteText.h"

#include "data/SourceCheck.h"
#include "platform/Format.h"
#include "platform/Translate.h"

std::string NoteTextFault(const std::string& text) {
    std::size_t chars = 0;
    // chars counts characters, not bytes. The first unprintable character ends the check, before
    // the length is checked, so 513 printable characters get the length message.
    for (std::size_t i = 0; i < text.size(); ++chars) {
        const std::size_t n = PrintableCharAt(text, i);
        if (n == 0) return Tr("NoteText", "应为不含控制字符的UTF-8文字");
        i += n;
    }
    if (chars > kMaxNoteChars)
        return FormatString(Tr("NoteText", "应不超过%zu个字符").c_str(), kMaxNoteChars);
    return {};
}

std::string FitNoteText(const std::string& text) {
    std::string out;
    std::size_t chars = 0;
    bool blank = false;
    for (std::size_t i = 0; i < text.size() && chars < kMaxNoteChars;) {
        const std::size_t n = PrintableCharAt(text, i);
        const auto c = static_cast<unsigned char>(text[i]);
        if (n == 0 || c == ' ') {
            // A control character is white space to the note; a broken byte
            // is nothing.
            if (c < 0x20 || c == 0x7F || c == ' ') blank = !out.empty();
            ++i;
            continue;
        }
        if (blank) {
            out += ' ';
            ++chars;
            blank = false;
            if (chars == kMaxNoteChars) break;
        }
        out.append(text, i, n);
        ++chars;
        i += n;
    }
    return out;
}
