#include "tools/model/round_model.h"

#include "core/rules/cover_graph.h"

namespace qv::model {

RoundModel::RoundModel(const rules::DealtBoard& board)
    : board_(&board), cover_(board.cells), leftCount_(board.cells.Count()) {}

int RoundModel::UncoverCount(int cell) const {
    int n = 0;
    for (int below : rules::CoverGraph::Get().Below(cell))
        if (cover_.CountOf(below) == 1 && cover_.IsOn(below)) ++n;
    return n;
}

Outcome RoundModel::Pick(int cell) {
    if (!CanPick(cell)) return outcome_;
    cover_.Remove(cell);
    if (queue_.Add(TypeOf(cell)) == AddResult::kMatched) leftCount_ -= rules::kMatchCount;
    // A win is checked before a loss: a cleared board never counts as a full queue.
    if (leftCount_ <= 2)
        outcome_ = Outcome::kWon;
    else if (queue_.IsFull())
        outcome_ = Outcome::kLost;
    return outcome_;
}

}  // namespace qv::model
