// Tile skins, walls and the theme popup on the real main scene: the unlock covers, the wall routine with
// its sizes, the redraw of a round's tiles, the new-marks, stored choices out of range, the tabs and the
// selection marks.

#include <gtest/gtest.h>

#include <vector>

#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "progress/popup_skin.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "support/main_scene.h"
#include "support/stored.h"

namespace qv {
namespace {

// Checks how stored progress and stored choices decide the tile skin, the wall and the covers of
// the theme popup. Most tests write a key first, then open the popup, start the wall routine or
// reload the scene, and read the widgets back. The wall changes only after the routine's wait, so
// those tests run the game past fWallSkinDelay before they look. The size rule is a static
// function and is tested without a scene.
class ThemeTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    PopupSkin& popup() { return *player().popupSkin; }
    ResourceManager& art() { return Instance<ResourceManager>(); }
    // The wall routine started now, run past its wait.
    void RunWallRoutine() {
        player().ChangeSeletedWallSkin();
        game.RunFor(PlayerInfoManager::fWallSkinDelay + 0.05);
    }
};

// The last cleared stage, and whether the first skin cover and the last wall cover should still be
// showing at that point.
struct CoverCase {
    int last;
    bool skinCover0, wallCover6;
};

TEST_F(ThemeTest, CoversLieOverTheirSlotsUntilTheirChapterIsNext) {
    // The rows come in pairs around each limit: the first skin cover goes between 6 and 7, the
    // last wall cover between 418 and 419.
    for (const CoverCase c : {CoverCase{6, true, true}, CoverCase{7, false, true},
                              CoverCase{418, false, true}, CoverCase{419, false, false}}) {
        SCOPED_TRACE(c.last);
        // The stage is stored before the popup opens and the popup is closed after each row, so
        // every row sees the covers of a fresh opening.
        keys::LastStageNum.Write(c.last);
        player().ShowThemePopup();
        EXPECT_EQ(popup().objCoverSkins[0]->activeSelf(), c.skinCover0);
        EXPECT_EQ(popup().objCoverThemes[6]->activeSelf(), c.wallCover6);
        player().HideThemePopup();
    }
    EXPECT_EQ(popup().textCoverSkins[0]->text(), "Unlocks at Chapter 2");
    EXPECT_EQ(popup().textCoverSkins[2]->text(), "Unlocks at Chapter 10");
    EXPECT_EQ(popup().textCoverThemes[6]->text(), "Unlocks at Chapter 23");
}

TEST_F(ThemeTest, UnlockModeHidesEveryCover) {
    player().IsUnlockMode = true;
    player().ShowThemePopup();
    // The sizes are asserted first, because the loop below would pass on empty lists.
    ASSERT_EQ(popup().objCoverSkins.size(), 3u);
    ASSERT_EQ(popup().objCoverThemes.size(), 7u);
    for (const std::vector<Element*>* covers : {&popup().objCoverSkins, &popup().objCoverThemes})
        for (const Element* cover : *covers)
            EXPECT_FALSE(cover->activeSelf());
}

TEST_F(ThemeTest, TheWallFollowsProgressAFifthOfASecondAfterTheRoutineStarts) {
    struct Case {
        int last, wall;
    };
    // The expected walls follow (last + 1) / 2 in whole numbers, wrapped at 25. So 48 gives 24, 49
    // and 50 give 25 and wrap to 0, and 51 gives 26 and wraps to 1. The -1 row comes out as 0.
    for (const Case c : {Case{-1, 0}, Case{1, 1}, Case{48, 24}, Case{49, 0}, Case{50, 0}, Case{51, 1}}) {
        SCOPED_TRACE(c.last);
        keys::LastStageNum.Write(c.last);
        // No row expects -7, so finding it after one frame proves that the routine has not written
        // yet, even in rows whose wall equals the one before.
        player().selectedWall = -7;
        player().ChangeSeletedWallSkin();
        game.Frames(1);
        EXPECT_EQ(player().selectedWall, -7) << "not before its wait";
        game.RunFor(PlayerInfoManager::fWallSkinDelay);
        EXPECT_EQ(player().selectedWall, c.wall);
        EXPECT_EQ(player().imageWallSkinMenu->sprite.get(), art().spriteBGSkin[c.wall].get());
        EXPECT_EQ(player().imageWallSkinGame->sprite.get(), art().spriteBGSkin[c.wall].get());
    }
}

TEST_F(ThemeTest, AWallBeyondThePicturesFallsBackToTheFirst) {
    // Stage 25 gives (25 + 1) / 2 = 13. With ten pictures left this must become 0 and not 13
    // modulo 10, which would be 3.
    art().spriteBGSkin.resize(10);
    keys::LastStageNum.Write(25);  // wall 13 of 10
    RunWallRoutine();
    EXPECT_EQ(player().selectedWall, 0);
    EXPECT_EQ(player().imageWallSkinMenu->sprite.get(), art().spriteBGSkin[0].get());
}

TEST_F(ThemeTest, AChosenWallIsStoredAndThenReplacedByTheWallOfProgress) {
    keys::LastStageNum.Write(5);
    player().ShowThemePopup();
    popup().ShowScrollSkinWall();
    popup().SetSkinWall(7);
    // The choice is stored and marked at once, with no frame run in between. After the wait the
    // wall comes from progress again: stage 5 gives (5 + 1) / 2 = 3, not the stored 7.
    EXPECT_EQ(test::Stored(keys::SelectedWall), 7);
    EXPECT_EQ(popup().skinMarkWall->rect.anchoredPosition,
              popup().listSlotSkinWalls[7]->element()->rect.anchoredPosition);
    game.RunFor(PlayerInfoManager::fWallSkinDelay + 0.05);
    EXPECT_EQ(player().selectedWall, 3);
    EXPECT_EQ(player().imageWallSkinMenu->sprite.get(), art().spriteBGSkin[3].get());
}

// A first clear moves the wall on; the round shows it after Next, the menu after the way home.
TEST_F(ThemeTest, TheRoundFlowRefreshesTheWallAfterAClear) {
    for (const bool home : {false, true}) {
        SCOPED_TRACE(home ? "home" : "next");
        // Progress goes back to 0 in each pass, so that clearing stage 1 is a first clear both
        // times and moves the wall from 0 to 1.
        keys::LastStageNum.Write(0);
        RunWallRoutine();
        ASSERT_EQ(player().selectedWall, 0);
        Deal(1, test::RowStage(6, 2));
        SettleBoard();
        // Plays matches until the round ends. The assertion also ends the loop if no match can be
        // made, which would otherwise leave it running forever.
        while (gm().isPlayable) {
            ASSERT_TRUE(gm().CheckMatchAuto());
            game.RunFor(1.0);
        }
        game.RunFor(1.0);  // the clear stores the stage
        ASSERT_EQ(player().GetLastStage(), 1);
        if (home) {
            gm().ReturnMenu();
        } else {
            gm().NextGame();
        }
        game.RunFor(PlayerInfoManager::fWallSkinDelay + 0.1);
        EXPECT_EQ(player().selectedWall, 1);
        EXPECT_EQ(player().imageWallSkinGame->sprite.get(), art().spriteBGSkin[1].get());
        EXPECT_EQ(player().imageWallSkinMenu->sprite.get(), art().spriteBGSkin[1].get());
        // Both passes end on the menu, so the second one deals its round from the same place as
        // the first.
        gm().ReturnMenu();
        game.RunFor(1.0);
    }
}

TEST(WallSkinSizeTest, TallScreensFillByHeightOthersByWidthAndNoneIsLeftBare) {
    // The wall keeps a 3 : 4 shape, and the ratio is height over width. At 2.0 the height rules:
    // 2160 * 3 / 4 = 1620 wide. At 1.2 the width rules: 1080 * 4 / 3 = 1440 high.
    EXPECT_EQ(PlayerInfoManager::WallSkinSize(2.0f, {1080, 2160}), (Vec2{1620, 2160}));
    EXPECT_EQ(PlayerInfoManager::WallSkinSize(1.2f, {1080, 1296}), (Vec2{1080, 1440}));
    // Filled by the width, a 2 : 3 screen would keep 180 units bare under the wall.
    EXPECT_EQ(PlayerInfoManager::WallSkinSize(1.5f, {1080, 1620}), (Vec2{1215, 1620}));
    // A tall window made wide since.
    EXPECT_EQ(PlayerInfoManager::WallSkinSize(2.0f, {2160, 1080}), (Vec2{2160, 2880}));
}

TEST_F(ThemeTest, TheWallsFollowTheWindowWhenItIsResized) {
    // The routine runs once, before the resize, and is not started again by the test, so the new
    // size has to come from the window change itself.
    RunWallRoutine();
    game.Resize(1280, 720);
    game.Frames(2);
    const Vec2 canvas = player().transformCanvasMenu->size();
    // The size expected below is the fill by width, which holds for a canvas wider than it is
    // high.
    ASSERT_GT(canvas.x, canvas.y);
    EXPECT_EQ(player().imageWallSkinMenu->element()->rect.sizeDelta, (Vec2{canvas.x, canvas.x * 4 / 3}));
}

TEST_F(ThemeTest, TheRoutineSizesAllThreeWallsToTheMenuCanvas) {
    // The ratio is stored before the routine starts, and 2.0 selects the fill by height, hence a
    // width of three quarters of the canvas height.
    keys::DisplayRatio.Write(2.0f);
    RunWallRoutine();
    const Vec2 canvas = player().transformCanvasMenu->size();
    ASSERT_GT(canvas.y, 0);
    for (const Image* wall :
         {player().imageWallSkinMenu, player().imageWallSkinGame, player().imageWallSkinStage})
        EXPECT_EQ(wall->element()->rect.sizeDelta, (Vec2{canvas.y * 0.75f, canvas.y}));
}

TEST_F(ThemeTest, ChangingTheSkinDuringARoundRedrawsTheBoard) {
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    Tile& tile = BoardTile(1, 0);
    // No frame runs after this call, so both the stored number and the tile's picture must change
    // within it.
    player().ChangeSelectedTile(3);
    EXPECT_EQ(test::Stored(keys::SelectedTile), 3);
    ASSERT_FALSE(art().spriteTiles3.empty());
    EXPECT_EQ(tile.imageBlock->sprite.get(),
              art().spriteTiles3[static_cast<size_t>(tile.tileTypeNumber)].get());

    // Only the skin in use is loaded: the base set is read again for skin 7.
    art().SelectedSkinNum = 7;
    const std::shared_ptr<Sprite> base = art().GetSpriteTiles(0);
    // Asserted after GetSpriteTiles, since it is that call which has to fill the set again.
    ASSERT_FALSE(art().spriteTiles.empty());
    EXPECT_EQ(base.get(), art().spriteTiles[0].get());
}

TEST_F(ThemeTest, ASkinStoredOutOfRangeDrawsTheBaseSet) {
    keys::SelectedTile.Write(9);
    // The scene is loaded again so that it starts from the stored 9. The number itself is kept as
    // it is; the fallback to the base set happens when a face is asked for.
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
    EXPECT_EQ(art().SelectedSkinNum, 9);
    const std::shared_ptr<Sprite> face = art().GetSpriteTiles(5);
    ASSERT_FALSE(art().spriteTiles.empty());
    EXPECT_EQ(face.get(), art().spriteTiles[5].get());
}

TEST_F(ThemeTest, TheNewMarksWriteOnlyWhenTheyChange) {
    player().SetThemeNewMarks(true);
    EXPECT_TRUE(player().objThemeNewMarks.front()->activeSelf());
    EXPECT_EQ(test::Stored(keys::ThemeNewMark), 1);
    // With the key removed, a repeated write would bring it back, which is how the silent second
    // call is told from one that stores 1 again.
    Prefs::DeleteKey(keys::ThemeNewMark.name);
    player().SetThemeNewMarks(true);
    EXPECT_FALSE(Prefs::HasKey(keys::ThemeNewMark.name)) << "the second call writes nothing";

    // Opening the popup counts as having seen the news: the mark goes off and 0 is stored.
    player().ShowThemePopup();
    EXPECT_FALSE(player().objThemeNewMarks.front()->activeSelf());
    EXPECT_EQ(test::Stored(keys::ThemeNewMark), 0);
}

TEST_F(ThemeTest, AStoredNewMarkShowsAtStart) {
    keys::ThemeNewMark.Write(1);
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
    EXPECT_TRUE(player().objThemeNewMarks.front()->activeSelf());
}

TEST_F(ThemeTest, TheToggleOfTheShownListComesOnOneFrameLater) {
    // The list is chosen while the popup is still closed, so opening it must keep that choice and
    // light the matching tab.
    popup().ShowScrollSkinWall();
    player().ShowThemePopup();
    EXPECT_FALSE(popup().toggleButtons[PopupSkin::iToggleWall]->isOn());
    game.Frames(1);
    EXPECT_TRUE(popup().toggleButtons[PopupSkin::iToggleWall]->isOn());
    EXPECT_FALSE(popup().toggleButtons[PopupSkin::iToggleSkin]->isOn());
    EXPECT_TRUE(popup().scrollSkinWall->element()->activeSelf());
}

TEST_F(ThemeTest, TheTabsShowOneViewEachAndStayOnWhenTappedAgain) {
    player().ShowThemePopup();
    // The tab of the shown list lights up one frame after opening. Waiting past that keeps it from
    // switching on after the tap below.
    game.Frames(2);
    Toggle& pattern = *popup().toggleButtons[PopupSkin::iTogglePattern];
    pattern.SetIsOn(true);
    EXPECT_FALSE(popup().scrollSkinTile->element()->activeSelf());
    EXPECT_FALSE(popup().scrollSkinWall->element()->activeSelf());
    EXPECT_TRUE(popup().objPatternView->activeSelf());
    EXPECT_FALSE(popup().toggleButtons[PopupSkin::iToggleSkin]->isOn());
    // Tapping a lit tab asks it to go off; it must stay on with its view still showing, or no tab
    // would be lit.
    pattern.SetIsOn(false);
    EXPECT_TRUE(pattern.isOn());
    EXPECT_TRUE(popup().objPatternView->activeSelf());
}

TEST_F(ThemeTest, TheSkinMarkStaysPutForASkinWithoutASlot) {
    player().ShowThemePopup();
    popup().SetSkinTile(2);
    const Vec2 atSlot2 = popup().listSlotSkinTiles[2]->element()->rect.anchoredPosition;
    EXPECT_EQ(popup().skinMarkTile->rect.anchoredPosition, atSlot2);
    for (const int none : {5, -1}) {
        // The number is set directly and not through SetSkinTile, so only SetSkinMark could move
        // the mark. One value lies past the slots and one below them.
        player().selectedTile = none;
        popup().SetSkinMark();
        EXPECT_EQ(popup().skinMarkTile->rect.anchoredPosition, atSlot2) << none;
    }
}

}  // namespace
}  // namespace qv
