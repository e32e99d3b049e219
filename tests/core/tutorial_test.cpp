// The lessons of the first stages on the real main scene, played through the overlay as a player taps it:
// the first stage's two triples, the free item of stages 2, 3, 4 and 6, the failed-round lesson, and
// boards too small for the lesson.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

using test::Cell;
using test::StageRecord;

class TutorialTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    UIManager& ui() { return Instance<UIManager>(); }
    bool IsLessonShown() { return ui().objPopupTutorial->IsActive(); }

    // A press and a release at the element's middle, as a finger gives them.
    void Tap(const Element& e, double after = 0.1) {
        const Vec2 at = e.ScreenBounds().Center();
        Engine::Get().events().Queue(test::Down(at.x, at.y));
        Engine::Get().events().Queue(test::Up(at.x, at.y));
        game.Frames(1);
        game.RunFor(after);
    }
    // The uncovered tiles of the highest layer that has any, in falling position order.
    std::vector<Tile*> TopOpenTiles() {
        for (int layer = GameMaster::iLayerCount; layer >= 1; --layer) {
            std::vector<Tile*> open;
            for (int p = GameMaster::iArrayLayerLength - 1; p >= 0; --p)
                if (BoardTile(layer, p).isOn && BoardTile(layer, p).isEnable)
                    open.push_back(&BoardTile(layer, p));
            if (!open.empty()) return open;
        }
        return {};
    }
    // Taps the tile copy whenever the lesson shows it, until the lesson closes or `taps` are used up; the
    // board tiles the copy stood for, in order.
    std::vector<Tile*> TapThroughLesson(int taps = 12) {
        std::vector<Tile*> focused;
        headless::RunUntil([&] { return IsLessonShown(); }, 3);
        for (int n = 0; n < taps && IsLessonShown(); ++n) {
            headless::RunUntil([&] { return ui().objTutorialTile->activeSelf() || !IsLessonShown(); }, 5);
            if (!IsLessonShown()) break;
            Tile* tile = gm().tutorialTile;
            const Vec2 at = tile->element()->ScreenPosition();
            EXPECT_EQ(ui().objTutorialTile->ScreenPosition(), at);
            // The hand has moved on from the last tile to this one.
            EXPECT_NEAR(ui().objTutorialHand->ScreenPosition().x, at.x, 0.5);
            EXPECT_NEAR(ui().objTutorialHand->ScreenPosition().y, at.y, 0.5);
            focused.push_back(tile);
            Tap(*ui().imageTutorialTile->element(), 0.5);
            EXPECT_FALSE(tile->isOn) << "the copy's tap picks the tile it stands for";
        }
        return focused;
    }
    // A row of twelve tiles, three of each kind side by side, the board at rest.
    void DealFourTriplesInARow(int stageNum) {
        Deal(stageNum, test::RowStage(12, 4));
        SettleBoard();
        for (int p = 0; p < 12; ++p)
            BoardTile(1, p).ChangeTileType(p / 3);
    }
    Element& TutorialButton(int n) {
        return *ui().objTutorialButton[n - 1]->Find("objTutorialItemButton" + std::to_string(n));
    }
};

TEST_F(TutorialTest, TheFirstStageLeadsThroughTwoTriplesItArranged) {
    const std::string firstStage = Instance<StageMapManager>().GetStageDBText(0);
    // Each deal shuffles the stage's fixed list anew.
    for (int deal = 0; deal < 5; ++deal) {
        SCOPED_TRACE(deal);
        Deal(0, firstStage);
        game.RunFor(1.0);  // the arrangement is made at 0.8 s
        const std::vector<Tile*> u = TopOpenTiles();
        ASSERT_GE(u.size(), 7u);
        game.RunFor(0.3);
        ASSERT_TRUE(IsLessonShown());

        const std::vector<Tile*> focused = TapThroughLesson();
        EXPECT_EQ(focused, (std::vector<Tile*>{u[0], u[1], u[2], u[4], u[5], u[6]}));
        for (int i : {1, 2, 5, 6})
            EXPECT_EQ(u[i]->tileTypeNumber, u[i < 4 ? 0 : 4]->tileTypeNumber) << "u" << i;
        EXPECT_FALSE(IsLessonShown());
        EXPECT_EQ(gm().tutorialStep, GameMaster::iTutorialOver);
        game.RunFor(1.0);
        EXPECT_EQ(gm().arrayQueueTileTypes[0], -1) << "both triples matched away";
        EXPECT_TRUE(gm().isPlayable);
    }
}

TEST_F(TutorialTest, ATopLayerOfFourOpenTilesArrangesOneTriple) {
    // Four tiles on layer 2, each over four of layer 1, and one uncovered tile of layer 1 beside them.
    std::vector<Cell> cells = {{2, 0}, {2, 2}, {2, 4}, {2, 6}, {1, 8}};
    for (int p : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 15, 16})
        cells.push_back({1, p});
    Deal(0, StageRecord(cells, {}, 7));
    game.RunFor(1.0);
    const std::vector<Tile*> u = TopOpenTiles();
    ASSERT_EQ(u.size(), 4u);
    EXPECT_EQ(u[1]->tileTypeNumber, u[0]->tileTypeNumber);
    EXPECT_EQ(u[2]->tileTypeNumber, u[0]->tileTypeNumber);

    const std::vector<Tile*> focused = TapThroughLesson();
    ASSERT_GE(focused.size(), 3u);
    EXPECT_EQ(std::vector<Tile*>(focused.begin(), focused.begin() + 3),
              (std::vector<Tile*>{u[0], u[1], u[2]}));
    EXPECT_FALSE(IsLessonShown());
}

TEST_F(TutorialTest, ABoardTooSmallForTheLessonStillPlaysAndTheOverlayCloses) {
    struct Case {
        const char* name;
        std::vector<Cell> cells;
    };
    const std::vector<Case> cases = {
        {"no tile at all", {}},
        {"three tiles", {{1, 0}, {1, 1}, {1, 2}}},
        // One tile uncovered at a time: the second triple's steps pass over the only one there is.
        {"a tower", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Deal(0, StageRecord(c.cells, {}, 2));
        game.RunFor(2.0);
        TapThroughLesson();
        EXPECT_FALSE(IsLessonShown());
        // What is left plays by hand, to the last tile.
        for (std::vector<Tile*> open = TopOpenTiles(); !open.empty(); open = TopOpenTiles())
            Pick(*open[0], 0.5);
        int onBoard = 0;
        gm().ForEachBoardTile([&](const Tile& tile) { onBoard += tile.isOn; });
        EXPECT_EQ(onBoard, 0);
        ui().HideAllPopup();
    }
}

TEST_F(TutorialTest, ATapBesideWhatTheLessonShowsDoesNothing) {
    Deal(0, Instance<StageMapManager>().GetStageDBText(0));
    game.RunFor(2.5);
    ASSERT_TRUE(ui().objTutorialTile->activeSelf());
    Tile* other = TopOpenTiles().back();
    ASSERT_NE(other, gm().tutorialTile);
    Tap(*other->element());
    Tap(*gm().element()->Find("objHudTop/objOptionButton"));
    EXPECT_TRUE(other->isOn);
    EXPECT_FALSE(ui().IsActivedOptionPopup());
    EXPECT_EQ(gm().arrayQueueTileTypes[0], -1);
    EXPECT_EQ(gm().tutorialStep, GameMaster::iTutorialFirstTriple);
    EXPECT_TRUE(ui().objTutorialTile->activeSelf());
}

TEST_F(TutorialTest, TheBackKeyOverALessonPausesAndResumeReturnsToIt) {
    Deal(4, test::RowStage(12, 4));
    game.RunFor(2.5);
    ASSERT_TRUE(IsLessonShown());
    PressBack();
    EXPECT_TRUE(ui().IsActivedOptionPopup());
    PressBack();
    EXPECT_FALSE(ui().IsActivedOptionPopup());
    EXPECT_TRUE(IsLessonShown());
    EXPECT_TRUE(ui().objTutorialButton[1]->activeSelf());
}

TEST_F(TutorialTest, Stage2OffersTheTakeBackAfterTheFirstPick) {
    Deal(2, test::RowStage(12, 4));
    SettleBoard();
    game.RunFor(1.0);
    EXPECT_FALSE(IsLessonShown()) << "nothing before the first pick";

    const int item1 = player().item1Count;
    Tile& picked = BoardTile(1, 5);
    Pick(picked, 0.3);
    ASSERT_TRUE(IsLessonShown());
    ASSERT_TRUE(ui().objTutorialButton[0]->activeSelf());
    EXPECT_FALSE(ui().objTutorialButton[1]->activeSelf());
    Tap(TutorialButton(1), 1.0);
    EXPECT_TRUE(picked.isOn) << "taken back";
    EXPECT_EQ(gm().arrayQueueTileTypes[0], -1);
    EXPECT_EQ(player().item1Count, item1);
    EXPECT_FALSE(IsLessonShown());
    EXPECT_EQ(gm().tutorialStep, GameMaster::iTutorialItemTaken);

    // Taken once: the next pick goes on by itself.
    Pick(picked, 0.5);
    EXPECT_FALSE(IsLessonShown());
}

TEST_F(TutorialTest, Stage3OffersTheAutoCompleteOnceItIsThere) {
    DealFourTriplesInARow(3);
    for (int p = 0; p < 2; ++p)
        Pick(BoardTile(1, p), 0.5);
    EXPECT_FALSE(IsLessonShown()) << "ten tiles left: no auto complete yet";
    Pick(BoardTile(1, 2), 1.0);
    ASSERT_TRUE(IsLessonShown());
    ASSERT_TRUE(ui().objTutorialButton[3]->activeSelf());
    Tap(TutorialButton(4), 3.0);
    EXPECT_EQ(gm().leftCount, 0) << "the auto complete played the board out";
    EXPECT_FALSE(IsLessonShown());
    EXPECT_EQ(gm().tutorialStep, GameMaster::iTutorialItemTaken);
}

TEST_F(TutorialTest, Stage3WaitsForTheMatchBeingRemovedBeforeItOffersTheAutoComplete) {
    DealFourTriplesInARow(3);
    // Nine are left once the first three are taken from the queue; a pick comes before the removal ends.
    for (int p = 0; p < 3; ++p)
        Pick(BoardTile(1, p));
    ASSERT_TRUE(headless::RunUntil([&] { return gm().leftCount == 9; }, 2));
    ASSERT_TRUE(gm().isDelayMatchBreak);
    Pick(BoardTile(1, 3));
    EXPECT_FALSE(IsLessonShown());
    game.RunFor(1.0);
    ASSERT_TRUE(IsLessonShown());
    Tap(TutorialButton(4), 3.0);
    EXPECT_EQ(gm().leftCount, 0) << "the auto complete was taken, not refused";
}

TEST_F(TutorialTest, AButtonNumberOutsideOneToFourShowsNothing) {
    Deal(4, test::RowStage(12, 4));
    game.RunFor(1.0);
    ui().ShowTutorialPopup();
    for (int index : {0, 5, -1})
        ui().ShowTutorialButton(index);
    for (Element* button : ui().objTutorialButton)
        EXPECT_FALSE(button->activeSelf());
    EXPECT_FALSE(ui().objTutorialHand->activeSelf());
}

TEST_F(TutorialTest, Stages4And6OfferTheirItemOnceForFree) {
    struct Case {
        int stage, item;
    };
    for (const Case c : {Case{4, 2}, Case{6, 3}}) {
        SCOPED_TRACE(c.stage);
        Deal(c.stage, test::RowStage(12, 4));
        game.RunFor(2.5);
        ASSERT_TRUE(IsLessonShown());
        for (int n = 1; n <= 4; ++n)
            EXPECT_EQ(ui().objTutorialButton[n - 1]->activeSelf(), n == c.item) << n;
        const int count = player().ItemCount(c.item);
        Tap(TutorialButton(c.item), 0.1);
        EXPECT_FALSE(IsLessonShown());
        EXPECT_EQ(player().ItemCount(c.item), count);
        if (c.item == 2) {
            game.RunFor(1.5);
            EXPECT_EQ(gm().leftCount, 9) << "three matched for free";
        } else {
            EXPECT_TRUE(gm().IsBoardParked()) << "the shuffled board slides in again";
        }
        SettleBoard();
        EXPECT_TRUE(gm().isPlayable);
    }
}

TEST_F(TutorialTest, ARetryShowsNoLesson) {
    for (const bool isRetry : {false, true}) {
        SCOPED_TRACE(isRetry);
        Deal(4, test::RowStage(12, 4));
        game.RunFor(2.5);
        ASSERT_TRUE(IsLessonShown());
        if (isRetry) {
            gm().RetryGame();
        } else {
            gm().ReturnMenu();
            Deal(4, test::RowStage(12, 4));
        }
        game.RunFor(3.0);
        EXPECT_EQ(IsLessonShown(), !isRetry);
    }
}

TEST_F(TutorialTest, TheFirstLossFromStage4GivesAFreeContinueThenAFreeAutoMatchOnce) {
    Deal(4, test::RowStage(12, 7));
    game.RunFor(2.5);
    Tap(TutorialButton(2), 1.5);  // the stage's own lesson first, as a player must
    ASSERT_FALSE(IsLessonShown());
    // Nine left: seven of seven kinds fill the queue; the last two match the first pick.
    std::vector<Tile*> left;
    for (int p = 0; p < 12; ++p)
        if (BoardTile(1, p).isOn) left.push_back(&BoardTile(1, p));
    ASSERT_EQ(left.size(), 9u);
    const int types[] = {0, 1, 2, 3, 4, 5, 6, 0, 0};
    for (size_t i = 0; i < left.size(); ++i)
        left[i]->ChangeTileType(types[i]);
    for (int i = 0; i < 7; ++i)
        Pick(*left[i], 0.05);
    game.RunFor(1.0);
    ASSERT_TRUE(ui().objFailedTutoPopup->IsActive());

    const int item2 = player().item2Count, item4 = player().item4Count;
    Tap(*ui().objFailedTutoPopup->element()->Find("imageFailedTutoPanel/objButtonFailedTuto"), 1.0);
    EXPECT_TRUE(gm().isPlayable);
    EXPECT_FALSE(ui().IsActivedEndPopup());
    EXPECT_EQ(player().item4Count, item4);
    ASSERT_TRUE(ui().objItemTutoPopup->IsActive());
    Tap(*ui().objItemTutoPopup->element()->Find("imageItemTutoPanel/objButtonItemTuto"), 1.0);
    EXPECT_FALSE(left[7]->isOn);
    EXPECT_FALSE(left[8]->isOn);
    EXPECT_EQ(player().item2Count, item2);

    LoseRound(4);
    EXPECT_TRUE(ui().objPopupFailed->IsActive());
    EXPECT_FALSE(ui().objFailedTutoPopup->IsActive()) << "never again";
}

}  // namespace
}  // namespace qv
