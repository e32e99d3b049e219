/*
 * These tests check how the platform layer works out the player's language, keeps and moves its
 * clock, filters web links and reports the screen. They call System's static functions and read
 * the outcome back through its getters, so one call's effect is visible to the next. The language
 * override, the clock override and the list of opened links outlive a single call, which is why
 * the fixture clears the overrides and the link tests compare against an earlier count. Tests that
 * need a running engine create a HeadlessGame, while the last one shuts the engine down first.
 */
#include "platform/system.h"

#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "support/headless_game.h"

namespace qv {
namespace {

using L = SystemLanguage;

// TearDown also runs after a failed ASSERT has left a test body early, so an override set there
// does not reach the next test. An empty language code and a nullopt clock both mean "no
// override".
class SystemTest : public ::testing::Test {
  protected:
    void TearDown() override {
        System::SetLanguageOverride("");
        System::SetClockOverride(std::nullopt);
    }
};

// Encoding and modifier suffixes do not change the answer, and neither does letter case: KO_kr is
// still Korean. "C", "POSIX" and an empty name count as English, whereas a well-formed name with
// no entry, such as fil_PH, gives Unknown.
TEST_F(SystemTest, LocaleNamesGiveTheirLanguage) {
    struct Case {
        const char* locale;
        SystemLanguage language;
    } cases[] = {
        {"ko_KR.UTF-8", L::Korean},
        {"ja_JP.eucJP", L::Japanese},
        {"zh_CN.GB2312", L::ChineseSimplified},
        {"zh_SG", L::ChineseSimplified},
        {"zh_Hans", L::ChineseSimplified},
        {"zh_TW.UTF-8", L::ChineseTraditional},
        {"zh_HK", L::ChineseTraditional},
        {"zh_Hant", L::ChineseTraditional},
        {"zh-Hant-CN", L::ChineseTraditional},  // the script decides over the region
        {"zh", L::Chinese},
        {"C", L::English},
        {"POSIX", L::English},
        {"C.UTF-8", L::English},
        {"", L::English},
        {"en_GB.UTF-8", L::English},
        {"pt_BR.UTF-8", L::Portuguese},
        {"de_DE@euro", L::German},
        {"sr_RS@latin", L::SerboCroatian},
        {"hr_HR", L::SerboCroatian},
        {"nb_NO.UTF-8", L::Norwegian},
        {"nn_NO", L::Norwegian},
        {"iw_IL", L::Hebrew},
        {"he_IL.UTF-8", L::Hebrew},
        {"in_ID", L::Indonesian},
        {"ar_EG.UTF-8", L::Arabic},
        {"hi_IN", L::Hindi},
        {"th_TH.TIS-620", L::Thai},
        {"vi_VN", L::Vietnamese},
        {"eu_ES", L::Basque},
        {"fo_FO", L::Faroese},
        {"KO_kr", L::Korean},
        {"fil_PH", L::Unknown},
        {"xx_YY", L::Unknown},
        {"k", L::Unknown},
    };
    for (const Case& c : cases)
        EXPECT_EQ(System::LanguageFromLocale(c.locale), c.language) << c.locale;
}

// LC_ALL beats LC_MESSAGES, which beats LANG, and a variable set to an empty string is passed over
// as if unset. With all of them empty the language is English.
TEST_F(SystemTest, TheLocaleVariablesAreReadInPosixOrder) {
    // An empty optional records that the variable did not exist, which differs from existing with
    // an empty value. The value is copied into a string because a later setenv may invalidate the
    // pointer getenv returned.
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    } saved[] = {{"LC_ALL", {}}, {"LC_MESSAGES", {}}, {"LANG", {}}};
    for (Saved& s : saved)
        if (const char* v = std::getenv(s.name)) s.value = v;
    auto set = [](const char* all, const char* messages, const char* lang) {
        ::setenv("LC_ALL", all, 1);
        ::setenv("LC_MESSAGES", messages, 1);
        ::setenv("LANG", lang, 1);
    };

    set("fr_FR.UTF-8", "ja_JP.UTF-8", "ko_KR.UTF-8");
    EXPECT_EQ(System::GetSystemLanguage(), L::French);
    set("", "ja_JP.UTF-8", "ko_KR.UTF-8");
    EXPECT_EQ(System::GetSystemLanguage(), L::Japanese);
    set("", "", "ko_KR.UTF-8");
    EXPECT_EQ(System::GetSystemLanguage(), L::Korean);
    set("", "", "");
    EXPECT_EQ(System::GetSystemLanguage(), L::English);
    // The override wins over the locale until it is cleared.
    set("", "", "ko_KR.UTF-8");
    ASSERT_TRUE(System::SetLanguageOverride("ar"));
    EXPECT_EQ(System::GetSystemLanguage(), L::Arabic);
    ASSERT_TRUE(System::SetLanguageOverride(""));
    EXPECT_EQ(System::GetSystemLanguage(), L::Korean);

    // A variable that was absent is removed again instead of being left behind as an empty one.
    for (const Saved& s : saved) {
        if (s.value)
            ::setenv(s.name, s.value->c_str(), 1);
        else
            ::unsetenv(s.name);
    }
}

// Refused and unknown are different outcomes: "xx" is accepted and makes the language Unknown,
// while "ko-" returns false and leaves the earlier override standing.
TEST_F(SystemTest, LangCodesSetTheLanguageAndMalformedOnesChangeNothing) {
    struct Case {
        const char* code;
        std::optional<SystemLanguage> language;  // nullopt: refused
    } cases[] = {
        {"ko", L::Korean},
        {"ja", L::Japanese},
        {"zh-Hans", L::ChineseSimplified},
        {"zh-CN", L::ChineseSimplified},
        {"zh-TW", L::ChineseTraditional},
        {"zh-Hant", L::ChineseTraditional},
        {"zh", L::Chinese},
        {"hi", L::Hindi},
        {"ar", L::Arabic},
        {"pt-BR", L::Portuguese},
        {"EN-us", L::English},
        {"th", L::Thai},
        // A tag of a language the game does not know stands for a device in that language.
        {"xx", L::Unknown},
        {"korean", L::Unknown},
        {"C", std::nullopt},
        {"x-ko", std::nullopt},
        {"ko-", std::nullopt},
        {"ko-toolongsubtag", std::nullopt},
        {"ko_KR.UTF-8", std::nullopt},
        {"../ko", std::nullopt},
        {"ko KR", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases) {
        // Starting each case from Vietnamese, which no case in the table expects, makes an
        // unchanged override visible: after a refused code the getter must still say Vietnamese.
        ASSERT_TRUE(System::SetLanguageOverride("vi"));
        EXPECT_EQ(System::SetLanguageOverride(c.code), c.language.has_value()) << c.code;
        EXPECT_EQ(System::GetSystemLanguage(), c.language.value_or(L::Vietnamese)) << c.code;
    }
}

// The loop needs the enum to run without gaps from 0 with Unknown as its last value. A language
// added after Unknown would not be checked here.
TEST_F(SystemTest, EveryLanguageCodeLeadsBackToItsLanguage) {
    std::set<std::string> codes;
    for (int i = 0; i < static_cast<int>(L::Unknown); ++i) {
        const auto language = static_cast<SystemLanguage>(i);
        const std::string code = System::LanguageCode(language);
        // insert reports false in second when the code is already in the set, which catches two
        // languages sharing one code.
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " given twice";
        ASSERT_TRUE(System::SetLanguageOverride(code)) << code;
        EXPECT_EQ(System::GetSystemLanguage(), language) << code;
    }
    EXPECT_EQ(System::LanguageCode(L::Korean), "ko");
    EXPECT_EQ(System::LanguageCode(L::ChineseSimplified), "zh-Hans");
    EXPECT_EQ(System::LanguageCode(L::ChineseTraditional), "zh-Hant");
    EXPECT_EQ(System::LanguageCode(L::Unknown), "");
}

TEST_F(SystemTest, TheClockCanBeSetToAnExistingTime) {
    struct Case {
        System::DateTime time;
        bool valid;
        int dayOfWeek;
    } cases[] = {
        {{2024, 2, 29, 23, 59, 59}, true, 4},  // a leap day, a Thursday
        {{2000, 1, 1, 0, 0, 0}, true, 6},     {{2023, 12, 31, 12, 0, 0}, true, 0},
        {{1970, 1, 1, 0, 0, 0}, true, 4},     {{1969, 12, 31, 0, 0, 0}, true, 3},
        {{2100, 3, 1, 0, 0, 0}, true, 1},     {{2023, 2, 29, 0, 0, 0}, false, 0},
        {{2100, 2, 29, 0, 0, 0}, false, 0},   {{2024, 13, 1, 0, 0, 0}, false, 0},
        {{2024, 4, 31, 0, 0, 0}, false, 0},   {{2024, 1, 0, 0, 0, 0}, false, 0},
        {{2024, 1, 1, 24, 0, 0}, false, 0},   {{2024, 1, 1, 0, 60, 0}, false, 0},
        {{2024, 1, 1, 0, 0, -1}, false, 0},
    };
    // A valid time that appears in no case, so a refused time can be told from an accepted one:
    // after a refusal the clock must still read this.
    const System::DateTime kept{2030, 6, 15, 8, 30, 0, 6};
    for (const Case& c : cases) {
        ASSERT_TRUE(System::SetClockOverride(kept));
        System::DateTime asked = c.time;
        // An impossible weekday goes in, and the expected one comes from the table, with 0 for
        // Sunday. For 2024-02-29 the clock must answer 4.
        asked.dayOfWeek = 99;  // worked out, not taken
        const std::string date = std::to_string(c.time.year) + "-" + std::to_string(c.time.month) + "-" +
                                 std::to_string(c.time.day);
        EXPECT_EQ(System::SetClockOverride(asked), c.valid) << date;
        System::DateTime expected = kept;
        if (c.valid) {
            expected = c.time;
            expected.dayOfWeek = c.dayOfWeek;
        }
        EXPECT_EQ(System::Now(), expected) << date;
    }
    System::SetClockOverride(std::nullopt);
    const System::DateTime now = System::Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.dayOfWeek, 0);
    EXPECT_LE(now.dayOfWeek, 6);
}

// Engine time drives the clock here, not real time. Now() drops the fraction: 40.5 seconds after
// the start it reads 12:00:40, while NowSeconds() keeps the half second.
TEST_F(SystemTest, HeadlessTheClockIsVirtualAndASetClockRunsOnWithTheEngine) {
    test::HeadlessGame game;
    const double start = static_cast<double>(System::SecondsOf(System::kHeadlessClockStart));
    EXPECT_EQ(System::Now(), System::kHeadlessClockStart);
    game.RunFor(40.5);
    EXPECT_NEAR(System::NowSeconds() - start, 40.5, 1e-6);
    EXPECT_EQ(System::Now(), (System::DateTime{2024, 1, 1, 12, 0, 40, 1}));

    // One second before midnight on a Saturday: 1.25 seconds later the date has moved to the 16th
    // and the weekday has wrapped from 6 to 0.
    const System::DateTime set{2030, 6, 15, 23, 59, 59, 6};
    ASSERT_TRUE(System::SetClockOverride(set));
    game.RunFor(1.25);
    EXPECT_NEAR(System::NowSeconds() - static_cast<double>(System::SecondsOf(set)), 1.25, 1e-6);
    EXPECT_EQ(System::Now(), (System::DateTime{2030, 6, 16, 0, 0, 0, 0}));
}

TEST_F(SystemTest, SecondsBetweenTwoReadingsCrossDaysMonthsAndLeapDays) {
    // Adding 45 seconds to 23:59:30 passes midnight by 15, and since 2024 is a leap year the next
    // day after the 29th is March 1, a Friday.
    const System::DateTime leapNight{2024, 2, 29, 23, 59, 30, 4};
    EXPECT_EQ(System::DateTimeAt(System::SecondsOf(leapNight) + 45),
              (System::DateTime{2024, 3, 1, 0, 0, 15, 5}));
    EXPECT_EQ(System::SecondsOf({2025, 1, 1, 0, 0, 0}) - System::SecondsOf({2024, 12, 31, 23, 59, 0}), 60);
    EXPECT_EQ(System::DateTimeAt(System::SecondsOf(leapNight)), leapNight);
}

TEST_F(SystemTest, OnlyWebLinksOpen) {
    const char* refused[] = {
        "file:///etc/passwd",
        "javascript:alert(1)",
        "ftp://example.com/",
        "market://details?id=x",
        "http://",
        "https:///path",
        "https://?q",
        "http://exa mple.com",
        "https://example.com/\n",
        "",
        "example.com",
        "httpx://example.com",
    };
    const size_t before = System::OpenedUrls().size();
    for (const char* url : refused)
        EXPECT_FALSE(System::OpenURL(url)) << url;
    EXPECT_EQ(System::OpenedUrls().size(), before);
}

// The scheme is matched without regard to case, yet the link is recorded exactly as it was passed.
TEST_F(SystemTest, HeadlessRunsRecordLinksInsteadOfOpeningThem) {
    test::HeadlessGame game(360, 640);
    EXPECT_EQ(System::ScreenWidth(), 360);
    EXPECT_EQ(System::ScreenHeight(), 640);
    EXPECT_GT(System::Dpi(), 0);
    const size_t before = System::OpenedUrls().size();
    EXPECT_TRUE(System::OpenURL("https://play.google.com/store/apps/details?id=com.example.game"));
    EXPECT_TRUE(System::OpenURL("HTTP://Example.com"));
    // This has to be an ASSERT, because the lines below index the list and would read past its end
    // if a link were not recorded.
    ASSERT_EQ(System::OpenedUrls().size(), before + 2);
    EXPECT_EQ(System::OpenedUrls()[before], "https://play.google.com/store/apps/details?id=com.example.game");
    EXPECT_EQ(System::OpenedUrls()[before + 1], "HTTP://Example.com");
}

TEST_F(SystemTest, WithoutAnEngineTheScreenIsZero) {
    // Shutting down explicitly keeps the result independent of whether an earlier test left the
    // engine running.
    Engine::Get().Shutdown();
    EXPECT_EQ(System::ScreenWidth(), 0);
    EXPECT_EQ(System::ScreenHeight(), 0);
    EXPECT_EQ(System::Dpi(), 0);
}

}  // namespace
}  // namespace qv
