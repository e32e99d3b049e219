// The board model must agree with the game's rules exactly, or the solver's verdicts and the generator's
// stages mean nothing for real play.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "tools/model/board_model.h"
#include "tools/model/heuristic_player.h"
#include "tools/model/queue_model.h"
#include "tools/model/round_model.h"
#include "tools/model/solver.h"

namespace qv::model {
namespace {

std::set<int> BelowOnLayer(int cell, int layer) {
    std::set<int> positions;
    for (int below : CoverGraph::Get().Below(cell))
        if (below < kSpecialOffset && CellLayer(below) == layer) positions.insert(below % kLayerLength);
    return positions;
}

struct CoverCase {
    int layer, position, belowLayer;
    std::set<int> covered;  // positions of belowLayer
};

const CoverCase kCoverCases[] = {
    {2, 10, 1, {10, 11, 19, 20}},
    {2, 0, 1, {0, 1, 9, 10}},
    {2, 8, 1, {8, 17}},    // last column: p + 1 is the next row's first cell, far away
    {2, 81, 1, {81, 82}},  // bottom row
    {2, 89, 1, {89}},
    {3, 40, 1, {40}},
    {3, 40, 2, {30, 31, 39, 40}},
    {13, 40, 12, {30, 31, 39, 40}},
    {14, 40, 13, {40, 41, 49, 50}},
    {4, 40, 2, {40}},
};

TEST(ModelCover, RegularTilesCoverTheCellsTheirBoxesOverlap) {
    for (const CoverCase& c : kCoverCases) {
        const int cell = RegularCell(c.layer, c.position);
        EXPECT_EQ(BelowOnLayer(cell, c.belowLayer), c.covered)
            << "layer " << c.layer << " pos " << c.position;
        for (int p : c.covered) {
            const auto above = CoverGraph::Get().Above(RegularCell(c.belowLayer, p));
            EXPECT_NE(std::find(above.begin(), above.end(), cell), above.end()) << p;
        }
    }
}

TEST(ModelCover, LayerOneCoversNothingAndLayerFourteenIsNeverCovered) {
    for (int p = 0; p < kLayerLength; ++p) {
        EXPECT_TRUE(CoverGraph::Get().Below(RegularCell(1, p)).empty());
        EXPECT_TRUE(CoverGraph::Get().Above(RegularCell(14, p)).empty());
    }
}

TEST(ModelCover, SpecialPilesStackOnlyOnThemselves) {
    // Pile 2, layer 5: covered by the nine tiles above it in its pile, covering the four below.
    const int cell = SpecialCell(2 * 14 + 4);
    std::vector<int> above(CoverGraph::Get().Above(cell).begin(), CoverGraph::Get().Above(cell).end());
    std::vector<int> below(CoverGraph::Get().Below(cell).begin(), CoverGraph::Get().Below(cell).end());
    std::vector<int> expectedAbove, expectedBelow;
    for (int s = 2 * 14 + 5; s < 3 * 14; ++s)
        expectedAbove.push_back(SpecialCell(s));
    for (int s = 2 * 14; s < 2 * 14 + 4; ++s)
        expectedBelow.push_back(SpecialCell(s));
    EXPECT_EQ(above, expectedAbove);
    EXPECT_EQ(below, expectedBelow);
    // The piles stand below the grid, clear of its lowest row on every layer.
    for (int s = 0; s < kSpecialLength; ++s)
        for (int other : CoverGraph::Get().Above(SpecialCell(s)))
            EXPECT_GE(other, kSpecialOffset);
}

std::string Record(const std::vector<int>& cells, char typeCount) {
    std::string record(kCellCount, '0');
    for (int cell : cells)
        record[cell] = '1';
    return record + typeCount;
}

TEST(ModelRecord, OnlyOnesMarkTilesAndTheTypeCountIsClamped) {
    std::string record = Record({0, 95, SpecialCell(125)}, 'D');
    record[1] = '2';
    record[2] = 'x';
    const ParsedLayout parsed = ParseRecord(record);
    ASSERT_TRUE(parsed.layout);
    EXPECT_EQ(parsed.layout->cells.Count(), 3);
    EXPECT_TRUE(parsed.layout->cells.Test(RegularCell(2, 5)));
    EXPECT_TRUE(parsed.layout->cells.Test(SpecialCell(125)));
    EXPECT_EQ(parsed.layout->typeCount, 4);

    const std::pair<char, int> clamps[] = {{'@', 1}, {'A', 1}, {'b', 34}, {'\x01', 1}};
    for (auto [character, expected] : clamps)
        EXPECT_EQ(ParseRecord(Record({}, character)).layout->typeCount, expected) << int(character);
}

TEST(ModelRecord, WrongLengthIsRefusedWithItsLength) {
    const ParsedLayout parsed = ParseRecord(std::string(1261, '0'));
    EXPECT_FALSE(parsed.layout);
    EXPECT_NE(parsed.error.find("1261"), std::string::npos) << parsed.error;
}

TEST(ModelDeal, LaterStagesStartWithTwoLowTriplesThenCycleThePool) {
    Random rand(7);
    const std::vector<int> list = MakeDealingList(24, 4, 5, rand);
    ASSERT_EQ(list.size(), 24u);
    const int v = list[0], w = list[3];
    EXPECT_EQ(std::vector<int>(list.begin(), list.begin() + 6), (std::vector<int>{v, v, v, w, w, w}));
    EXPECT_NE(v, w);
    EXPECT_LT(v, 5);
    EXPECT_LT(w, 5);
    std::vector<int> cycle;
    for (size_t i = 6; i < list.size(); i += 3) {
        EXPECT_EQ(list[i], list[i + 1]);
        EXPECT_EQ(list[i], list[i + 2]);
        cycle.push_back(list[i]);
    }
    EXPECT_EQ(cycle[4], cycle[0]);
    EXPECT_EQ(cycle[5], cycle[1]);
    const std::set<int> pool(cycle.begin(), cycle.begin() + 4);
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_FALSE(pool.contains(v) || pool.contains(w));
}

TEST(ModelDeal, SixTilesHoldOnlyTheStartTriples) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
        Random rand(seed);
        const std::vector<int> list = MakeDealingList(6, 30, 3, rand);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_NE(list[0], list[3]);
    }
}

TEST(ModelDeal, FirstStageIsFixedAndSurplusTilesGetTypeZero) {
    StageLayout layout;
    for (int p = 0; p < 25; ++p)
        layout.cells.Set(RegularCell(1, p));
    Random rand(3);
    const DealtBoard board = Deal(layout, 0, rand);
    std::map<int, int> counts;
    for (int p = 0; p < 25; ++p)
        ++counts[board.types[RegularCell(1, p)]];
    EXPECT_EQ(counts, (std::map<int, int>{{0, 10}, {2, 9}, {25, 6}}));
    EXPECT_EQ(board.types[RegularCell(1, 25)], -1);
}

TEST(ModelDeal, ListIsShuffledTwiceAndGivenOutLayersFirstThenSpecial) {
    StageLayout layout;
    const std::vector<int> order = {RegularCell(1, 89), RegularCell(2, 0), RegularCell(14, 3),
                                    SpecialCell(0),     SpecialCell(125),  RegularCell(1, 5)};
    for (int cell : order)
        layout.cells.Set(cell);
    layout.typeCount = 10;
    Random rand(11), twin(11);
    const DealtBoard board = Deal(layout, 4, rand);

    std::vector<int> list = MakeDealingList(6, 10, 4, twin);
    Shuffle(list, twin);
    Shuffle(list, twin);
    const std::vector<int> dealOrder = {RegularCell(1, 5),  RegularCell(1, 89), RegularCell(2, 0),
                                        RegularCell(14, 3), SpecialCell(0),     SpecialCell(125)};
    for (size_t i = 0; i < dealOrder.size(); ++i)
        EXPECT_EQ(board.types[dealOrder[i]], list[i]) << i;
    EXPECT_EQ(board.tileCount, 6);
}

struct QueueCase {
    std::vector<int> adds;
    std::vector<int> slots;
    AddResult last;
};

const QueueCase kQueueCases[] = {
    {{0, 1, 0}, {0, 0, 1}, AddResult::kPlaced},
    {{0, 1, 2}, {0, 1, 2}, AddResult::kPlaced},
    {{0, 0, 1, 2, 3, 4, 1}, {0, 0, 1, 1, 2, 3, 4}, AddResult::kPlaced},
    {{0, 1, 0, 2, 1}, {0, 0, 1, 1, 2}, AddResult::kPlaced},
    {{1, 0, 2, 0, 0}, {1, 2}, AddResult::kMatched},
    {{0, 0, 1, 2, 3, 4, 0}, {1, 2, 3, 4}, AddResult::kMatched},  // the seventh tile completes a three
    {{0, 1, 2, 3, 4, 5, 6, 0}, {0, 1, 2, 3, 4, 5, 6}, AddResult::kRefused},
    {{5, 5, 5, 5}, {5}, AddResult::kPlaced},
};

TEST(ModelQueue, InsertionAndMatchingTable) {
    for (const QueueCase& c : kQueueCases) {
        QueueModel queue;
        AddResult last = AddResult::kPlaced;
        for (int type : c.adds)
            last = queue.Add(type);
        std::vector<int> slots;
        for (int i = 0; i < queue.Size(); ++i)
            slots.push_back(queue.Slot(i));
        EXPECT_EQ(slots, c.slots) << "case ending " << c.adds.back();
        EXPECT_EQ(last, c.last);
        for (int i = queue.Size(); i < kQueueLength; ++i)
            EXPECT_EQ(queue.Slot(i), -1);
    }
}

DealtBoard MakeBoard(const std::vector<std::pair<int, int>>& tiles) {
    DealtBoard board;
    board.types.fill(-1);
    for (auto [cell, type] : tiles) {
        board.cells.Set(cell);
        board.types[cell] = static_cast<int8_t>(type);
    }
    board.tileCount = board.cells.Count();
    return board;
}

TEST(ModelRound, CoveredTilesWaitUntilTheirCoverIsPicked) {
    const DealtBoard board =
        MakeBoard({{RegularCell(1, 0), 0}, {RegularCell(1, 10), 0}, {RegularCell(2, 0), 0}});
    RoundModel round(board);
    EXPECT_FALSE(round.CanPick(RegularCell(1, 0)));
    EXPECT_FALSE(round.CanPick(RegularCell(1, 10)));
    EXPECT_EQ(round.UncoverCount(RegularCell(2, 0)), 2);
    EXPECT_EQ(round.Pick(RegularCell(1, 0)), Outcome::kPlaying);
    EXPECT_EQ(round.Queue().Size(), 0);
    round.Pick(RegularCell(2, 0));
    EXPECT_TRUE(round.CanPick(RegularCell(1, 0)));
    round.Pick(RegularCell(1, 0));
    EXPECT_EQ(round.Pick(RegularCell(1, 10)), Outcome::kWon);
    EXPECT_EQ(round.LeftCount(), 0);
}

TEST(ModelRound, WonWithTwoLeftAndLostOnAFullQueue) {
    std::vector<std::pair<int, int>> tiles = {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}};
    const DealtBoard board = MakeBoard(tiles);
    RoundModel round(board);
    round.Pick(3);
    round.Pick(0);
    round.Pick(1);
    EXPECT_EQ(round.Pick(2), Outcome::kWon);  // the last two tiles never need to match
    EXPECT_EQ(round.LeftCount(), 2);

    std::vector<std::pair<int, int>> distinct;
    for (int t = 0; t < 7; ++t)
        distinct.push_back({t, t});
    const DealtBoard full = MakeBoard(distinct);
    RoundModel losing(full);
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(losing.Pick(t), Outcome::kPlaying);
    EXPECT_EQ(losing.Pick(6), Outcome::kLost);
    EXPECT_FALSE(losing.CanPick(6));
}

// One pile of ten beside a lone pair: starting on the pair leaves too few slots to dig the pile.
DealtBoard TrapBoard() {
    const int pileTopDown[] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 0};
    std::vector<std::pair<int, int>> tiles = {{RegularCell(1, 0), 0}, {RegularCell(1, 4), 0}};
    for (int depth = 0; depth < 10; ++depth)
        tiles.push_back({SpecialCell(9 - depth), pileTopDown[depth]});
    return MakeBoard(tiles);
}

Outcome Replay(const DealtBoard& board, const std::vector<int>& picks) {
    RoundModel round(board);
    for (int cell : picks) {
        EXPECT_TRUE(round.CanPick(cell)) << cell;
        round.Pick(cell);
    }
    return round.State();
}

TEST(ModelSolver, FindsAWinAndItReplays) {
    const DealtBoard board = MakeBoard({{RegularCell(2, 0), 4},
                                        {RegularCell(1, 0), 5},
                                        {RegularCell(1, 1), 4},
                                        {RegularCell(1, 20), 5},
                                        {RegularCell(1, 30), 4},
                                        {RegularCell(1, 40), 5}});
    const SolveResult result = Solve(board);
    ASSERT_EQ(result.verdict, Verdict::kWinnable);
    EXPECT_EQ(result.picks.size(), 6u);
    EXPECT_EQ(Replay(board, result.picks), Outcome::kWon);
}

TEST(ModelSolver, NeedsTheNonGreedyFirstPick) {
    const DealtBoard board = TrapBoard();
    RoundModel tempted(board);
    tempted.Pick(RegularCell(1, 0));
    EXPECT_EQ(Solve(tempted).verdict, Verdict::kUnwinnable);
    const SolveResult result = Solve(board);
    ASSERT_EQ(result.verdict, Verdict::kWinnable);
    EXPECT_EQ(result.picks.front(), SpecialCell(9));
    EXPECT_EQ(Replay(board, result.picks), Outcome::kWon);
}

// Every third copy lies under seven different types in pile 0, so the queue fills before any three.
DealtBoard HopelessBoard() {
    std::vector<std::pair<int, int>> tiles;
    for (int depth = 0; depth < 14; ++depth)
        tiles.push_back({SpecialCell(13 - depth), depth % 7});
    for (int depth = 0; depth < 7; ++depth)
        tiles.push_back({SpecialCell(14 + 6 - depth), depth});
    return MakeBoard(tiles);
}

TEST(ModelSolver, ProvesAHopelessBoardAndAdmitsAnExhaustedBudget) {
    const DealtBoard board = HopelessBoard();
    EXPECT_EQ(PlayHeuristic(board).outcome, Outcome::kLost);
    const SolveResult proof = Solve(board);
    EXPECT_EQ(proof.verdict, Verdict::kUnwinnable);
    EXPECT_TRUE(proof.picks.empty());

    const SolveResult cut = Solve(board, {.nodeBudget = 3});
    EXPECT_EQ(cut.verdict, Verdict::kUnknown);
    EXPECT_EQ(cut.nodes, 3u);
}

TEST(ModelHeuristic, ClearsAnOpenBoard) {
    StageLayout layout;
    for (int p = 0; p < kLayerLength; ++p)
        layout.cells.Set(RegularCell(1, p));
    layout.typeCount = 20;
    Random rand(5);
    const DealtBoard board = Deal(layout, 9, rand);
    const PlayResult result = PlayHeuristic(board);
    EXPECT_EQ(result.outcome, Outcome::kWon);
    EXPECT_EQ(result.picks.size(), 90u);
    EXPECT_EQ(Replay(board, result.picks), Outcome::kWon);
}

}  // namespace
}  // namespace qv::model
