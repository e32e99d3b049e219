// The round model must agree with the game's rules exactly, or the solver's verdicts and the generator's
// stages mean nothing for real play.
#include <gtest/gtest.h>

#include <atomic>
#include <utility>
#include <vector>

#include "core/rules/dealing.h"
#include "platform/random.h"
#include "tools/model/heuristic_player.h"
#include "tools/model/newcomer_player.h"
#include "tools/model/queue_model.h"
#include "tools/model/round_model.h"
#include "tools/model/solver.h"

namespace qv::model {
namespace {

using rules::DealtBoard;
using rules::kLayerLength;
using rules::kQueueLength;
using rules::RegularCell;
using rules::SpecialCell;

// Small hand-made boards and tables pin down the queue, the round, the solver and the two
// automatic players. MakeBoard turns (cell, type) pairs into a DealtBoard, a RoundModel starts
// from that board, and picks then go in one at a time. The solver and the players hand back their
// picks as lists of cells; Replay runs winning lists through a fresh RoundModel, so a claimed win
// also has to be legal, pick by pick. The trap board serves twice: the solver must find the way
// round it, and the newcomer must lose on it.
struct QueueCase {
    std::vector<int> adds;
    std::vector<int> slots;
    AddResult last;
};

// A tile goes in behind the last of its own kind, or at the end if there is none: 0, 1, 0 gives 0,
// 0, 1. The third of a kind takes all three out and the rest close up, so 1, 0, 2, 0, 0 ends as 1,
// 2. A refused eighth tile leaves the seven in place as they were.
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
        // Slots past the size must read -1 even where a match has just emptied them.
        for (int i = queue.Size(); i < kQueueLength; ++i)
            EXPECT_EQ(queue.Slot(i), -1);
    }
}

DealtBoard MakeBoard(const std::vector<std::pair<int, int>>& tiles) {
    DealtBoard board;
    // Cells without a tile keep type -1. The count is taken from the cell set and not from the
    // list, so a cell listed twice would count once and keep its last type.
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
    // Picking a covered tile is no error: the round goes on and the queue stays empty.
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
    // LeftCount includes tiles waiting in the queue: here one is cell 3, picked but unmatched, and
    // the other is cell 4, still on the board.
    EXPECT_EQ(round.LeftCount(), 2);

    std::vector<std::pair<int, int>> distinct;
    for (int t = 0; t < 7; ++t)
        distinct.push_back({t, t});
    const DealtBoard full = MakeBoard(distinct);
    RoundModel losing(full);
    // Six different types still leave one slot free. The seventh fills the queue without
    // completing a three, and that loses the round although the board is now empty.
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(losing.Pick(t), Outcome::kPlaying);
    EXPECT_EQ(losing.Pick(6), Outcome::kLost);
    EXPECT_FALSE(losing.CanPick(6));
}

// One pile of ten beside a lone pair: starting on the pair leaves too few slots to dig the pile.
DealtBoard TrapBoard() {
    // The pile gives no three before its seventh tile: 1, 2, 3, 1, 2, 3 takes six slots and the
    // next 1 makes the first match in the last slot. So the queue must be empty when digging
    // starts. The third 0 is at the very bottom, out of reach until then.
    const int pileTopDown[] = {1, 2, 3, 1, 2, 3, 1, 2, 3, 0};
    std::vector<std::pair<int, int>> tiles = {{RegularCell(1, 0), 0}, {RegularCell(1, 4), 0}};
    // In a pile the higher special cell lies on top, so depth 0 goes to cell 9 and depth 9 to cell
    // 0.
    for (int depth = 0; depth < 10; ++depth)
        tiles.push_back({SpecialCell(9 - depth), pileTopDown[depth]});
    return MakeBoard(tiles);
}

Outcome Replay(const DealtBoard& board, const std::vector<int>& picks) {
    RoundModel round(board);
    for (int cell : picks) {
        // Pick ignores a tile that cannot be taken, so without this check an illegal pick in the
        // list would go unnoticed.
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
    // Six picks are needed: after the first three of a kind, three tiles are left, one more than a
    // won round may leave.
    EXPECT_EQ(result.picks.size(), 6u);
    EXPECT_EQ(Replay(board, result.picks), Outcome::kWon);
}

TEST(ModelSolver, NeedsTheNonGreedyFirstPick) {
    const DealtBoard board = TrapBoard();
    RoundModel tempted(board);
    tempted.Pick(RegularCell(1, 0));
    // One 0 in the queue is enough to lose: the sixth tile of the pile then fills the seventh
    // slot, one tile before the first match.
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
    // The third copies go into cells 14 to 20, a second pile with type 0 on top. A second copy
    // from pile 0 comes free only after its upper seven, which are all different and already fill
    // the queue.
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

    // Running out of budget must give kUnknown and not kUnwinnable, since the search has proved
    // nothing. The budget is exact: three nodes allowed, three counted.
    const SolveResult cut = Solve(board, {.nodeBudget = 3});
    EXPECT_EQ(cut.verdict, Verdict::kUnknown);
    EXPECT_EQ(cut.nodes, 3u);

    // A flag set before the start must be seen before the first node is counted. Solve gets its
    // address, so the flag has to outlive the call.
    const std::atomic<bool> stop{true};
    const SolveResult stopped = Solve(board, {.stop = &stop});
    EXPECT_EQ(stopped.verdict, Verdict::kUnknown);
    EXPECT_EQ(stopped.nodes, 0u);
}

// The whole of layer 1, nothing covering anything, dealt with twenty types.
DealtBoard OpenBoard() {
    rules::StageLayout layout;
    for (int p = 0; p < kLayerLength; ++p)
        layout.cells.Set(RegularCell(1, p));
    layout.typeCount = 20;
    Random rand(5);
    return rules::Deal(layout, 9, rand);
}

TEST(ModelHeuristic, ClearsAnOpenBoard) {
    const DealtBoard board = OpenBoard();
    const PlayResult result = PlayHeuristic(board);
    EXPECT_EQ(result.outcome, Outcome::kWon);
    // Matches take tiles off in threes, so the count goes from 90 to 3 to 0 and never stops at 1
    // or 2. A win therefore takes all 90 picks.
    EXPECT_EQ(result.picks.size(), 90u);
    EXPECT_EQ(Replay(board, result.picks), Outcome::kWon);
}

struct NewcomerCase {
    const char* what;
    std::vector<std::pair<int, int>> tiles;  // cell, type
    std::vector<int> before;                 // picks made first
    int expected;                            // the cell the newcomer picks next
};

// In the queue case, type 5 counts two, one queued and one open, against one each for 6 and 4. If
// the queue were ignored, all three would tie and the lowest type, 4, would send the pick to cell
// 3.
const NewcomerCase kNewcomerCases[] = {
    {"the kind with the most uncovered tiles", {{0, 5}, {1, 6}, {2, 6}}, {}, 1},
    {"a tie goes to the lower type number", {{0, 7}, {1, 3}}, {}, 1},
    {"the queue counts too", {{0, 5}, {1, 5}, {2, 6}, {3, 4}}, {0}, 1},
    // Two of type 2 lie under the layer-2 tile and do not count; of the two open 9s, the bottom layer's.
    {"covered tiles are out of sight; the first cell of the kind",
     {{RegularCell(1, 0), 2}, {RegularCell(1, 1), 2}, {RegularCell(2, 0), 9}, {RegularCell(1, 40), 9}},
     {},
     RegularCell(1, 40)},
    {"nothing left to pick", {{0, 1}, {1, 1}, {2, 1}}, {0, 1, 2}, -1},
};

TEST(ModelNewcomer, PickTable) {
    for (const NewcomerCase& c : kNewcomerCases) {
        const DealtBoard board = MakeBoard(c.tiles);
        RoundModel round(board);
        for (int cell : c.before)
            round.Pick(cell);
        EXPECT_EQ(ChooseNewcomerPick(round), c.expected) << c.what;
    }
}

TEST(ModelNewcomer, WinsAnOpenBoardAndFallsIntoTheTrap) {
    const DealtBoard open = OpenBoard();
    const PlayResult cleared = PlayNewcomer(open);
    EXPECT_EQ(cleared.outcome, Outcome::kWon);
    EXPECT_EQ(Replay(open, cleared.picks), Outcome::kWon);

    // With no look-ahead it takes the open pair first and leaves too few slots to dig the pile.
    const PlayResult trapped = PlayNewcomer(TrapBoard());
    // The pair holds two slots, so 1, 2, 3, 1, 2 from the pile fills the other five without a
    // three.
    EXPECT_EQ(trapped.outcome, Outcome::kLost);
    ASSERT_GE(trapped.picks.size(), 2u);
    EXPECT_EQ(trapped.picks[0], RegularCell(1, 0));
    EXPECT_EQ(trapped.picks[1], RegularCell(1, 4));
}

}  // namespace
}  // namespace qv::model
