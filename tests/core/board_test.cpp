// Dealing a stage record onto the board, the counts taken from it, and the cover re-check that follows.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

#include "core/game_master.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "support/main_scene.h"

namespace qv::test {
namespace {

// `count` cells of one layer from position `first` on.
std::vector<Cell> Row(int layer, int first, int count) {
    // Row(2, 20, 12) gives positions 20 to 31 of layer 2. Layers in cells count from 1, while the
    // board's arrays of layers count from 0.
    std::vector<Cell> cells;
    for (int p = first; p < first + count; ++p)
        cells.push_back({layer, p});
    return cells;
}

std::vector<Cell> Join(std::vector<Cell> a, const std::vector<Cell>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::map<int, int> Counts(const std::vector<int>& types) {
    std::map<int, int> counts;
    for (int t : types)
        ++counts[t];
    // A type that does not occur has no entry, so comparing two of these maps also compares which
    // types are present.
    return counts;
}

// The helpers read the board through ForEachBoardTile. Its visiting order is taken as the dealing
// order, which lets tests compare two lists index by index and pick out the first 24 tiles dealt.
class BoardTest : public MainSceneTest {
  protected:
    // The tiles on the board, in dealing order.
    std::vector<Tile*> OnTiles() {
        std::vector<Tile*> on;
        gm().ForEachBoardTile([&](Tile& t) {
            if (t.isOn) on.push_back(&t);
        });
        return on;
    }
    std::vector<int> OnTypes() {
        std::vector<int> types;
        for (Tile* t : OnTiles())
            types.push_back(t->tileTypeNumber);
        return types;
    }
    // Every board tile's on state and type, in dealing order.
    std::vector<std::pair<bool, int>> Snapshot() {
        // Tiles that are off are kept too, so an index means the same tile before and after a
        // pick.
        std::vector<std::pair<bool, int>> all;
        gm().ForEachBoardTile([&](const Tile& t) { all.emplace_back(t.isOn, t.tileTypeNumber); });
        return all;
    }
};

TEST_F(BoardTest, DealingListHasTwoStartTriplesThenCyclesThePool) {
    Instance<PlayerInfoManager>().currentStageNum = 5;
    // Set by hand because the list is made here without dealing a record, which would otherwise
    // set it.
    gm().tileTypeCount = 4;
    // Enough draws that the start types collide now and then and w has to move on.
    for (int draw = 0; draw < 60; ++draw) {
        // 24 entries are eight triples: v, w, then six from the pool. With four types in the pool,
        // the triples at 6, 9, 12 and 15 use each once, and those at 18 and 21 begin the cycle
        // again.
        const std::vector<int> list = gm().MakeDealingList(24);
        ASSERT_EQ(list.size(), 24u);
        for (size_t i = 0; i < list.size(); i += 3) {
            EXPECT_EQ(list[i + 1], list[i]);
            EXPECT_EQ(list[i + 2], list[i]);
        }
        const int v = list[0], w = list[3];
        // Both start types come from the five lowest types, 0 to 4.
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 4);
        EXPECT_GE(w, 0);
        EXPECT_LE(w, 4);
        const int pool[] = {list[6], list[9], list[12], list[15]};
        EXPECT_EQ(list[18], pool[0]);
        EXPECT_EQ(list[21], pool[1]);
        // v and w differ, and were taken out of the pool.
        const std::set<int> distinct{v, w, pool[0], pool[1], pool[2], pool[3]};
        EXPECT_EQ(distinct.size(), 6u) << "draw " << draw;
    }
}

TEST_F(BoardTest, BoardHoldsExactlyTheTypesOfTheDealingList) {
    Instance<PlayerInfoManager>().currentStageNum = 5;
    gm().tileTypeCount = 4;
    // The generator's state is copied and put back after the list is made, so the deal draws the
    // same list again. Another draw ahead of the list inside the deal would break the match.
    const Random before = gm().rand;
    const std::vector<int> list = gm().MakeDealingList(24);
    gm().rand = before;

    Deal(5, StageRecord(Join(Row(1, 0, 12), Row(2, 20, 12)), {}, 4));

    EXPECT_EQ(Counts(OnTypes()), Counts(list));
    EXPECT_EQ(gm().tileTypeCount, 4);
}

struct DealCase {
    int tiles;
    int typeCountInRecord;
    int tileTypeCount;  // after clamping
    // The two start types plus what the cycle adds. 15 tiles make five triples, three of them from
    // the cycle: a type count of 1 gives 2 + 1, a count of 2 gives 2 + 2, and 34 gives 2 + 3.
    size_t distinctTypes;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type; without it a failing case would be printed as raw bytes.
void PrintTo(const DealCase& c, std::ostream* os) {
    *os << c.tiles << " tiles, type count " << c.typeCountInRecord;
}

class DealTable : public BoardTest, public ::testing::WithParamInterface<DealCase> {};

TEST_P(DealTable, TypesComeInTriplesOfTwoStartTypesAndTheCycle) {
    const DealCase c = GetParam();
    Deal(5, StageRecord(Row(1, 0, c.tiles), {}, c.typeCountInRecord));

    // The table has 0 raised to 1 and 40 lowered to 34, while 32 passes unchanged.
    EXPECT_EQ(gm().tileTypeCount, c.tileTypeCount);
    const std::map<int, int> counts = Counts(OnTypes());
    EXPECT_EQ(counts.size(), c.distinctTypes);
    int startRange = 0;
    for (const auto& [type, n] : counts) {
        EXPECT_EQ(n % 3, 0) << "type " << type;
        if (type <= 4) ++startRange;
    }
    // At least two rather than exactly two: the cycle may also hold types from 0 to 4.
    EXPECT_GE(startRange, 2);
}

INSTANTIATE_TEST_SUITE_P(Board, DealTable,
                         ::testing::Values(
                             // Six tiles hold exactly the start triples, whatever the type count.
                             DealCase{6, 1, 1, 2}, DealCase{6, 32, 32, 2},
                             // Fifteen tiles: two start triples and three from the cycle.
                             DealCase{15, 0, 1, 3}, DealCase{15, 2, 2, 4}, DealCase{15, 40, 34, 5}));

class FirstStageTable : public BoardTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstStageTable, DealsItsFixedTwentyFourWhateverTheRecordSays) {
    const int tiles = GetParam();
    Deal(0, StageRecord(Row(3, 0, tiles), {}, 10));

    const std::vector<int> types = OnTypes();
    // A fatal check, because the next line takes 24 entries and would run past a shorter list.
    ASSERT_EQ(types.size(), static_cast<size_t>(tiles));
    const std::vector<int> first(types.begin(), types.begin() + 24);
    // 9 + 9 + 6 make the 24, each a multiple of three; the record's type count of 10 has no part
    // in it.
    EXPECT_EQ(Counts(first), (std::map<int, int>{{0, 9}, {2, 9}, {25, 6}}));
    // With 30 tiles, the six beyond the fixed list fall back to type 0; with 24 the loop does not
    // run.
    for (size_t i = 24; i < types.size(); ++i)
        EXPECT_EQ(types[i], 0) << "tile " << i;
}

INSTANTIATE_TEST_SUITE_P(Board, FirstStageTable, ::testing::Values(24, 30));

TEST_F(BoardTest, LayersWithoutTilesAreMarkedBlank) {
    Deal(5, StageRecord(Join(Row(1, 0, 5), Join(Row(3, 40, 1), Row(14, 89, 3))), {0, 1, 2}));

    std::array<bool, GameMaster::iLayerCount> blank{};
    blank.fill(true);
    // Layers 1, 3 and 14 of the record are indices 0, 2 and 13 here. The three special tiles
    // belong to no layer and clear no flag.
    blank[0] = blank[2] = blank[13] = false;
    EXPECT_EQ(gm().arrayBlankLayer, blank);
}

struct CountCase {
    std::vector<Cell> cells;
    std::vector<int> special;
    // With layers counted from 0, tiles on 0, 1 and 2 take the count from 0 to 1 to 2. Fifty tiles
    // on layer 0 leave it at 0, and a single one on layer 4 raises it once, to 1.
    int layerMaxCount;
    // Special tiles count here though not for the layers: three cells and three special tiles give
    // 6 left but still 2 layers.
    int leftCount;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.cells.size() << " cells, " << c.special.size() << " special";
}

class CountTable : public BoardTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(CountTable, CountsTheDealtTilesAndTheLayersToSlide) {
    const CountCase& c = GetParam();
    Deal(5, StageRecord(c.cells, c.special));

    EXPECT_EQ(gm().layerMaxCount, c.layerMaxCount);
    EXPECT_EQ(gm().leftCount, c.leftCount);
    EXPECT_EQ(gm().totalCount, c.leftCount);
}

INSTANTIATE_TEST_SUITE_P(Board, CountTable,
                         ::testing::Values(CountCase{{{1, 0}, {2, 0}, {3, 0}}, {}, 2, 3},
                                           // One step per tile above the count, not a jump to layer 5.
                                           CountCase{Join(Row(1, 0, 50), {{5, 0}}), {}, 1, 51},
                                           CountCase{{{1, 0}, {2, 0}, {3, 0}}, {0, 1, 2}, 2, 6}));

TEST_F(BoardTest, ReCheckCoversTilesUnderAHigherLayer) {
    // Layer 2 rests half a cell right and down, so its tile lies half over layer 1's tile at position 10.
    Deal(5, StageRecord({{1, 10}, {1, 50}, {2, 10}}));
    Tile& under = BoardTile(1, 10);
    Tile& alone = BoardTile(1, 50);
    Tile& above = BoardTile(2, 10);
    // The deal leaves each tile enabled, even one that lies under another; covering is worked out
    // only once game time runs.
    EXPECT_TRUE(under.isEnable);
    EXPECT_TRUE(alone.isEnable);

    game.RunFor(0.25);
    EXPECT_FALSE(under.isEnable);
    EXPECT_TRUE(under.imageGrayCover->element()->activeSelf());
    EXPECT_TRUE(alone.isEnable);
    EXPECT_FALSE(alone.imageGrayCover->element()->activeSelf());
    EXPECT_TRUE(above.isEnable);

    SettleBoard();
    EXPECT_FALSE(under.isEnable);
    EXPECT_TRUE(alone.isEnable);
    EXPECT_TRUE(above.isEnable);
}

TEST_F(BoardTest, StageBeyondTheDatabaseDealsNothing) {
    Deal(3, StageRecord(Join(Row(1, 0, 9), Row(2, 0, 3)), {}, 7));
    // Brings the board to its resting place, so that finding it parked afterwards shows the call
    // did move it.
    SettleBoard();
    const auto before = Snapshot();
    const auto blank = gm().arrayBlankLayer;

    // Indices run from 0, so the size of the list is the first stage number without a record.
    Instance<PlayerInfoManager>().currentStageNum =
        static_cast<int>(Instance<StageMapManager>().listStageDB.size());
    gm().SetTileTables();

    EXPECT_EQ(gm().objTileSlot->rect.anchoredPosition, GameMaster::kBoardParked);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(gm().arrayBlankLayer, blank);
    // Type count and tiles left, 7 and 9 + 3, are still those of the earlier deal.
    EXPECT_EQ(gm().tileTypeCount, 7);
    EXPECT_EQ(gm().leftCount, 12);
}

TEST_F(BoardTest, TileBeyondTheDealingListGetsTypeZero) {
    // 25 tiles: the list holds 24, so the last tile dealt (the special one) is left with type 0.
    Deal(5, StageRecord(Row(1, 0, 24), {0}));

    const Tile& last = *gm().arrayTilesLayerSpecial[0];
    EXPECT_TRUE(last.isOn);
    EXPECT_EQ(last.tileTypeNumber, 0);
    // The list brings each type in threes, so the extra tile leaves a remainder of one: 1 if the
    // list had no zeros, 4 if it had one triple.
    EXPECT_EQ(Counts(OnTypes())[0] % 3, 1);
    EXPECT_EQ(gm().leftCount, 25);
}

TEST_F(BoardTest, PositionTheLayoutLacksStillTakesAType) {
    // An inactive element stands for a position the layout does not have, though the record still
    // names it.
    BoardTile(1, 0).element()->SetActive(false);
    Deal(5, StageRecord(Row(1, 0, 6)));

    EXPECT_FALSE(BoardTile(1, 0).isOn);
    EXPECT_EQ(BoardTile(1, 0).tileTypeNumber, -1);
    EXPECT_FALSE(gm().arrayBlankLayer[0]);
    EXPECT_EQ(gm().leftCount, 5);
    // One of the six entries went to the missing tile, so one start type is a tile short.
    std::vector<int> counts;
    for (const auto& [type, n] : Counts(OnTypes()))
        counts.push_back(n);
    // Six entries are two triples, and the lost one leaves 2 and 3. A multiset is used because
    // either start type may be the short one.
    EXPECT_EQ(std::multiset<int>(counts.begin(), counts.end()), (std::multiset<int>{2, 3}));
}

TEST_F(BoardTest, ShuffleMovesTypesAmongTheTilesStillOn) {
    Deal(5, StageRecord(Join(Row(1, 0, 30), Row(2, 0, 12)), {5, 6, 7}, 8));
    SettleBoard();
    // One tile is taken off first, so the shuffle has a gap that it must neither fill nor count.
    Pick(BoardTile(2, 0), 0.5);
    const auto before = Snapshot();
    const std::vector<int> typesBefore = OnTypes();

    gm().ReplaceTileMap();

    EXPECT_EQ(gm().objTileSlot->rect.anchoredPosition, GameMaster::kBoardParked);
    const auto after = Snapshot();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i)
        EXPECT_EQ(after[i].first, before[i].first) << "tile " << i;
    EXPECT_FALSE(BoardTile(2, 0).isOn);
    // The same types in the same numbers, but in the next check no longer on the same tiles.
    EXPECT_EQ(Counts(OnTypes()), Counts(typesBefore));
    EXPECT_NE(OnTypes(), typesBefore);
    // Freshly dealt: uncovered until the next re-check.
    for (Tile* t : OnTiles())
        EXPECT_TRUE(t->isEnable);
}

TEST_F(BoardTest, SkinChangeRenewsFacesOfBoardAndQueue) {
    Deal(5, StageRecord(Row(1, 0, 6), {3}));
    SettleBoard();
    Pick(BoardTile(1, 0), 0.5);
    // -1 marks an empty queue slot. The picked tile must have arrived, as its type is used below
    // to look up a face.
    ASSERT_NE(gm().arrayQueueTileTypes[0], -1);

    auto& resources = Instance<ResourceManager>();
    resources.SelectedSkinNum = 2;
    const Tile& onBoard = BoardTile(1, 1);
    const Tile& special = *gm().arrayTilesLayerSpecial[3];
    const Tile& queued = *gm().arrayQueueTiles[0];
    // Choosing a skin changes no face by itself; this also makes sure the two skins differ, or the
    // refresh below would prove nothing.
    ASSERT_NE(onBoard.imageBlock->sprite, resources.GetSpriteTiles(onBoard.tileTypeNumber));

    gm().RefreshTileMap();

    EXPECT_EQ(onBoard.imageBlock->sprite, resources.GetSpriteTiles(onBoard.tileTypeNumber));
    EXPECT_EQ(special.imageBlock->sprite, resources.GetSpriteTiles(special.tileTypeNumber));
    // A queued tile's face goes by the type stored for its slot in the queue.
    EXPECT_EQ(queued.imageBlock->sprite, resources.GetSpriteTiles(gm().arrayQueueTileTypes[0]));
    // A tile's shadow and cover come from its face's sheet, so the board draws from one texture.
    for (const Tile* tile : {&onBoard, &special, &queued}) {
        ASSERT_EQ(tile->imageShadow->sprite, resources.GetSpriteTileShadow());
        EXPECT_EQ(tile->imageGrayCover->sprite, resources.GetSpriteTileCover());
        EXPECT_EQ(tile->imageShadow->sprite->sheet(), tile->imageBlock->sprite->sheet());
    }
}

TEST_F(BoardTest, ThePreloadedBoardIsCountedAsDealt) {
    Instance<StageMapManager>().listStageDB =
        rules::StageRecords(4, StageRecord(Join(Row(1, 0, 9), Row(2, 0, 3))));
    // The records and the stage number must be in place before Preload, which is called here
    // without the usual deal, so the counts of 9 + 3 tiles are its own doing.
    Instance<PlayerInfoManager>().currentStageNum = 3;
    gm().Preload();
    EXPECT_EQ(gm().leftCount, 12);
    EXPECT_EQ(gm().totalCount, 12);
}

TEST_F(BoardTest, NewRoundStartsPlayableWithAnEmptyQueue) {
    Deal(5, StageRecord(Row(1, 0, 6)));
    SettleBoard();
    Pick(BoardTile(1, 0), 0.5);
    // A tile in the queue, a lost game and the touch blocker switched on give InitGame something
    // to undo in each check below.
    gm().GameOver();
    EXPECT_FALSE(gm().isPlayable);
    gm().objTouchBlockLayer->SetActive(true);

    gm().InitGame(true);

    EXPECT_TRUE(gm().isPlayable);
    EXPECT_FALSE(gm().objTouchBlockLayer->activeSelf());
    EXPECT_TRUE(gm().listTileHistory.empty());
    for (int type : gm().arrayQueueTileTypes)
        EXPECT_EQ(type, -1);
    for (const Tile* t : gm().arrayQueueTiles)
        EXPECT_FALSE(t->isOn);
    // The picked tile is back: the stage has been dealt again with all six.
    EXPECT_EQ(gm().leftCount, 6);
    EXPECT_EQ(gm().objTileSlot->rect.anchoredPosition, GameMaster::kBoardParked);
    // InitGame only starts the slide; the board is still parked here and reaches its resting place
    // once the routine has run.
    EXPECT_TRUE(IsRoutineRunning(&gm(), "PlayAnimLayerIn"));
    SettleBoard();
    EXPECT_EQ(gm().objTileSlot->rect.anchoredPosition, GameMaster::kBoardRest);
}

}  // namespace
}  // namespace qv::test
