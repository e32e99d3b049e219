/*
 * Exercises board tiles on a running main scene: which of them are covered, and what presses,
 * drags and taps do to them. Each test deals a small board and lets it settle, then calls a tile
 * directly or queues pointer events and runs frames so that the engine delivers them. A pick
 * clears the tile's isOn, adds it to the game master's history and makes the tiles beneath check
 * again whether something covers them. isEnable holds the result of that check.
 */
#include "core/tile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/tween.h"
#include "support/main_scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

using test::Cell;
using test::StageRecord;

class TileTest : public test::MainSceneTest {
  protected:
    // A layer-1 block under two layer-2 tiles: (2, 0) lies over (1, 0), (1, 1), (1, 9), (1, 10) and
    // (2, 1) over (1, 1), (1, 2), (1, 10), (1, 11).
    void DealBlock() {
        // The tile at (14, 40) lies away from the block and covers none of it, which gives the
        // tests a second place where a tile can be picked.
        Deal(3, StageRecord({{1, 0}, {1, 1}, {1, 2}, {1, 9}, {1, 10}, {1, 11}, {2, 0}, {2, 1}, {14, 40}}));
        SettleBoard();
    }
    Vec2 ScreenOf(Tile& t) { return t.objChecker->ScreenBounds().Center(); }
    void Feed(std::initializer_list<RawPointer> input) {
        for (const RawPointer& r : input) {
            // One event per frame lets the tile react to each step before the next arrives, so the
            // state between a press and its release can be checked.
            Engine::Get().events().Queue(r);
            game.Frames(1);
        }
    }
};

TEST_F(TileTest, PickingACoverUncoversOnlyWhatNothingElseCovers) {
    DealBlock();
    for (int p : {0, 1, 2, 9, 10, 11})
        EXPECT_FALSE(BoardTile(1, p).isEnable) << p;
    EXPECT_TRUE(BoardTile(1, 0).imageGrayCover->element()->activeSelf());
    EXPECT_TRUE(BoardTile(2, 0).isEnable);

    // Only (2, 0) lay over (1, 0) and (1, 9), so they are freed. (1, 1) and (1, 10) are shared
    // with (2, 1) and have to stay covered.
    Pick(BoardTile(2, 0), 0.1);
    EXPECT_TRUE(BoardTile(1, 0).isEnable);
    EXPECT_TRUE(BoardTile(1, 9).isEnable);
    EXPECT_FALSE(BoardTile(1, 0).imageGrayCover->element()->activeSelf());
    // Still under (2, 1).
    EXPECT_FALSE(BoardTile(1, 1).isEnable);
    EXPECT_FALSE(BoardTile(1, 10).isEnable);
}

TEST_F(TileTest, TheTopLayerIsNeverCoveredAndTheBottomChecksNothingBelow) {
    DealBlock();
    Tile& top = BoardTile(14, 40);
    top.isEnable = false;  // a stale state: CheckOverlap on layer 14 returns at once
    top.CheckOverlap();
    EXPECT_FALSE(top.isEnable);
    top.isEnable = true;

    Tile& bottom = BoardTile(1, 0);
    bottom.CheckChildBlocksOverlap();  // nothing lies under layer 1: no state changes anywhere
    EXPECT_FALSE(bottom.isEnable);
}

TEST_F(TileTest, TilesOfOneLayerNeverCoverEachOther) {
    // A whole layer, every tile touching its neighbours, and the special piles' layer-3 tiles with it.
    std::vector<Cell> layer;
    for (int p = 0; p < GameMaster::iArrayLayerLength; ++p)
        layer.push_back({3, p});
    // Each special pile has 14 tiles, so 2, 16 and 30 are the third tiles of the first three
    // piles, at the same height as layer 3.
    Deal(3, StageRecord(layer, {2, 16, 30}));
    SettleBoard();
    for (int p = 0; p < GameMaster::iArrayLayerLength; ++p)
        EXPECT_TRUE(BoardTile(3, p).isEnable) << p;
    for (int s : {2, 16, 30})
        EXPECT_TRUE(gm().arrayTilesLayerSpecial[s]->isEnable) << s;
}

TEST_F(TileTest, PressFeedbackPicksOnReleaseUnlessThePressLeft) {
    DealBlock();
    Tile& a = BoardTile(2, 0);
    const Vec2 at = ScreenOf(a);
    const Vec2 away{at.x, at.y + 300};

    // A press that leaves and comes back picks on release.
    Feed({test::Down(at.x, at.y)});
    EXPECT_TRUE(a.isPressed);
    // While pressed, the face hangs under the shared focus point at 1.15 times its size. It must
    // return to its own tile after the release, as checked further down.
    EXPECT_EQ(a.objBlockImages->parent(), gm().transFocusTilePoint);
    EXPECT_FLOAT_EQ(a.objBlockImages->localScale.x, 1.15f);
    Feed({test::Move(away.x, away.y)});
    EXPECT_TRUE(a.isCanceled);
    EXPECT_FALSE(a.isPressed);
    // Coming back onto the tile makes the press count again although isCanceled was set, so this
    // release picks.
    Feed({test::Move(at.x, at.y), test::Up(at.x, at.y)});
    EXPECT_FALSE(a.isOn);
    EXPECT_EQ(gm().arrayQueueTileTypes[0], a.tileTypeNumber);
    EXPECT_EQ(a.objBlockImages->parent(), a.element());

    // A press dragged off and released elsewhere picks nothing.
    Tile& b = BoardTile(2, 1);
    const Vec2 bt = ScreenOf(b);
    Feed({test::Down(bt.x, bt.y), test::Move(away.x, away.y), test::Up(away.x, away.y)});
    EXPECT_TRUE(b.isOn);
    EXPECT_FALSE(b.isPressed);
}

TEST_F(TileTest, APressDraggedOntoAnotherUncoveredTilePicksThatOne) {
    DealBlock();
    Tile& from = BoardTile(2, 0);
    Tile& to = BoardTile(14, 40);
    const Vec2 a = ScreenOf(from), b = ScreenOf(to);
    // The pointer goes through the midpoint before it reaches the second tile. The release decides
    // the pick, not the press, so the first tile stays on the board.
    Feed({test::Down(a.x, a.y), test::Move((a.x + b.x) / 2, (a.y + b.y) / 2), test::Move(b.x, b.y),
          test::Up(b.x, b.y)});
    EXPECT_TRUE(from.isOn);
    EXPECT_FALSE(to.isOn);
    EXPECT_EQ(gm().listTileHistory, std::vector<Tile*>{&to});
}

TEST_F(TileTest, TappingACoveredTileShakesItAndPicksNothing) {
    DealBlock();
    Tile& covered = BoardTile(1, 0);
    // Its upper left quarter, which (2, 0) leaves in sight.
    const Rect box = covered.objChecker->ScreenBounds();
    const Vec2 at{box.x + box.w / 4, box.y + box.h / 4};
    Feed({test::Down(at.x, at.y), test::Up(at.x, at.y)});
    float widest = 0;
    for (int frame = 0; frame < 10; ++frame) {
        // The largest offset over ten frames is kept because a shake swings through zero, and a
        // single sample could miss it.
        widest = std::max(widest, std::abs(covered.objBlockImages->rect.anchoredPosition.x));
        game.Frames(1);
    }
    EXPECT_GT(widest, 2) << "the face shakes";
    game.RunFor(0.3);
    // The face must end exactly at its origin, or repeated taps would shift it.
    EXPECT_EQ(covered.objBlockImages->rect.anchoredPosition, (Vec2{0, 0}));
    EXPECT_TRUE(covered.isOn);
    EXPECT_TRUE(gm().listTileHistory.empty());

    // The tile that can be picked is picked, and does not shake.
    Tile& open = BoardTile(2, 0);
    const Vec2 o = ScreenOf(open);
    Feed({test::Down(o.x, o.y), test::Up(o.x, o.y)});
    EXPECT_FALSE(open.isOn);
    EXPECT_FALSE(Tweens::IsTweening(open.objBlockImages));
}

TEST_F(TileTest, QueuePicturesAndCoveredTilesIgnoreClicks) {
    DealBlock();
    // Marking the queue picture as uncovered rules out cover as the reason for the refusal: the
    // click has to be ignored because the tile is not on the board.
    gm().arrayQueueTiles[0]->isEnable = true;
    gm().arrayQueueTiles[0]->OnClickedTile();
    // The direct call goes past the pointer handling, so the click handler itself must refuse a
    // covered tile.
    BoardTile(1, 0).OnClickedTile();
    EXPECT_TRUE(gm().listTileHistory.empty());
    EXPECT_TRUE(BoardTile(1, 0).isOn);
}

}  // namespace
}  // namespace qv
