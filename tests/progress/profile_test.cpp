// The profile: which covers of the profile popup show at which progress, the image shown for a choice out
// of range, the name as it is confirmed (empty, spaces, too long, control characters) and as it is read at
// start, the name prompt and the new-marks.

#include <gtest/gtest.h>

#include <string>

#include "core/rules/profile_unlocks.h"
#include "platform/animator.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/popup_profile.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_manager.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

class ProfileTest : public ::testing::Test {
  protected:
    // Starts the main scene over what the store holds now, as a launch of the app does.
    PlayerInfoManager& StartApp() {
        System::SetLanguageOverride("en");
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(1);
        return player();
    }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    PopupProfile& popup() { return *player().popupProfile; }
    std::vector<bool> CoversShownAt(int lastCleared) {
        keys::LastStageNum.Write(lastCleared);
        player().ShowProfilePopup();
        std::vector<bool> shown;
        for (const Element* cover : popup().objCoverProfiles)
            shown.push_back(cover->activeSelf());
        player().HideProfilePopup();
        return shown;
    }
    test::HeadlessGame game;
};

// Each cover shows one stage before its threshold and lifts at it; the first one lifts after the fourth
// stage, and unlock mode lifts them all.
TEST_F(ProfileTest, EachCoverLiftsAtItsStageAndUnlockModeLiftsAll) {
    StartApp();
    ASSERT_EQ(popup().objCoverProfiles.size(), 19u);
    for (int cover = 0; cover < rules::kProfileCoverCount; ++cover) {
        const int threshold = rules::kProfileCovers[cover].shownBelow;
        EXPECT_TRUE(CoversShownAt(threshold - 1)[cover]) << cover;
        EXPECT_FALSE(CoversShownAt(threshold)[cover]) << cover;
    }
    EXPECT_TRUE(CoversShownAt(2)[18]);
    EXPECT_FALSE(CoversShownAt(3)[18]);
    EXPECT_EQ(CoversShownAt(-1), std::vector<bool>(19, true));
    player().IsUnlockMode = true;
    EXPECT_EQ(CoversShownAt(-1), std::vector<bool>(19, false));
}

// A cover lies over the slot of the image it keeps; its text names its chapter, the first one has none.
TEST_F(ProfileTest, CoversLieOverTheirImagesAndNameTheirChapters) {
    StartApp();
    Instance<LocalManager>().langType = DataMaster::LanguageType::Korean;
    player().ShowProfilePopup();
    for (int cover = 0; cover < rules::kProfileCoverCount; ++cover) {
        const Element* slot = popup().listSlotProfiles[rules::kProfileCovers[cover].image]->element();
        EXPECT_EQ(popup().objCoverProfiles[cover]->ScreenBounds().Center().x,
                  slot->ScreenBounds().Center().x);
        EXPECT_EQ(popup().objCoverProfiles[cover]->ScreenBounds().Center().y,
                  slot->ScreenBounds().Center().y);
    }
    ASSERT_EQ(popup().textCoverProfiles.size(), 18u);
    EXPECT_EQ(popup().textCoverProfiles[0]->text(), "챕터 5에 해제");
    EXPECT_EQ(popup().textCoverProfiles[17]->text(), "챕터 38에 해제");
}

TEST_F(ProfileTest, AChoiceOutOfRangeShowsTheDefaultImageAndMovesNoMark) {
    StartApp();
    const ResourceManager& art = Instance<ResourceManager>();
    ASSERT_EQ(art.spriteProfiles.size(), 20u);
    popup().SetProfileIcon(7);
    EXPECT_EQ(player().imageProfileMenu->sprite, art.spriteProfiles[7]);
    EXPECT_EQ(test::Stored(keys::SelectedProfile), 7);
    const Vec2 marked = popup().skinMarkProfile->rect.anchoredPosition;
    EXPECT_EQ(marked.x, popup().listSlotProfiles[7]->element()->rect.anchoredPosition.x);
    for (int index : {20, -1, 1000}) {
        popup().SetProfileIcon(index);
        EXPECT_EQ(player().imageProfileMenu->sprite, art.spriteProfiles[0]) << index;
        EXPECT_EQ(player().imageProfileGame->sprite, art.spriteProfiles[0]) << index;
        EXPECT_EQ(popup().skinMarkProfile->rect.anchoredPosition.x, marked.x) << index;
    }
}

// What the player confirms in the field becomes the name, tidied; nothing left is the language's default.
TEST_F(ProfileTest, AConfirmedNameIsTidiedAndAnEmptyOneIsTheLanguagesDefault) {
    StartApp();
    Instance<LocalManager>().langType = DataMaster::LanguageType::German;
    struct {
        std::string typed;
        std::string name;
    } const cases[] = {
        {"", "Spieler"},
        {"   ", "Spieler"},
        {"\u3000 \u3000", "Spieler"},
        {"  Jo Kim ", "Jo Kim"},
        {"\u0001Jo\tKim\u007f\n", "JoKim"},
        {"abcdefghijklmnopq", "abcdefghijkl"},
        {"\uD55C\uAD6D\uC5B4\uC774\uB984\uC740\uAE38\uAC8C\uC4F8\uC218\uC788\uB2E4\uB294",
         "\uD55C\uAD6D\uC5B4\uC774\uB984\uC740\uAE38\uAC8C\uC4F8\uC218\uC788\uB2E4"},
        {"abcdefghijk    xyz", "abcdefghijk"},
    };
    for (const auto& c : cases) {
        // The field already keeps its own limit; the name is tidied again for what the field lets through.
        player().inputProfile->SetTextWithoutNotify(c.typed);
        player().ChangeUserId();
        EXPECT_EQ(player().userId, c.name) << c.typed;
        EXPECT_EQ(test::Stored(keys::UserID), c.name) << c.typed;
        EXPECT_EQ(player().textProfileMenu->text(), c.name) << c.typed;
        EXPECT_EQ(player().textProfileGame->text(), c.name) << c.typed;
        EXPECT_EQ(player().inputProfile->text(), c.name) << c.typed;
    }
}

// A stored name is read as a confirmed one is kept; one that is nothing but spaces counts as none: the
// labels show the default name, and the field stays empty for the player to type their own.
TEST_F(ProfileTest, AStoredNameIsReadTidiedAndNoneStartsTheNamePrompt) {
    struct {
        std::string stored;
        std::string name;
        bool prompts;
    } const cases[] = {
        {"Jo", "Jo", false},
        {"  ", "Player", true},
        {"Jo\nKim", "JoKim", false},
        {"abcdefghijklmnop", "abcdefghijkl", false},
    };
    for (const auto& c : cases) {
        keys::UserID.Write(c.stored);
        Prefs::Save();
        PlayerInfoManager& p = StartApp();
        EXPECT_EQ(p.userId, c.name) << c.stored;
        EXPECT_EQ(p.textProfileMenu->text(), c.name) << c.stored;
        EXPECT_EQ(p.inputProfile->text(), c.prompts ? "" : c.name) << c.stored;
        for (const Animator* prompt : {p.animatorProfileMenu, p.animatorProfileGame, p.animatorProfileName})
            EXPECT_EQ(prompt->enabled, c.prompts) << c.stored;
    }
}

TEST_F(ProfileTest, ConfirmingANameStopsThePromptAtRest) {
    PlayerInfoManager& p = StartApp();
    ASSERT_TRUE(p.animatorProfileMenu->IsPlaying());
    game.RunFor(0.3);
    EXPECT_NE(p.imageProfileMenu->element()->localScale.x, 1);
    p.inputProfile->SetTextWithoutNotify("Jo");
    p.ChangeUserId();
    for (const Animator* prompt : {p.animatorProfileMenu, p.animatorProfileGame, p.animatorProfileName}) {
        EXPECT_FALSE(prompt->IsPlaying());
        EXPECT_EQ(prompt->element()->localScale.x, 1);
    }
}

// The new-mark is stored only when it changes, and opening the popup clears it.
TEST_F(ProfileTest, TheNewMarkIsWrittenOnlyWhenItChanges) {
    PlayerInfoManager& p = StartApp();
    EXPECT_FALSE(p.objProfileNotiMenu->activeSelf());
    p.SetProfileNewMark(true);
    EXPECT_EQ(test::Stored(keys::ProfileNewMark), 1);
    Prefs::DeleteKey(keys::ProfileNewMark.name);
    p.SetProfileNewMark(true);  // already shown: nothing is written
    EXPECT_FALSE(Prefs::HasKey(keys::ProfileNewMark.name));
    EXPECT_TRUE(p.objProfileNotiGame->activeSelf());

    keys::ProfileNewMark.Write(1);
    Prefs::Save();
    PlayerInfoManager& again = StartApp();
    EXPECT_TRUE(again.objProfileNotiMenu->activeSelf());
    EXPECT_TRUE(again.objProfileNotiGame->activeSelf());
    again.ShowProfilePopup();
    EXPECT_FALSE(again.objProfileNotiMenu->activeSelf());
    EXPECT_EQ(test::Stored(keys::ProfileNewMark), 0);
}

TEST(ProfileUnlocksTest, TheFourthStageAndTheProfileGiftStagesUnlockAnImage) {
    for (int stage : {3, 59, 139, 499, 719})
        EXPECT_TRUE(rules::UnlocksProfile(stage)) << stage;
    for (int stage : {2, 4, 7, 58, 60, 79, 720})
        EXPECT_FALSE(rules::UnlocksProfile(stage)) << stage;
}

}  // namespace
}  // namespace qv
