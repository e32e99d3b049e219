// The queue and matching on the real main scene: insertion order, the removal of threes, and the ends of a
// round.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/prefs.h"
#include "progress/stored_keys.h"
#include "support/main_scene.h"

namespace qv::test {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

constexpr int A = 0, B = 1, C = 2, D = 3, E = 4, F = 5, G = 6;
constexpr int kNo = -1;
// Long enough for every flight to land and a removal to end.
constexpr double kSettle = 1.0;

class QueueTest : public MainSceneTest {
  protected:
    // Deals one layer of tiles on positions 0.. with these types and waits until the board takes picks.
    // Nothing lies on anything, so every tile can be picked.
    void DealTypes(const std::vector<int>& types, int stageNum = 1) {
        std::vector<Cell> cells;
        for (int p = 0; p < static_cast<int>(types.size()); ++p)
            cells.push_back({1, p});
        Deal(stageNum, StageRecord(cells));
        SettleBoard();
        for (int p = 0; p < static_cast<int>(types.size()); ++p)
            BoardTile(1, p).ChangeTileType(types[p]);
    }
    // Picks tiles first..last-1 of the row, one after the other.
    void PickRange(int first, int last, double secondsEach = 0) {
        for (int p = first; p < last; ++p)
            Pick(BoardTile(1, p), secondsEach);
    }
    std::vector<int> Queue() { return {gm().arrayQueueTileTypes.begin(), gm().arrayQueueTileTypes.end()}; }
};

struct InsertionCase {
    std::vector<int> picks;
    std::vector<int> queue;
};

class QueueInsertionTest : public QueueTest, public ::testing::WithParamInterface<InsertionCase> {};

TEST_P(QueueInsertionTest, NewTileStandsRightAfterTheLastOfItsType) {
    const InsertionCase& c = GetParam();
    // Two spare tiles keep the board from clearing.
    std::vector<int> types = c.picks;
    types.insert(types.end(), {G, G});
    DealTypes(types);

    PickRange(0, static_cast<int>(c.picks.size()));

    EXPECT_THAT(Queue(), ElementsAreArray(c.queue));
    EXPECT_THAT(CheckQueueInvariant(gm()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Picks, QueueInsertionTest,
                         ::testing::Values(InsertionCase{{A, B, A, C, B}, {A, A, B, B, C, kNo, kNo}},
                                           InsertionCase{{A, B, A}, {A, A, B, kNo, kNo, kNo, kNo}},
                                           InsertionCase{{A, B, C}, {A, B, C, kNo, kNo, kNo, kNo}},
                                           InsertionCase{{A, A, B, C, D, E, B}, {A, A, B, B, C, D, E}}));

TEST_F(QueueTest, ThreeAlikeLeaveAndTheTilesBehindCloseUp) {
    DealTypes({B, A, A, C, A, D});
    const int before = gm().leftCount;

    PickRange(0, 5, 0.05);
    ASSERT_THAT(Queue(), ElementsAre(B, A, A, A, C, kNo, kNo));
    game.RunFor(kSettle);

    EXPECT_THAT(Queue(), ElementsAre(B, C, kNo, kNo, kNo, kNo, kNo));
    EXPECT_EQ(gm().breakedQueueIndex, 1);
    EXPECT_EQ(gm().leftCount, before - 3);
    EXPECT_THAT(gm().listTileHistory, ElementsAre(&BoardTile(1, 0), &BoardTile(1, 3)));
    EXPECT_FALSE(gm().isDelayMatchBreak);
    EXPECT_TRUE(gm().isPlayable);
}

TEST_F(QueueTest, FourthTilePickedDuringTheRemovalStaysWithItsHistoryEntry) {
    DealTypes({A, A, A, A, B, C});
    const int before = gm().leftCount;

    PickRange(0, 3);
    game.RunFor(0.1);
    ASSERT_TRUE(gm().isDelayMatchBreak) << "the removal should still wait for the third flight";
    Pick(BoardTile(1, 3));
    EXPECT_THAT(Queue(), ElementsAre(A, A, A, A, kNo, kNo, kNo));
    EXPECT_THAT(CheckQueueInvariant(gm()), IsEmpty());
    game.RunFor(kSettle);

    EXPECT_THAT(Queue(), ElementsAre(A, kNo, kNo, kNo, kNo, kNo, kNo));
    EXPECT_THAT(gm().listTileHistory, ElementsAre(&BoardTile(1, 3)));
    EXPECT_EQ(gm().leftCount, before - 3);
}

TEST_F(QueueTest, QueueWarnsWhileFiveOrMoreTilesWaitAndThenComesToRest) {
    // On screen, as in a round, so that the warning animations run.
    gm().element()->SetActive(true);
    Element& picture = *gm().arrayQueueTiles[0]->element();
    const Vec2 restPosition = picture.rect.anchoredPosition;
    const Color restColor = picture.color;
    const auto isWarning = [&] {
        return gm().objQueueWarnEffect->activeSelf() &&
               std::all_of(gm().animatorQueueTiles.begin(), gm().animatorQueueTiles.end(), [](Animator* a) {
                   return a->IsPlaying() && a->currentState() == "Animation_Queue_Warning";
               });
    };
    const auto showQueue = [&](std::array<int, GameMaster::iArrayQueueLength> queue) {
        gm().arrayQueueTileTypes = queue;
        gm().ChechTileFocusAnimation();
    };

    showQueue({A, B, C, D, kNo, kNo, kNo});
    EXPECT_FALSE(gm().objQueueWarnEffect->activeSelf());

    showQueue({A, B, C, D, E, kNo, kNo});
    game.RunFor(0.1);
    EXPECT_TRUE(isWarning());
    ASSERT_NE(picture.rect.anchoredPosition, restPosition) << "the warning shakes the picture";

    // Stopped midway through a pass, the picture still returns to where it stood.
    showQueue({A, B, C, D, kNo, kNo, kNo});
    EXPECT_FALSE(gm().objQueueWarnEffect->activeSelf());
    for (Animator* a : gm().animatorQueueTiles)
        EXPECT_FALSE(a->IsPlaying());
    EXPECT_EQ(picture.rect.anchoredPosition, restPosition);
    EXPECT_EQ(picture.color, restColor);
    game.RunFor(0.1);
    EXPECT_EQ(picture.rect.anchoredPosition, restPosition);
}

struct FullQueueCase {
    int stageNum;
    double secondsAfterFill;
    bool isPlayable;
};

class FullQueueTest : public QueueTest, public ::testing::WithParamInterface<FullQueueCase> {};

TEST_P(FullQueueTest, FullQueueWithoutAThreeLosesAfterTheCountDown) {
    const FullQueueCase& c = GetParam();
    DealTypes({A, B, C, D, E, F, G, A, B}, c.stageNum);
    PickRange(0, 6, 0.05);
    Pick(BoardTile(1, 6));
    ASSERT_TRUE(gm().IsFulledQueue());

    game.RunFor(c.secondsAfterFill);

    EXPECT_EQ(gm().isPlayable, c.isPlayable);
}

INSTANTIATE_TEST_SUITE_P(CountDown, FullQueueTest,
                         ::testing::Values(FullQueueCase{1, 0.38, true}, FullQueueCase{1, 0.45, false},
                                           // The first stage cannot be lost.
                                           FullQueueCase{0, 3.0, true}));

TEST_F(QueueTest, SeventhTileThatCompletesAThreeDoesNotLose) {
    DealTypes({A, A, B, C, D, E, A, F, G});
    const int before = gm().leftCount;

    PickRange(0, 6, 0.05);
    Pick(BoardTile(1, 6));
    ASSERT_THAT(Queue(), ElementsAre(A, A, A, B, C, D, E));
    game.RunFor(kSettle);

    EXPECT_TRUE(gm().isPlayable);
    EXPECT_THAT(Queue(), ElementsAre(B, C, D, E, kNo, kNo, kNo));
    EXPECT_EQ(gm().GetLeftQueueCount(), 3);
    EXPECT_EQ(gm().leftCount, before - 3);
}

struct ReadyCase {
    std::array<int, GameMaster::iArrayQueueLength> queue;
    bool isReady;
};

class MatchedReadyTest : public QueueTest, public ::testing::WithParamInterface<ReadyCase> {};

TEST_P(MatchedReadyTest, FourOfOneTypeAreReady) {
    gm().arrayQueueTileTypes = GetParam().queue;
    EXPECT_EQ(gm().IsTileMatchedReady(), GetParam().isReady);
}

INSTANTIATE_TEST_SUITE_P(Contents, MatchedReadyTest,
                         ::testing::Values(ReadyCase{{A, A, A, B, C, D, E}, false},
                                           ReadyCase{{A, A, A, B, B, B, C}, false},
                                           ReadyCase{{A, A, A, A, B, C, kNo}, true},
                                           ReadyCase{{B, A, A, A, A, A, kNo}, true},
                                           // Empty slots are no type of their own.
                                           ReadyCase{{A, kNo, kNo, kNo, kNo, kNo, kNo}, false}));

struct ClearCase {
    int tileCount;
    int leftAtClear;
};

class StageClearTest : public QueueTest, public ::testing::WithParamInterface<ClearCase> {};

TEST_P(StageClearTest, ClearedWhenAtMostTwoTilesAreLeft) {
    const ClearCase& c = GetParam();
    // Eight threes, then a tile of its own kind if the count is not a multiple of three.
    std::vector<int> types;
    for (int p = 0; p < c.tileCount; ++p)
        types.push_back(p < 24 ? p / 3 : 8);
    DealTypes(types);

    for (int three = 0; three < 7; ++three) {
        PickRange(3 * three, 3 * three + 3, 0.1);
        game.RunFor(kSettle);
    }
    ASSERT_TRUE(gm().isPlayable);
    ASSERT_EQ(gm().leftCount, c.leftAtClear + 3);

    PickRange(21, 24, 0.1);
    game.RunFor(kSettle);

    EXPECT_FALSE(gm().isPlayable);
    EXPECT_EQ(gm().leftCount, c.leftAtClear);
}

INSTANTIATE_TEST_SUITE_P(TileCounts, StageClearTest, ::testing::Values(ClearCase{25, 1}, ClearCase{24, 0}));

TEST_F(QueueTest, AParkedBoardTakesNoPick) {
    // The menu's loading left its preloaded board parked, waiting for the play button; a round's deal waits
    // there until its slide-in.
    for (const bool isRound : {false, true}) {
        SCOPED_TRACE(isRound ? "a round's deal" : "the preloaded board");
        if (isRound) Deal(1, RowStage(6, 2));
        ASSERT_TRUE(gm().IsBoardParked());
        Tile* tile = nullptr;
        gm().ForEachBoardTile([&](Tile& t) {
            if (!tile && t.isOn) tile = &t;
        });
        ASSERT_NE(tile, nullptr);
        Pick(*tile, kSettle);
        EXPECT_TRUE(tile->isOn);
        EXPECT_THAT(Queue(), Each(kNo));
        EXPECT_THAT(gm().listTileHistory, IsEmpty());
        EXPECT_FALSE(Prefs::HasKey(keys::LastStageNum.name)) << "a stage nobody played was cleared";
    }
}

TEST_F(QueueTest, APickRightAfterTheSlideInUncoversTheTileUnderIt) {
    // Layer 2's tile 0 lies over layer 1's tile 0 and nothing else.
    Deal(1, StageRecord({{1, 0}, {2, 0}, {1, 5}}));
    ASSERT_TRUE(headless::RunUntil(
        [&] { return !IsRoutineRunning(&gm(), "PlayAnimLayerIn") && !gm().objTouchBlockLayer->activeSelf(); },
        10));
    // The board is released; its full re-check is still 0.2 s away.
    ASSERT_TRUE(IsRoutineRunning(&gm(), "PlayTileTableCoverAll"));
    Pick(BoardTile(2, 0));
    EXPECT_TRUE(BoardTile(1, 0).isEnable);
}

}  // namespace
}  // namespace qv::test
