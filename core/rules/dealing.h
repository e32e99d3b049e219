#pragma once
// How a stage is dealt: the types come in threes, two start triples among the first five pictures, then a
// cycle through a shuffled pool of the others, all shuffled and given out in cell order.

#include <array>
#include <cstdint>
#include <vector>

#include "core/rules/board_rules.h"
#include "core/rules/cell_set.h"
#include "core/rules/stage_record.h"

namespace qv {
class Random;
}

namespace qv::rules {

// One pass of the dealing shuffle: for n from the length down to 2, swap entry Next(n) with entry n - 1.
// Every use shuffles twice.
void Shuffle(std::vector<int>& list, Random& rand);

// The types a deal of `tileCount` tiles hands out, before the list is shuffled, drawing from `rand` in the
// game's order. The first stage (`stageNum` 0) has a fixed list of its own, whatever its record says.
std::vector<int> MakeDealingList(int tileCount, int typeCount, int stageNum, Random& rand);

// The fewest tiles a deal of stage `stageNum` gives out whole: with fewer, only part of the shuffled list is
// dealt (three tiles get three of the two start triples' six entries; the first stage's list holds 24).
int FewestTilesDealtWhole(int stageNum);
// Whether every type of any deal of `tileCount` tiles comes in threes: the count is a multiple of three and
// the whole list is dealt. The first stage's tiles beyond its 24 get type 0, so they come in threes too.
bool DealsInThrees(int tileCount, int stageNum);

struct DealtBoard {
    CellSet cells;
    std::array<int8_t, kCellCount> types{};  // -1 where no tile stands
    int tileCount = 0;
};

// The whole deal: the list, shuffled twice, given out in cell order. A tile count that is not a multiple
// of three runs out of list: the last tiles get type 0.
DealtBoard Deal(const StageLayout& layout, int stageNum, Random& rand);

}  // namespace qv::rules
