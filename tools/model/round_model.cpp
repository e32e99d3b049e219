#include "tools/model/round_model.h"

namespace qv::model {

RoundModel::RoundModel(const DealtBoard& board)
    : board_(&board), onBoard_(board.cells), leftCount_(board.cells.Count()) {
    const CoverGraph& graph = CoverGraph::Get();
    onBoard_.ForEach([&](int cell) {
        for (int below : graph.Below(cell))
            ++coverCount_[below];
    });
}

int RoundModel::UncoverCount(int cell) const {
    int n = 0;
    for (int below : CoverGraph::Get().Below(cell))
        if (coverCount_[below] == 1 && onBoard_.Test(below)) ++n;
    return n;
}

Outcome RoundModel::Pick(int cell) {
    if (!CanPick(cell)) return outcome_;
    onBoard_.Reset(cell);
    for (int below : CoverGraph::Get().Below(cell))
        --coverCount_[below];
    if (queue_.Add(TypeOf(cell)) == AddResult::kMatched) leftCount_ -= kMatchCount;
    // A win is checked before a loss: a cleared board never counts as a full queue.
    if (leftCount_ <= 2)
        outcome_ = Outcome::kWon;
    else if (queue_.IsFull())
        outcome_ = Outcome::kLost;
    return outcome_;
}

}  // namespace qv::model
