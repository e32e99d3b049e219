#include "tools/model/round_model.h"

#include "core/rules/cover_graph.h"

namespace qv::model {

RoundModel::RoundModel(const rules::DealtBoard& board)
    : board_(&board), onBoard_(board.cells), leftCount_(board.cells.Count()) {
    const rules::CoverGraph& graph = rules::CoverGraph::Get();
    onBoard_.ForEach([&](int cell) {
        for (int below : graph.Below(cell))
            ++coverCount_[below];
    });
}

int RoundModel::UncoverCount(int cell) const {
    int n = 0;
    for (int below : rules::CoverGraph::Get().Below(cell))
        if (coverCount_[below] == 1 && onBoard_.Test(below)) ++n;
    return n;
}

Outcome RoundModel::Pick(int cell) {
    if (!CanPick(cell)) return outcome_;
    onBoard_.Reset(cell);
    for (int below : rules::CoverGraph::Get().Below(cell))
        --coverCount_[below];
    if (queue_.Add(TypeOf(cell)) == AddResult::kMatched) leftCount_ -= rules::kMatchCount;
    // A win is checked before a loss: a cleared board never counts as a full queue.
    if (leftCount_ <= 2)
        outcome_ = Outcome::kWon;
    else if (queue_.IsFull())
        outcome_ = Outcome::kLost;
    return outcome_;
}

}  // namespace qv::model
