/*
 * Restarts the main scene's LocalManager under different device languages and compares the
 * captions on its widgets with the language table. The device language is set through the System
 * override, and running Init again makes the manager take it up. Other tests read the table alone,
 * to pin wordings and the captions that stay English.
 */
#include "screens/local_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/system.h"
#include "platform/ui.h"
#include "support/main_scene.h"

namespace qv {
namespace {

using L = DataMaster::LanguageType;

// Captions in these languages equal the English ones except for the keys in kTranslatedInPart.
constexpr L kPartlyTranslated[] = {L::ChineseSm, L::ChineseTr, L::Thai, L::Vietnamese};
constexpr std::string_view kTranslatedInPart[] = {"textNowLoadingMenu", "textPlayGameButton"};

class LocalManagerTest : public test::MainSceneTest {
  protected:
    // The override is set on System, not on the fixture, so it would outlast the test and leave
    // the next one in another language.
    ~LocalManagerTest() override { System::SetLanguageOverride("en"); }
    LocalManager& local() { return Instance<LocalManager>(); }
    // A start of the main scene on a device in this language.
    void StartIn(const std::string& code) {
        // A failed ASSERT leaves just this helper, not the calling test, which then goes on with
        // the language it had.
        ASSERT_TRUE(System::SetLanguageOverride(code)) << code;
        local().Init();
    }
    // The wording from the table, whatever the widgets show at the moment.
    static const std::string& Caption(std::string_view key, L language) {
        return LocalManager::Captions().Get(key, language);
    }
    // The first widget of a key. textCaptions runs parallel to CaptionKeys, so the key's position
    // there is the index here; at() throws for a key that has no widget.
    Text& Widget(std::string_view key) {
        const auto keys = LocalManager::CaptionKeys();
        const size_t i = static_cast<size_t>(std::find(keys.begin(), keys.end(), key) - keys.begin());
        return *local().textCaptions.at(i).at(0);
    }
};

TEST_F(LocalManagerTest, TheDeviceLanguageChoosesTheLanguageType) {
    // A region falls back to its language, as "de-AT" does to German, but Chinese splits by
    // script: "zh" alone is Simplified and "zh-TW" Traditional. Known codes without a choice of
    // their own, "hi" and "nl", end in English just as the unknown "xx" does.
    const std::pair<const char*, L> cases[] = {
        {"ko", L::Korean},         {"ko-KR", L::Korean},    {"zh", L::ChineseSm}, {"zh-Hans", L::ChineseSm},
        {"zh-Hant", L::ChineseTr}, {"zh-TW", L::ChineseTr}, {"ja", L::Japanese},  {"ar", L::Arabic},
        {"de-AT", L::German},      {"vi", L::Vietnamese},   {"hi", L::English},   {"nl", L::English},
        {"xx", L::English},        {"en", L::English},
    };
    for (const auto& [code, language] : cases) {
        StartIn(code);
        EXPECT_EQ(local().langType, language) << code;
    }
    StartIn("ar");
    // The number matters as well as the name, since the tests turn loop counters into languages by
    // a cast.
    EXPECT_EQ(static_cast<int>(local().langType), 13);
    EXPECT_EQ(Widget("textPlayGameButton").text(), "لعب");
}

// Every caption takes its language's text, each widget set once: cleared first, a widget set twice (English,
// then its language) would count two changes. Hindi, which no device selects, is checked with the table.
TEST_F(LocalManagerTest, EveryCaptionIsSetOnceInEveryLanguage) {
    const auto keys = LocalManager::CaptionKeys();
    for (int l = 0; l < static_cast<int>(L::Hindi); ++l) {
        const auto language = static_cast<L>(l);
        // Versions in the order of the loops, key by key and widget by widget. The check below
        // walks the same order with n, so both loops must stay alike.
        std::vector<unsigned> before;
        for (auto& widgets : local().textCaptions)
            for (Text* text : widgets) {
                text->SetText("");
                // Read after the clearing, so that change is not counted and a single set by Init
                // gives exactly one more.
                before.push_back(text->version());
            }
        StartIn(std::string(LanguageTable::Code(language)));
        // Stops the test here if the language was not taken, before every caption is compared with
        // the wrong column.
        ASSERT_EQ(local().langType, language);
        size_t n = 0;
        for (size_t k = 0; k < keys.size(); ++k)
            for (Text* text : local().textCaptions[k]) {
                EXPECT_EQ(text->text(), Caption(keys[k], language))
                    << keys[k] << " " << LanguageTable::Code(language);
                EXPECT_EQ(text->version(), before[n++] + 1)
                    << keys[k] << " " << LanguageTable::Code(language);
            }
    }
}

TEST_F(LocalManagerTest, PartlyTranslatedLanguagesWordOnlyTheLoadingCaptionAndThePlayButton) {
    for (const L language : kPartlyTranslated)
        for (std::string_view key : LocalManager::CaptionKeys()) {
            const bool translated = std::ranges::find(kTranslatedInPart, key) != std::end(kTranslatedInPart);
            // Compares two booleans, so it fails both ways: when one of the two keys still has the
            // English text, and when any other key differs from it.
            EXPECT_EQ(Caption(key, language) != Caption(key, L::English), translated)
                << key << " " << LanguageTable::Code(language);
        }
    StartIn("th");
    EXPECT_EQ(Widget("textPlayGameButton").text(), "เล่น");
    EXPECT_EQ(Widget("textPauseTitle").text(), "Game Paused");
}

TEST_F(LocalManagerTest, TheFixedWordingsHoldInEveryLanguage) {
    // Fifteen languages; Hindi is left out because the loop below holds all its captions to the
    // English ones.
    const std::pair<L, const char*> play[] = {
        {L::English, "Play"},     {L::Korean, "게임 시작"}, {L::Japanese, "プレイ"},
        {L::ChineseSm, "游戏"},   {L::ChineseTr, "遊戲"},   {L::Spanish, "Jugar"},
        {L::Portuguese, "Jogar"}, {L::Russian, "Играть"},   {L::Italian, "Giocare"},
        {L::German, "Spiel"},     {L::French, "Jouer"},     {L::Indonesian, "Mainkan"},
        {L::Thai, "เล่น"},         {L::Arabic, "لعب"},       {L::Vietnamese, "Chơi"},
    };
    for (const auto& [language, text] : play)
        EXPECT_EQ(Caption("textPlayGameButton", language), text) << LanguageTable::Code(language);
    for (int l = 0; l < LanguageTable::kLanguageCount; ++l) {
        const auto language = static_cast<L>(l);
        const std::string_view code = LanguageTable::Code(language);
        EXPECT_EQ(Caption("textGameAuto", language), "AUTO") << code;
        const char* profile = language == L::Korean     ? "프로필"
                              : language == L::Japanese ? "プロフィール"
                                                        : "Profile";
        EXPECT_EQ(Caption("textProfileTitle", language), profile) << code;
        // The auto button opens on the fourth level in every wording.
        EXPECT_NE(Caption("textAutoUnlock", language).find('4'), std::string::npos) << code;
        if (language == L::Hindi) {
            // No device selects Hindi: its column is the English one, as Hindi's formats are.
            for (std::string_view key : LocalManager::CaptionKeys())
                EXPECT_EQ(Caption(key, language), Caption(key, L::English)) << key;
        }
    }
    // Japanese has its own text for the play button but keeps these two captions in English.
    for (std::string_view key : {"textReviewTitle", "textReviewDesc"})
        EXPECT_EQ(Caption(key, L::Japanese), Caption(key, L::English)) << key;
}

// The screens that are not built yet; a caption element renamed away from its key shows up here too.
TEST_F(LocalManagerTest, KeysWithoutAWidgetAreThoseOfTheScreensNotBuiltYet) {
    // Compared as a list, so the order counts too. Once a widget for one of these keys is added to
    // the scene, the key has to leave this list.
    const std::vector<std::string> expected = {"textDailyMain", "textUnlockClear"};
    EXPECT_EQ(local().KeysWithoutWidget(), expected);
}

}  // namespace
}  // namespace qv
