#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Every text a user reads goes through Tr(context, source). The source is the
// program's Chinese text; the Qt side installs a catalogue for the other
// languages, and without one (Chinese, the core's tests) a text comes back
// byte for byte as written. The catalogue tools find these calls by name, so
// the context and the source must be string literals at the call.
std::string Tr(const char* context, const char* source);

// While one lives, Tr on this thread gives every text as written. For output
// that other tools read (a session's prints), which must not change with the
// language.
class CTextsAsWritten {
public:
    CTextsAsWritten();
    ~CTextsAsWritten();
    CTextsAsWritten(const CTextsAsWritten&) = delete;
    CTextsAsWritten& operator=(const CTextsAsWritten&) = delete;
};

// Marks a text in a table that is looked up later with Tr(context, text).
#define TrNoop(context, source) source

// The lookup the Qt side installs. It returns nullptr (or an empty text) for
// a text the catalogue lacks, which then stays as written. Set it before any
// worker starts; it is read from every thread.
using TranslateHook = std::string (*)(const char* context, const char* source);
void SetTranslateHook(TranslateHook hook);

enum class Language { Chinese, English };

// "zh" or "en" (any case); anything else is no choice.
std::optional<Language> ParseLanguage(std::string_view text);

// The language of a POSIX locale: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; Chinese for zh*, English otherwise.
Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The program's language: `--lang` first, then the settings' Language=, then
// the locale. An unknown value in either is ignored.
Language ChooseLanguage(std::string_view option, std::string_view setting, Language locale);

// Reads the three locale variables from the environment.
Language LanguageOfEnvironment();

const char* LanguageCode(Language language);

// Takes `--lang X` or `--lang=X` out of a program's arguments. Returns the
// value given (empty when none); sets *error when the value is missing or is
// neither zh nor en.
std::string TakeLanguageOption(std::vector<std::string>& args, std::string* error);
