/*
 * Tests how the language is chosen and how texts are looked up. LanguageOfLocale reads given
 * LC_ALL, LC_MESSAGES and LANG values, and ChooseLanguage layers a command-line option and a
 * setting over that locale result. TakeLanguageOption pulls the option out of an argument list,
 * and Tr returns a source text or what an installed hook gives for it. The hook is global, so the
 * last test clears it before leaving.
 */
#include "platform/Translate.h"

#include <gtest/gtest.h>

namespace {

TEST(TranslateTest, LanguageOfTheLocale) {
    const struct {
        // Each case passes the three values directly, so the process environment is not touched,
        // and nullptr stands for an unset variable.
        const char *lcAll, *lcMessages, *lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, "zh_CN.UTF-8", Language::Chinese},
        {nullptr, nullptr, "zh_TW.Big5", Language::Chinese},
        {nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, "de_DE.UTF-8", Language::English},
        {nullptr, nullptr, "C", Language::English},
        {nullptr, nullptr, nullptr, Language::English},
        {"", "", "", Language::English},
        // LC_ALL over LC_MESSAGES over LANG; an empty one is unset.
        {"en_GB.UTF-8", "zh_CN.UTF-8", "zh_CN.UTF-8", Language::English},
        {"zh_CN.UTF-8", "en_US.UTF-8", "en_US.UTF-8", Language::Chinese},
        {nullptr, "zh_SG.UTF-8", "en_US.UTF-8", Language::Chinese},
        {"", "en_US.UTF-8", "zh_CN.UTF-8", Language::English},
        {"", "", "zh_HK.UTF-8", Language::Chinese},
        // Only zh* is Chinese, not any name that contains it.
        {nullptr, nullptr, "z", Language::English},
        {nullptr, nullptr, "en_ZH", Language::English},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageOfLocale(c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST(TranslateTest, OptionOverSettingOverLocale) {
    // An option wins over the setting and a setting over the locale, and the setting matches
    // without regard to case, as ZH shows.
    EXPECT_EQ(ChooseLanguage("en", "zh", Language::Chinese), Language::English);
    EXPECT_EQ(ChooseLanguage("", "en", Language::Chinese), Language::English);
    EXPECT_EQ(ChooseLanguage("", "ZH", Language::English), Language::Chinese);
    EXPECT_EQ(ChooseLanguage("", "", Language::Chinese), Language::Chinese);
    // An unknown setting is ignored rather than taken for English.
    EXPECT_EQ(ChooseLanguage("", "fr", Language::Chinese), Language::Chinese);
}

TEST(TranslateTest, TakesTheLanguageOptionOutOfTheArguments) {
    // Both the --lang en form and the --lang=zh form are removed with their value, leaving the
    // other arguments in order. An unknown value or a missing one fills the error text.
    std::vector<std::string> args{"session", "--lang", "en", "x"};
    std::string error;
    EXPECT_EQ(TakeLanguageOption(args, &error), "en");
    EXPECT_EQ(args, (std::vector<std::string>{"session", "x"}));
    EXPECT_TRUE(error.empty());

    args = {"--lang=zh", "pairs"};
    EXPECT_EQ(TakeLanguageOption(args, &error), "zh");
    EXPECT_EQ(args, std::vector<std::string>{"pairs"});

    args = {"pairs", "--lang", "fr"};
    TakeLanguageOption(args, &error);
    EXPECT_NE(error.find("fr"), std::string::npos);
    error.clear();
    args = {"pairs", "--lang"};
    TakeLanguageOption(args, &error);
    EXPECT_FALSE(error.empty());
}

TEST(TranslateTest, WithoutACatalogueATextStaysAsWritten) {
    EXPECT_EQ(Tr("Test", "确定"), "确定");
    // The hook returns an empty string for texts it does not know, and Tr then keeps the source,
    // as 取消 shows.
    SetTranslateHook([](const char*, const char* source) {
        return std::string(source) == "确定" ? std::string("OK") : std::string();
    });
    EXPECT_EQ(Tr("Test", "确定"), "OK");
    EXPECT_EQ(Tr("Test", "取消"), "取消");
    {
        // While a CTextsAsWritten lives, Tr ignores the hook, and the hook takes effect again once
        // the scope ends.
        const CTextsAsWritten asWritten;
        EXPECT_EQ(Tr("Test", "确定"), "确定");
    }
    EXPECT_EQ(Tr("Test", "确定"), "OK");
    SetTranslateHook(nullptr);
}

}  // namespace
