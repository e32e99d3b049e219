#pragma once
// Which tiles are on the board and, for every cell, how many of them lie over it. A tile that leaves or
// comes back changes only the counts of the cells under it, so the cover rule never looks at the whole
// board.

#include <array>
#include <cstdint>

#include "core/rules/cell_set.h"

namespace qv::rules {

class CoverCounts {
  public:
    CoverCounts() = default;
    explicit CoverCounts(const CellSet& on);

    bool IsOn(int cell) const { return on_.Test(cell); }
    // Whether an on tile lies over `cell`, whether or not `cell` itself is on.
    bool IsCovered(int cell) const { return count_[cell] != 0; }
    int CountOf(int cell) const { return count_[cell]; }
    const CellSet& On() const { return on_; }

    // A tile that is already where it is asked to be changes nothing.
    void Add(int cell);
    void Remove(int cell);

  private:
    CellSet on_;
    // At most 34 tiles lie over a cell (one of layer 1).
    std::array<uint8_t, kCellCount> count_{};
};

}  // namespace qv::rules
