#pragma once
// One round on a dealt board: which tiles are still on it, which of them are uncovered, and the queue.

#include "core/rules/cell_set.h"
#include "core/rules/cover_counts.h"
#include "core/rules/dealing.h"
#include "tools/model/queue_model.h"

namespace qv::model {

enum class Outcome { kPlaying, kWon, kLost };

class RoundModel {
  public:
    // The board must outlive the round; copies share it.
    explicit RoundModel(const rules::DealtBoard& board);

    bool IsOn(int cell) const { return cover_.IsOn(cell); }
    bool IsUncovered(int cell) const { return !cover_.IsCovered(cell); }
    int CoverCountOf(int cell) const { return cover_.CountOf(cell); }  // on-board tiles lying over `cell`
    bool CanPick(int cell) const { return outcome_ == Outcome::kPlaying && IsOn(cell) && IsUncovered(cell); }
    // Moves the tile to the queue; a pick that CanPick refuses changes nothing.
    Outcome Pick(int cell);

    template <typename F>
    void ForEachPickable(F&& f) const {
        if (outcome_ != Outcome::kPlaying) return;
        cover_.On().ForEach([&](int cell) {
            if (!cover_.IsCovered(cell)) f(cell);
        });
    }
    // The tiles that picking `cell` would uncover.
    int UncoverCount(int cell) const;

    int TypeOf(int cell) const { return board_->types[cell]; }
    const rules::CellSet& OnBoard() const { return cover_.On(); }
    const QueueModel& Queue() const { return queue_; }
    int LeftCount() const { return leftCount_; }  // on the board or in the queue
    Outcome State() const { return outcome_; }

  private:
    const rules::DealtBoard* board_;
    rules::CoverCounts cover_;
    QueueModel queue_;
    int leftCount_;
    Outcome outcome_ = Outcome::kPlaying;
};

}  // namespace qv::model
