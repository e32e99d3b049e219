#pragma once
// One round on a dealt board: which tiles are still on it, which of them are uncovered, and the queue.

#include <array>
#include <cstdint>

#include "core/rules/cell_set.h"
#include "core/rules/dealing.h"
#include "tools/model/queue_model.h"

namespace qv::model {

enum class Outcome { kPlaying, kWon, kLost };

class RoundModel {
  public:
    // The board must outlive the round; copies share it.
    explicit RoundModel(const rules::DealtBoard& board);

    bool IsOn(int cell) const { return onBoard_.Test(cell); }
    bool IsUncovered(int cell) const { return coverCount_[cell] == 0; }
    int CoverCountOf(int cell) const { return coverCount_[cell]; }  // on-board tiles lying over `cell`
    bool CanPick(int cell) const { return outcome_ == Outcome::kPlaying && IsOn(cell) && IsUncovered(cell); }
    // Moves the tile to the queue; a pick that CanPick refuses changes nothing.
    Outcome Pick(int cell);

    template <typename F>
    void ForEachPickable(F&& f) const {
        if (outcome_ != Outcome::kPlaying) return;
        onBoard_.ForEach([&](int cell) {
            if (coverCount_[cell] == 0) f(cell);
        });
    }
    // The tiles that picking `cell` would uncover.
    int UncoverCount(int cell) const;

    int TypeOf(int cell) const { return board_->types[cell]; }
    const rules::CellSet& OnBoard() const { return onBoard_; }
    const QueueModel& Queue() const { return queue_; }
    int LeftCount() const { return leftCount_; }  // on the board or in the queue
    Outcome State() const { return outcome_; }

  private:
    const rules::DealtBoard* board_;
    rules::CellSet onBoard_;
    std::array<uint8_t, rules::kCellCount> coverCount_{};  // on-board tiles lying over each cell
    QueueModel queue_;
    int leftCount_;
    Outcome outcome_ = Outcome::kPlaying;
};

}  // namespace qv::model
