/*
 * Routes user-facing text through a process-wide hook held in an atomic, which a per-thread
 * counter of live CTextsAsWritten guards can switch off. The remaining functions choose the
 * program's language from a command-line option, a setting and the POSIX locale variables, and
 * strip the language option out of the argument list.
 */
#include "platform/Translate.h"

#include <atomic>
#include <cctype>
#include <cstdlib>

namespace {
std::atomic<TranslateHook> g_hook{nullptr};
// A counter rather than a flag lets guards nest: the texts stay as written until the outermost
// guard ends.
thread_local int t_asWritten = 0;
}  // namespace

CTextsAsWritten::CTextsAsWritten() {
    ++t_asWritten;
}
CTextsAsWritten::~CTextsAsWritten() {
    --t_asWritten;
}

std::string Tr(const char* context, const char* source) {
    if (TranslateHook hook = g_hook.load(std::memory_order_acquire); hook && t_asWritten == 0) {
        std::string text = hook(context, source);
        // An empty translation falls back to the source text.
        if (!text.empty()) return text;
    }
    return source;
}

void SetTranslateHook(TranslateHook hook) { g_hook.store(hook, std::memory_order_release); }

std::optional<Language> ParseLanguage(std::string_view text) {
    std::string lower;
    // Lower-casing accepts "ZH" or "En"; "zh-CN" still gives no choice.
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "zh") return Language::Chinese;
    if (lower == "en") return Language::English;
    return std::nullopt;
}

Language LanguageOfLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* v : {lcAll, lcMessages, lang}) {
        if (!v || !*v) continue;
        // Only the first non-empty variable counts: "zh_CN.UTF-8" gives Chinese, "C" gives
        // English. For "z", v[1] is the terminator, so nothing past the string is read.
        return (v[0] == 'z' && v[1] == 'h') ? Language::Chinese : Language::English;
    }
    return Language::English;
}

Language ChooseLanguage(std::string_view option, std::string_view setting, Language locale) {
    if (auto l = ParseLanguage(option)) return *l;
    if (auto l = ParseLanguage(setting)) return *l;
    return locale;
}

Language LanguageOfEnvironment() {
    return LanguageOfLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

const char* LanguageCode(Language language) { return language == Language::Chinese ? "zh" : "en"; }

std::string TakeLanguageOption(std::vector<std::string>& args, std::string* error) {
    std::string value;
    // i is not advanced after an erase, so every occurrence is taken out and the last wins:
    // "--lang en --lang=zh" gives "zh".
    for (std::size_t i = 0; i < args.size();) {
        if (args[i] == "--lang") {
            if (i + 1 >= args.size()) {
                if (error) *error = "--lang needs zh or en";
                args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
                // A trailing bare "--lang" returns at once, dropping any value found before it.
                return "";
            }
            value = args[i + 1];
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i), args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
        } else if (args[i].rfind("--lang=", 0) == 0) {
            value = args[i].substr(7);
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    // "--lang=" yields an empty value and no error.
    if (!value.empty() && !ParseLanguage(value) && error) *error = "--lang takes zh or en, not " + value;
    return value;
}
