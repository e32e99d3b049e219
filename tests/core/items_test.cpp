// The items in a round: take back, auto match, shuffle, the auto complete, and their guards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

using test::Cell;

// Drops the empty slots, marked -1, and keeps slot order, so {0, 0, 1, -1, -1, -1, -1} becomes {0,
// 0, 1}. A gap between filled slots would not show in the result.
std::vector<int> Filled(const std::array<int, 7>& queue) {
    std::vector<int> out;
    for (int t : queue)
        if (t != -1) out.push_back(t);
    return out;
}

// Tests set types by hand after the deal, so each expected queue and match follows from the list
// they pass and not from what the deal gave the tiles.
class ItemsTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    // Deals a row of tiles on layer 1 and gives them these types, in position order.
    void DealTypes(int stageNum, const std::vector<int>& types, int extraTiles = 0) {
        // The row has one tile for each listed type plus the extra ones; the loop below leaves the
        // extras with the type they were dealt.
        Deal(stageNum, test::RowStage(static_cast<int>(types.size()) + extraTiles, 8));
        SettleBoard();
        for (size_t p = 0; p < types.size(); ++p)
            BoardTile(1, static_cast<int>(p)).ChangeTileType(types[p]);
    }
};

// The queue groups equal types, so picking A, B, A gives A, A, B. The first take-back must return
// B, the rightmost type, although an A was picked last. The second has two As to choose from and
// must return the one from position 2, picked after the one from position 0.
TEST_F(ItemsTest, TakeBackReturnsTheRightmostTypeNewestFirst) {
    DealTypes(2, {0, 1, 0, 5, 6, 7});
    Pick(BoardTile(1, 0), 0.5);  // A
    Pick(BoardTile(1, 1), 0.5);  // B
    Pick(BoardTile(1, 2), 0.5);  // the later A
    ASSERT_EQ(Filled(gm().arrayQueueTileTypes), (std::vector<int>{0, 0, 1}));

    // Called directly and not through the item button, so no stock is involved in the order being
    // checked.
    gm().ReturnPrevTile();
    game.RunFor(1);
    EXPECT_EQ(Filled(gm().arrayQueueTileTypes), (std::vector<int>{0, 0}));
    EXPECT_TRUE(BoardTile(1, 1).isOn);
    gm().ReturnPrevTile();
    game.RunFor(1);
    EXPECT_EQ(Filled(gm().arrayQueueTileTypes), (std::vector<int>{0}));
    EXPECT_TRUE(BoardTile(1, 2).isOn);
    EXPECT_FALSE(BoardTile(1, 0).isOn);
}

TEST_F(ItemsTest, ItemOneTakesAUnitAndPausesInput) {
    DealTypes(2, {0, 1, 5});
    Pick(BoardTile(1, 0), 0.5);
    gm().OnClickedButton1();
    // Four left means the stock stood at five before the click; the other item tests rely on the
    // same starting count.
    EXPECT_EQ(player().item1Count, 4);
    EXPECT_TRUE(player().IsActiveWaitFrame());
    game.RunFor(0.9);
    EXPECT_FALSE(player().IsActiveWaitFrame());
    EXPECT_TRUE(BoardTile(1, 0).isOn);
}

TEST_F(ItemsTest, AnEmptyStockOpensTheChargePopupAndUsesNothing) {
    DealTypes(2, {0, 1, 5});
    Pick(BoardTile(1, 0), 0.5);
    // A tile was picked first because an empty history would be answered before the empty stock,
    // and the charge popup would not open.
    player().item1Count = 0;
    gm().OnClickedButton1();
    UIManager& ui = Instance<UIManager>();
    EXPECT_TRUE(ui.IsActivedChargePopup());
    EXPECT_TRUE(ui.objFrameChargeItem[0]->activeSelf());
    EXPECT_FALSE(ui.objFrameChargeItem[1]->activeSelf());
    EXPECT_FALSE(BoardTile(1, 0).isOn);
}

TEST_F(ItemsTest, TakeBackWithNothingToTakeBackShakesItsButtonAndUsesNothing) {
    UIManager& ui = Instance<UIManager>();
    Element& button = *ui.objItemButton[0];
    // With a stock and without one: the empty history answers first, not the charge popup.
    for (int stock : {3, 0}) {
        SCOPED_TRACE(stock);
        DealTypes(2, {0, 1, 5});
        player().item1Count = stock;
        // Read before the click, since the shake moves this same position and must end exactly on
        // it.
        const Vec2 rest = button.rect.anchoredPosition;
        button.Get<Button>()->Click();
        float widest = 0;
        // The offset swings, so a single sample could catch the button near its rest. The largest
        // sideways distance over 12 frames is kept instead, while the height must not change in
        // any of them.
        for (int frame = 0; frame < 12; ++frame) {
            game.Frames(1);
            widest = std::max(widest, std::abs(button.rect.anchoredPosition.x - rest.x));
            EXPECT_EQ(button.rect.anchoredPosition.y, rest.y);
        }
        EXPECT_GT(widest, 3) << "the button shakes";
        game.RunFor(0.3);
        EXPECT_EQ(button.rect.anchoredPosition, rest);
        EXPECT_EQ(player().item1Count, stock);
        EXPECT_FALSE(ui.IsActivedChargePopup());
        EXPECT_FALSE(player().IsActiveWaitFrame());
    }
}

TEST_F(ItemsTest, AutoMatchWithOneFreeSlotCompletesOnlyAPairInTheQueue) {
    // Queue A, B, C, D, E, F: no pair, so nothing is found and no unit is taken.
    DealTypes(2, {0, 1, 2, 3, 4, 5, 0, 0, 1, 1});
    // Each wait outlasts the 0.4 s flight, so a tile has landed before the next pick. The board
    // still holds two As and two Bs, but finishing either type would need two slots and only one
    // is free.
    for (int p = 0; p < 6; ++p)
        Pick(BoardTile(1, p), 0.45);
    EXPECT_FALSE(gm().IsEnableMatchAuto());
    gm().OnClickedButton2();
    EXPECT_EQ(player().item2Count, 5);
}

TEST_F(ItemsTest, AutoMatchWithOneFreeSlotTakesTheThirdOfAPair) {
    // Queue A, A, B, C, D, E; one A on the board completes it.
    DealTypes(2, {0, 0, 1, 2, 3, 4, 5, 0});
    for (int p = 0; p < 6; ++p)
        Pick(BoardTile(1, p), 0.45);
    ASSERT_EQ(gm().GetLeftQueueCount(), 1);
    gm().OnClickedButton2();
    EXPECT_EQ(player().item2Count, 4);
    // Leaves time for the third A to fly in and for the match to be removed; the three 0s then
    // vanish and 1, 2, 3, 4 close up.
    game.RunFor(1.5);
    EXPECT_FALSE(BoardTile(1, 7).isOn);
    EXPECT_EQ(Filled(gm().arrayQueueTileTypes), (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(ItemsTest, AutoMatchPrefersUncoveredTilesScanningFromTheTop) {
    // Type 3 has three uncovered tiles on layer 1; type 2 has three tiles, one of them covered.
    std::vector<Cell> cells = {{2, 20}, {1, 20}, {1, 0}, {1, 2}, {1, 4}, {1, 6}, {1, 8}};
    // The queue stays empty in this test, so a match needs all three of its tiles from the board.
    Deal(2, test::StageRecord(cells, {}, 4));
    SettleBoard();
    BoardTile(2, 20).ChangeTileType(2);
    BoardTile(1, 20).ChangeTileType(2);  // covered by the tile above
    BoardTile(1, 8).ChangeTileType(2);
    for (int p : {0, 2, 4})
        BoardTile(1, p).ChangeTileType(3);
    BoardTile(1, 6).ChangeTileType(1);
    ASSERT_FALSE(BoardTile(1, 20).isEnable);
    const std::vector<Tile*> found = gm().FindMatchAuto();
    // Checked before the loop, which would pass without testing anything on an empty result.
    ASSERT_EQ(found.size(), 3u);
    for (const Tile* tile : found)
        EXPECT_EQ(tile->GetTileTypeNum(), 3);
    // With the uncovered threes gone, the covered tile is taken.
    BoardTile(1, 0).ChangeTileType(1);
    // Type 3 now has two tiles and type 1 also has two, at positions 0 and 6, so type 2 is the
    // only one left with three. Its tile on layer 2 must come first, as the scan starts at the
    // top.
    const std::vector<Tile*> second = gm().FindMatchAuto();
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second[0], &BoardTile(2, 20));
}

TEST_F(ItemsTest, ShuffleIsRefusedWhenEveryTileSharesOneType) {
    DealTypes(2, {4, 4, 4, 4, 4, 4});
    EXPECT_FALSE(gm().IsEnableReplaceTileMap());
    gm().OnClickedButton3();
    // A refused shuffle leaves the stock at five; one tile of a second type is enough for the next
    // click to be accepted and charged.
    EXPECT_EQ(player().item3Count, 5);

    BoardTile(1, 0).ChangeTileType(1);
    EXPECT_TRUE(gm().IsEnableReplaceTileMap());
    gm().OnClickedButton3();
    EXPECT_EQ(player().item3Count, 4);
}

TEST_F(ItemsTest, AutoCompleteMakesThreeMatchesFromNineAndTwoFromSix) {
    for (const auto& [tiles, types] : {std::pair{9, 3}, {6, 2}}) {
        SCOPED_TRACE(tiles);
        std::vector<int> list;
        for (int i = 0; i < tiles; ++i)
            list.push_back(i / 3);
        // Dividing by three gives each type exactly three tiles, such as 0, 0, 0, 1, 1, 1 for six,
        // so the board can be cleared completely.
        DealTypes(3, list);
        gm().OnClickedAutoButton();
        EXPECT_TRUE(gm().isAutoPlay);
        game.RunFor(3);
        EXPECT_EQ(gm().leftCount, 0);
        EXPECT_FALSE(gm().isPlayable);  // cleared
        EXPECT_TRUE(gm().isAutoPlay);
        EXPECT_FALSE(player().IsActiveWaitFrame());
    }
}

TEST_F(ItemsTest, TheAutoButtonShowsLockedOnTheFirstStagesOnceNineAreLeft) {
    UIManager& ui = Instance<UIManager>();
    for (const auto& [stage, locked] : {std::pair{2, true}, {3, false}}) {
        SCOPED_TRACE(stage);
        DealTypes(stage, {0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 1, 2});
        Pick(BoardTile(1, 0), 0.5);
        Pick(BoardTile(1, 1), 0.5);
        // With two of the three 0s picked, neither form of the button may show yet.
        EXPECT_FALSE(ui.objAutoLock->activeSelf() || ui.objAutoButton->activeSelf());
        // Waits longer than the other picks because the count of nine is reached by the match, 12
        // - 3, and not by the landing alone.
        Pick(BoardTile(1, 2), 1.0);  // the match leaves nine
        ASSERT_EQ(gm().leftCount, 9);
        EXPECT_EQ(ui.objAutoLock->activeSelf(), locked);
        EXPECT_EQ(ui.objAutoButton->activeSelf(), !locked);
        ui.HideAllPopup();
    }
}

}  // namespace
}  // namespace qv
