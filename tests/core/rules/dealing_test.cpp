// The deal: which types a stage gets, in which order the generator is drawn, and where the types go.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/rules/dealing.h"
#include "platform/random.h"

namespace qv::rules {
namespace {

// The 24 tiles split into 6 for the two start triples and 18 for six triples from the pool. With
// four pool types the cycle reads a, b, c, d, a, b, so its entries 4 and 5 must equal entries 0
// and 1.
TEST(Dealing, LaterStagesStartWithTwoLowTriplesThenCycleThePool) {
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
    // A set of size four proves that the first round of the cycle repeats no type.
    const std::set<int> pool(cycle.begin(), cycle.begin() + 4);
    EXPECT_EQ(pool.size(), 4u);
    EXPECT_FALSE(pool.contains(v) || pool.contains(w));
}

// The two start triples use up all six tiles, so the type count of 30 adds nothing to the list.
// Twenty seeds check that the two types differ whatever is drawn.
TEST(Dealing, SixTilesHoldOnlyTheStartTriples) {
    for (uint64_t seed = 0; seed < 20; ++seed) {
        Random rand(seed);
        const std::vector<int> list = MakeDealingList(6, 30, 3, rand);
        ASSERT_EQ(list.size(), 6u);
        EXPECT_NE(list[0], list[3]);
    }
}

TEST(Dealing, FirstStageIsFixedAndSurplusTilesGetTypeZero) {
    StageLayout layout;
    for (int p = 0; p < 25; ++p)
        layout.cells.Set(RegularCell(1, p));
    Random rand(3);
    const DealtBoard board = Deal(layout, 0, rand);
    std::map<int, int> counts;
    for (int p = 0; p < 25; ++p)
        ++counts[board.types[RegularCell(1, p)]];
    // The fixed list holds 24 entries: nine of type 0, nine of type 2 and six of type 25. The 25th
    // tile lies past its end and takes type 0, hence ten.
    EXPECT_EQ(counts, (std::map<int, int>{{0, 10}, {2, 9}, {25, 6}}));
    EXPECT_EQ(board.types[RegularCell(1, 25)], -1);
}

TEST(Dealing, ListIsShuffledTwiceAndGivenOutLayersFirstThenSpecial) {
    StageLayout layout;
    // The cells are set out of deal order, so a deal that followed the order of setting would
    // fail.
    const std::vector<int> order = {RegularCell(1, 89), RegularCell(2, 0), RegularCell(14, 3),
                                    SpecialCell(0),     SpecialCell(125),  RegularCell(1, 5)};
    for (int cell : order)
        layout.cells.Set(cell);
    layout.typeCount = 10;
    // Equal seeds give equal numbers. The twin repeats the draws Deal must make, the list first
    // and then two shuffles, so a draw added between them or a changed order gives other types.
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

// Whether a deal of `tiles` on stage `stageNum` came out with every type in threes.
bool DealtInThrees(int tiles, int stageNum, uint64_t seed) {
    StageLayout layout;
    for (int cell = 0; cell < tiles; ++cell)
        layout.cells.Set(cell);
    layout.typeCount = 9;
    Random rand(seed);
    const DealtBoard board = Deal(layout, stageNum, rand);
    std::map<int, int> counts;
    layout.cells.ForEach([&](int cell) { ++counts[board.types[cell]]; });
    // An empty board has no counts, and all_of over nothing is true, so zero tiles pass as dealt
    // in threes.
    return std::all_of(counts.begin(), counts.end(), [](const auto& count) { return count.second % 3 == 0; });
}

// The rule against real deals: where it promises threes every seed keeps the promise, and where it does
// not, some seed breaks a three.
TEST(Dealing, DealsInThreesAgreesWithTheDeals) {
    for (int stageNum : {0, 1, 37}) {
        for (int tiles = 0; tiles <= 60; ++tiles) {
            // One broken three turns this false for good, and the remaining seeds are then
            // skipped.
            bool always = true;
            for (uint64_t seed = 0; seed < 30; ++seed)
                always = always && DealtInThrees(tiles, stageNum, seed);
            EXPECT_EQ(DealsInThrees(tiles, stageNum), always) << tiles << " tiles on stage " << stageNum;
        }
    }
    // Stage 0 needs the 24 tiles of its fixed list, while a later stage is whole from the six
    // tiles of its two start triples.
    EXPECT_EQ(FewestTilesDealtWhole(0), 24);
    EXPECT_EQ(FewestTilesDealtWhole(5), 6);
}

}  // namespace
}  // namespace qv::rules
