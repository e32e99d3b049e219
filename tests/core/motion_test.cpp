// Tile motion on the real main scene: flights into the queue, the slides around a pick and a match, the
// clear burst, and the slide-in of the layers. Every time is counted in frames of the virtual clock (1/60 s).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "screens/menu_manager.h"
#include "support/main_scene.h"

namespace qv::test {
namespace {

using ::testing::ElementsAreArray;

constexpr int A = 0, B = 1, C = 2, D = 3, G = 6;
constexpr int kNo = -1;
constexpr int kFlightFrames = 24;  // 0.4 s
// Long enough for every flight to land.
constexpr double kLand = 0.5;

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

class MotionTest : public MainSceneTest {
  protected:
    // Deals one layer of tiles on positions 0.. with these types and waits until the board takes picks.
    void DealTypes(const std::vector<int>& types) {
        std::vector<Cell> cells;
        for (int p = 0; p < static_cast<int>(types.size()); ++p)
            cells.push_back({1, p});
        Deal(1, StageRecord(cells));
        SettleBoard();
        for (int p = 0; p < static_cast<int>(types.size()); ++p)
            BoardTile(1, p).ChangeTileType(types[p]);
    }
    // Picks the tiles at these positions of layer 1, each landing before the next.
    void PickAndLand(const std::vector<int>& positions) {
        for (int p : positions)
            Pick(BoardTile(1, p), kLand);
    }
    TileAnim& Flying(int slot) { return *gm().arrayAnimTiles[slot]; }
    Tile& QueuePicture(int slot) { return *gm().arrayQueueTiles[slot]; }
    bool InFlight(int slot) { return gm().arrayAnimTileTargets[slot] != kNo; }
    std::vector<bool> Flights() {
        std::vector<bool> out;
        for (int k = 0; k < GameMaster::iArrayQueueLength; ++k)
            out.push_back(InFlight(k));
        return out;
    }
    // The queue picture stands in its slot showing this type.
    void ExpectShown(int slot, int type) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        EXPECT_TRUE(QueuePicture(slot).isOn);
        EXPECT_EQ(QueuePicture(slot).imageBlock->sprite, Instance<ResourceManager>().GetSpriteTiles(type));
    }
    void ExpectParked(int slot) {
        SCOPED_TRACE("flying picture " + std::to_string(slot));
        // Only the position: a picked tile's swell shrinks back for 0.1 s after it landed.
        EXPECT_EQ(Flying(slot).element()->rect.anchoredPosition, (Vec2{0, 0}));
    }
};

TEST_F(MotionTest, PickFliesIntoItsSlotAndSwellsOnTheWay) {
    DealTypes({A, B, G, G});
    Tile& tile = BoardTile(1, 0);
    const Vec2 start = tile.element()->ScreenPosition();
    const Vec2 slot = gm().QueuePosition(0);

    Pick(tile);
    EXPECT_TRUE(InFlight(0));
    EXPECT_FALSE(QueuePicture(0).isOn);
    EXPECT_LT(Distance(Flying(0).Position(), start), 0.01f);
    EXPECT_TRUE(Flying(0).objTile->activeSelf());
    EXPECT_EQ(Flying(0).GetSprite(), Instance<ResourceManager>().GetSpriteTiles(A));

    game.Frames(12);
    EXPECT_FLOAT_EQ(Flying(0).element()->localScale.x, 2.0f);
    game.Frames(kFlightFrames - 12 - 1);
    EXPECT_TRUE(InFlight(0));
    EXPECT_FALSE(QueuePicture(0).isOn) << "the queue picture waits for the flight";
    EXPECT_LT(Distance(Flying(0).Position(), slot), 5.0f);

    game.Frames(1);
    EXPECT_FALSE(InFlight(0));
    ExpectShown(0, A);
    ExpectParked(0);
}

TEST_F(MotionTest, StoppedFlightLandsAtOnce) {
    DealTypes({A, B, G, G});
    Pick(BoardTile(1, 0));
    game.Frames(6);  // still swelling

    Flying(0).StopAnim();

    EXPECT_FALSE(InFlight(0));
    ExpectShown(0, A);
    ExpectParked(0);
    EXPECT_FALSE(Tweens::IsTweening(Flying(0).element())) << "the swell's shrink is finished too";
    EXPECT_FLOAT_EQ(Flying(0).element()->localScale.x, 1.0f);
}

struct PickCase {
    const char* name;
    std::vector<int> types;  // the row dealt; all but the last are picked first
    std::vector<bool> flights;
};

class PickFlightsTest : public MotionTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickFlightsTest, PickStartsItsFlightAndTheSlidesBehindIt) {
    const PickCase& c = GetParam();
    std::vector<int> types = c.types;
    types.insert(types.end(), {G, G});
    DealTypes(types);
    std::vector<int> first;
    for (int p = 0; p + 1 < static_cast<int>(c.types.size()); ++p)
        first.push_back(p);
    PickAndLand(first);

    Pick(BoardTile(1, static_cast<int>(c.types.size()) - 1));

    EXPECT_THAT(Flights(), ElementsAreArray(c.flights));
}

INSTANTIATE_TEST_SUITE_P(
    Queues, PickFlightsTest,
    ::testing::Values(
        // The new tile stands last: no slide.
        PickCase{"NewTypeLast", {A, B, C}, {false, false, true, false, false, false, false}},
        PickCase{"SameTypeLast", {A, B, B}, {false, false, true, false, false, false, false}},
        // The new tile goes in the middle: everything behind it slides one slot on.
        PickCase{"OneBehind", {A, B, A}, {false, true, true, false, false, false, false}},
        PickCase{"TwoBehind", {A, A, B, C, A}, {false, false, true, true, true, false, false}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(MotionTest, TileBehindThePickSlidesOneSlotOn) {
    DealTypes({A, A, B, A, G, G});
    PickAndLand({0, 1, 2});
    const Vec2 slot2 = gm().QueuePosition(2);

    Pick(BoardTile(1, 3));
    EXPECT_LT(Distance(Flying(3).Position(), slot2), 0.01f) << "the slide starts from slot 2";
    EXPECT_EQ(Flying(3).GetSprite(), Instance<ResourceManager>().GetSpriteTiles(B));
    EXPECT_FALSE(QueuePicture(2).isOn);
    EXPECT_FALSE(QueuePicture(3).isOn);
    game.Frames(12);
    EXPECT_FLOAT_EQ(Flying(3).element()->localScale.x, 1.0f) << "only the picked tile swells";

    game.Frames(kFlightFrames - 12 - 1);
    EXPECT_FALSE(QueuePicture(3).isOn);
    game.Frames(1);
    ExpectShown(2, A);
    ExpectShown(3, B);
}

TEST_F(MotionTest, SecondPickIntoTheSameSlotReAimsTheFirstFromWhereItIs) {
    DealTypes({A, A, C, A, G, G});
    PickAndLand({0, 1});
    Pick(BoardTile(1, 2));  // C flies to slot 2
    game.Frames(6);
    const Vec2 midway = Flying(2).Position();

    Pick(BoardTile(1, 3));  // A takes slot 2, C now belongs in slot 3

    EXPECT_TRUE(InFlight(2));
    EXPECT_TRUE(InFlight(3));
    EXPECT_LT(Distance(Flying(3).Position(), midway), 0.01f);
    EXPECT_EQ(Flying(3).GetSprite(), Instance<ResourceManager>().GetSpriteTiles(C));
    EXPECT_EQ(Flying(2).GetSprite(), Instance<ResourceManager>().GetSpriteTiles(A));
    // The re-aimed flight takes a whole flight time from here, past the time its first flight would have
    // landed.
    game.Frames(kFlightFrames - 1);
    EXPECT_FALSE(QueuePicture(3).isOn);
    game.Frames(1);
    ExpectShown(2, A);
    ExpectShown(3, C);
    ExpectParked(2);
    ExpectParked(3);
}

TEST_F(MotionTest, AfterAMatchTheTilesBehindSlideBackAndAFlightIsReAimed) {
    // B, A, A, C, D land; then A makes three in slots 1..3 and a second C flies to slot 5 (D slides to 6).
    DealTypes({B, A, A, C, D, A, C, G, G, G});
    PickAndLand({0, 1, 2, 3, 4});
    Pick(BoardTile(1, 5), 0.3);
    Pick(BoardTile(1, 6));
    ASSERT_TRUE(InFlight(5));

    ASSERT_TRUE(headless::RunUntil([&] { return gm().breakedQueueIndex == 1; }, 2));
    // Re-aimed from mid-air, not slid along the queue from slot 5.
    EXPECT_LT(Flying(2).Position().y, gm().QueuePosition(2).y - 20);
    EXPECT_THAT(Flights(), ElementsAreArray({false, true, true, true, false, false, false}));
    EXPECT_EQ(Flying(2).GetSprite(), Instance<ResourceManager>().GetSpriteTiles(C));
    for (int k : {5, 6}) {
        ExpectParked(k);
        EXPECT_FALSE(Tweens::IsTweening(Flying(k).element())) << "flying picture " << k << " stopped";
    }

    game.RunFor(kLand);
    ExpectShown(0, B);
    ExpectShown(1, C);
    ExpectShown(2, C);
    ExpectShown(3, D);
    for (int k = 4; k < GameMaster::iArrayQueueLength; ++k)
        EXPECT_FALSE(QueuePicture(k).isOn) << "slot " << k;
    EXPECT_THAT(Flights(), ElementsAreArray(std::vector<bool>(GameMaster::iArrayQueueLength, false)));
}

TEST_F(MotionTest, ClearBurstRisesShrinksAwayAndReports) {
    DealTypes({A, A, A, G, G});
    PickAndLand({0, 1});
    const Vec2 slot0 = gm().QueuePosition(0);
    Pick(BoardTile(1, 2));

    ASSERT_TRUE(headless::RunUntil([&] { return gm().arrayClearAnimTargets[0] != kNo; }, 2));
    TileAnim& burst = *gm().arrayAnimClearTiles[0];
    EXPECT_EQ(burst.GetSprite(), Instance<ResourceManager>().GetSpriteTiles(A));
    // The burst's first frame has run; the rise and growth take 0.2 s.
    game.Frames(11);
    // The board camera shows twice its half-height over the 1280 pixels of the screen (about 10 units on
    // this screen): the rise of 0.75 units is about 96 pixels.
    const float pixelsPerUnit = 1280 / (2 * Instance<MenuManager>().cameraBoard->orthographicSize);
    EXPECT_NEAR(burst.Position().x, slot0.x, 0.01f);
    EXPECT_NEAR(burst.Position().y, slot0.y - 0.75f * pixelsPerUnit, 0.01f);
    EXPECT_FLOAT_EQ(burst.element()->localScale.x, 1.25f);

    // Then 0.3 s of shrinking.
    game.Frames(17);
    EXPECT_NE(gm().arrayClearAnimTargets[0], kNo);
    EXPECT_GT(burst.element()->localScale.x, 0.0f);
    game.Frames(1);
    EXPECT_EQ(gm().arrayClearAnimTargets[0], kNo);
    EXPECT_FLOAT_EQ(burst.element()->localScale.x, 0.0f);
    EXPECT_EQ(burst.element()->rect.anchoredPosition, (Vec2{0, 0}));
}

struct SlideInCase {
    const char* name;
    std::vector<Cell> cells;
    // Frames after the first layer started at which each layer starts; layers beyond do not slide.
    std::vector<int> starts;
    int release;  // frames after the first layer started at which the board takes picks
};

class SlideInTest : public MotionTest, public ::testing::WithParamInterface<SlideInCase> {};

TEST_P(SlideInTest, LayersSlideInOneAfterAnotherAndThenReleaseTheBoard) {
    const SlideInCase& c = GetParam();
    Deal(1, StageRecord(c.cells));
    GameMaster& g = gm();
    const int sliding = static_cast<int>(c.starts.size());

    // 0.4 s after the deal the board is back and the layers stand on their start points.
    game.Frames(24);
    EXPECT_EQ(g.objTileSlot->rect.anchoredPosition, GameMaster::kBoardRest);
    for (int j = 0; j < sliding; ++j)
        EXPECT_EQ(g.slotLayers[j]->rect.anchoredPosition, g.objPosPoints[2 + j % 4]->rect.anchoredPosition)
            << "layer " << j;
    EXPECT_FALSE(g.isDelayMatchBreak);
    EXPECT_FALSE(g.objTouchBlockLayer->activeSelf());

    // The start point nearest to a layer's place.
    auto nearestStart = [&](Vec2 at) {
        int best = 2;
        for (int k = 3; k < 6; ++k)
            if (Distance(at, g.objPosPoints[k]->rect.anchoredPosition) <
                Distance(at, g.objPosPoints[best]->rect.anchoredPosition))
                best = k;
        return best;
    };
    // Covers as a previous board may have left them: the fade must first make them transparent.
    BoardTile(1, 0).imageGrayCover->element()->color.a = 0.375f;

    // One frame later the first layer starts and the board is blocked.
    std::vector<int> started(GameMaster::iLayerCount, -1);
    int released = -1;
    for (int frame = 0; frame < 120 && released < 0; ++frame) {
        game.Frames(1);
        for (int j = 0; j < GameMaster::iLayerCount; ++j) {
            if (started[j] >= 0 || !Tweens::IsTweening(g.slotLayers[j])) continue;
            started[j] = frame;
            EXPECT_EQ(nearestStart(g.slotLayers[j]->rect.anchoredPosition), 2 + j % 4) << "layer " << j;
        }
        if (frame == 0) {
            EXPECT_EQ(BoardTile(1, 0).imageGrayCover->element()->color.a, 0.0f);
        }
        if (frame > 0 && !g.isDelayMatchBreak) released = frame;
        EXPECT_EQ(g.isDelayMatchBreak, g.objTouchBlockLayer->activeSelf()) << "frame " << frame;
    }
    ASSERT_EQ(started[0], 0);
    for (int j = 0; j < sliding; ++j)
        EXPECT_FLOAT_EQ(BoardTile(j + 1, 0).imageGrayCover->element()->color.a, 0.375f)
            << "layer " << j << "'s covers have faded in";
    EXPECT_TRUE(std::all_of(started.begin() + sliding, started.end(), [](int f) { return f < 0; }));
    EXPECT_THAT(std::vector<int>(started.begin(), started.begin() + sliding), ElementsAreArray(c.starts));
    EXPECT_EQ(released, c.release);

    for (int j = 0; j < sliding; ++j)
        EXPECT_EQ(g.slotLayers[j]->rect.anchoredPosition, g.objPosPoints[j % 2]->rect.anchoredPosition)
            << "layer " << j;
}

INSTANTIATE_TEST_SUITE_P(
    Stages, SlideInTest,
    ::testing::Values(
        // Five layers 0.1 s apart; the board is released 0.8 s after the fifth started.
        SlideInCase{"FiveLayers", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {0, 6, 12, 18, 24}, 24 + 48},
        // Layer 3 is blank: it is placed together with layer 4. Two tiles on layer 4 make the slide reach it.
        SlideInCase{"BlankLayerInside", {{1, 0}, {2, 0}, {4, 0}, {4, 1}}, {0, 6, 12, 12}, 12 + 48}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace qv::test
