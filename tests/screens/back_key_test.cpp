// The back key's two orders: during a round and on the menu. Each row opens its popup and every popup after
// it in the order; the key must close exactly that one and leave the rest as they were.

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "support/headless_game.h"
#include "support/main_scene.h"

namespace qv {
namespace {

// Opens popups in stacks and presses the back key to see which one gives way. Each table lists
// popups in closing order, with a way to open each and a way to ask whether it is open. A
// parameterized test takes a row number, opens that row and all later ones, presses the key once
// and expects only that row to have closed. Separate tests cover the key with nothing open, the
// gallery's closing effect, the loading phase and a very short press.
struct PopupRow {
    const char* name;
    std::function<void()> open;
    std::function<bool()> isOpen;
};

UIManager& ui() {
    return Instance<UIManager>();
}
PlayerInfoManager& player() {
    return Instance<PlayerInfoManager>();
}
MenuManager& menu() {
    return Instance<MenuManager>();
}

// The round's order, first to close first.
std::vector<PopupRow> RoundRows() {
    // The lambdas look up their objects only when called. That matters because the suite below
    // builds this table to count its rows, before any test has loaded a scene.
    return {
        {"RewardResult", [] { player().objPopupRewardResult->Show(); },
         [] { return player().IsActiveRewardResultPopup(); }},
        {"HudReward", [] { ui().ShowRewardPopup(); }, [] { return ui().IsActivedRewardPopup(); }},
        {"Profile", [] { player().ShowProfilePopup(); }, [] { return player().IsActiveProfilePopup(); }},
        {"Theme", [] { player().ShowThemePopup(); }, [] { return player().IsActiveThemePopup(); }},
        {"Tip", [] { player().ShowTipPopup(); }, [] { return player().IsActiveTipPopup(); }},
        {"MenuReward", [] { player().ShowRewardPopup(); }, [] { return player().IsActiveRewardPopup(); }},
        {"Gallery", [] { player().ShowGalleryPopup(false); }, [] { return player().IsActiveGalleryPopup(); }},
        {"Review", [] { ui().ShowReviewPopup(); }, [] { return ui().IsActivedReviewPopup(); }},
        {"Charge", [] { ui().ShowChargePopup(1); }, [] { return ui().IsActivedChargePopup(); }},
        {"End", [] { ui().ShowFailedPopup(); }, [] { return ui().IsActivedEndPopup(); }},
        {"Option", [] { ui().ShowOptionPopup(); }, [] { return ui().IsActivedOptionPopup(); }},
    };
}

// The menu's order has the daily and quit popups, which the round's lacks, and leaves out those
// that belong to a round, such as Charge and End.
std::vector<PopupRow> MenuRows() {
    return {
        {"RewardResult", [] { player().objPopupRewardResult->Show(); },
         [] { return player().IsActiveRewardResultPopup(); }},
        {"Profile", [] { player().ShowProfilePopup(); }, [] { return player().IsActiveProfilePopup(); }},
        {"Theme", [] { player().ShowThemePopup(); }, [] { return player().IsActiveThemePopup(); }},
        {"Tip", [] { player().ShowTipPopup(); }, [] { return player().IsActiveTipPopup(); }},
        {"MenuReward", [] { player().ShowRewardPopup(); }, [] { return player().IsActiveRewardPopup(); }},
        {"Daily", [] { player().ShowDailyPopup(); }, [] { return player().IsActiveDailyPopup(); }},
        {"Gallery", [] { player().ShowGalleryPopup(false); }, [] { return player().IsActiveGalleryPopup(); }},
        {"Quit", [] { menu().ShowQuitPopup(); }, [] { return menu().IsActiveQuitPopup(); }},
        {"Option", [] { menu().ShowOptionPopup(); }, [] { return menu().IsActiveOptionPopup(); }},
    };
}

// Opens rows first.. to the end, the last first: opening one popup may close an earlier-listed one (the
// option popup closes the menu's reward offer), never a later one.
void OpenFrom(const std::vector<PopupRow>& rows, size_t first) {
    // The index is unsigned, so it is compared before it is lowered and the loop can end at row 0
    // without wrapping. With three rows and first = 1 it opens row 2, then row 1.
    for (size_t i = rows.size(); i-- > first;)
        rows[i].open();
    // Checked in a second pass, once everything is open, so that a popup closed by the opening of
    // another is noticed here and not blamed on the key.
    for (size_t i = first; i < rows.size(); ++i)
        ASSERT_TRUE(rows[i].isOpen()) << rows[i].name;
}

// Rows before the closed one were never opened, so they must be shut too. With closed = 3 in a
// table of 11, rows 0 to 3 are shut and rows 4 to 10 are still open.
void ExpectOnlyClosed(const std::vector<PopupRow>& rows, size_t closed) {
    for (size_t i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i].isOpen(), i > closed) << rows[i].name;
}

using BackKeyTest = test::MainSceneTest;

// The parameter is a row number and not a row, and the test builds the table for itself from it.
class RoundBackKeyTest : public test::MainSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(RoundBackKeyTest, ClosesTheFirstOpenPopupOnly) {
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    const std::vector<PopupRow> rows = RoundRows();
    const size_t row = GetParam();
    OpenFrom(rows, row);
    PressBack();
    // This row leaves the round altogether, so the rule that later popups stay open does not apply
    // and the test ends early.
    if (std::string_view(rows[row].name) == "End") {
        // The key on the end popup is the way home.
        EXPECT_FALSE(player().IsGameMode);
        EXPECT_TRUE(player().objMenuCanvas->activeSelf());
        EXPECT_FALSE(ui().IsActivedEndPopup());
        return;
    }
    ExpectOnlyClosed(rows, row);
    EXPECT_TRUE(player().IsGameMode);
}

// The range excludes its end, so the 11 rows give the numbers 0 to 10, and a new row is picked up
// without a change here. The row's name becomes part of the test's name, so it may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, RoundBackKeyTest, ::testing::Range<size_t>(0, RoundRows().size()),
                         [](const auto& row) { return std::string(RoundRows()[row.param].name); });

// Opened by a chapter's completion, the gallery closes with its closing effect; opened from a button, it
// just closes.
TEST_F(BackKeyTest, TheBackKeyInARoundClosesAGalleryOfAClearWithItsClosingEffect) {
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    // The ordinary gallery goes first, so the clear mode set in the second pass cannot reach it.
    for (const bool isClearMode : {false, true}) {
        SCOPED_TRACE(isClearMode ? "clear mode" : "ordinary mode");
        player().ShowGalleryPopup(false);
        if (isClearMode) player().SetGalleryClearCloseButton();
        PressBack();
        EXPECT_FALSE(player().IsActiveGalleryPopup());
        EXPECT_EQ(player().objGalleryClosePhoto->activeSelf(), isClearMode);
        // The press that closed the gallery must not also pause the round.
        EXPECT_FALSE(ui().IsActivedOptionPopup());
        game.RunFor(2.5);
    }
}

TEST_F(BackKeyTest, TheBackKeyInARoundWithNothingOpenPauses) {
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    PressBack();
    EXPECT_TRUE(ui().IsActivedOptionPopup());
}

class MenuBackKeyTest : public test::MainSceneTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(MenuBackKeyTest, ClosesTheFirstOpenPopupOnly) {
    const std::vector<PopupRow> rows = MenuRows();
    const size_t row = GetParam();
    OpenFrom(rows, row);
    PressBack();
    // No row needs an exception here, as none of the menu's popups leads to another screen when
    // closed by the key.
    ExpectOnlyClosed(rows, row);
    EXPECT_FALSE(player().IsGameMode);
}

INSTANTIATE_TEST_SUITE_P(Rows, MenuBackKeyTest, ::testing::Range<size_t>(0, MenuRows().size()),
                         [](const auto& row) { return std::string(MenuRows()[row.param].name); });

TEST_F(BackKeyTest, TheBackKeyOnTheMenuWithNothingOpenAsksToQuit) {
    PressBack();
    EXPECT_TRUE(menu().IsActiveQuitPopup());
}

// Uses a bare headless game and not the main scene fixture, because the scene must still be
// loading when the key is pressed.
TEST(BackKeyDuringLoadingTest, DoesNothing) {
    test::HeadlessGame game;
    SceneManager::Get().LoadScene("MainScene");
    game.RunFor(1.0);
    ASSERT_TRUE(menu().IsLoading());
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    Engine::Get().events().SetBackKeyHeld(false);
    // Waits until loading is over before looking, so a press that was only put off until then
    // would show up as a quit popup.
    ASSERT_TRUE(headless::RunUntil([] { return !menu().IsLoading(); }, 10));
    EXPECT_FALSE(menu().IsActiveQuitPopup());
}

TEST_F(BackKeyTest, APressAndReleaseWithinOneFrameCounts) {
    // What a key tap sent by another program, or a phone's back gesture, looks like.
    Engine::Get().events().SetBackKeyHeld(true);
    // Released before any frame has run, so the game cannot find the key held when it looks; the
    // press itself has to be remembered until the next frame.
    Engine::Get().events().SetBackKeyHeld(false);
    game.Frames(1);
    EXPECT_TRUE(menu().IsActiveQuitPopup());
    // A second is long enough for a wrongly repeated press to act again and change what is open.
    game.RunFor(1.0);
    EXPECT_TRUE(menu().IsActiveQuitPopup()) << "one press, one action";
}

}  // namespace
}  // namespace qv
