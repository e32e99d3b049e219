#pragma once
// Where each cell stands on the board and which cells can lie over which. The places are the main scene's
// (72 units a cell, even layers half a cell right and down, the piles below the grid).

#include <array>
#include <span>
#include <vector>

#include "core/rules/board_rules.h"

namespace qv::rules {

int CellX(int cell);  // centre in board units, x to the right
int CellY(int cell);  // centre in board units, y upwards

// B covers A when B's layer is higher and their 72-unit check boxes overlap A's half-size query rectangle.
bool CanCover(int upper, int lower);

// CanCover for every pair of cells, built once; the lists never change.
class CoverGraph {
  public:
    static const CoverGraph& Get();
    std::span<const int> Above(int cell) const;  // the cells that can cover `cell`
    std::span<const int> Below(int cell) const;  // the cells `cell` can cover

  private:
    CoverGraph();
    std::vector<int> above_, below_;
    std::array<int, kCellCount + 1> aboveStart_{}, belowStart_{};
};

}  // namespace qv::rules
