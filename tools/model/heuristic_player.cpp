#include "tools/model/heuristic_player.h"

#include <algorithm>

#include "core/rules/cover_graph.h"

namespace qv::model {

namespace {

// What picking `cell` opens up: tiles that join a type waiting in the queue count double.
int OpeningValue(const RoundModel& round, int cell) {
    int value = 0;
    for (int below : rules::CoverGraph::Get().Below(cell))
        if (round.IsOn(below) && round.CoverCountOf(below) == 1)
            value += round.Queue().CountOf(round.TypeOf(below)) > 0 ? 2 : 1;
    return value;
}

}  // namespace

int ScorePick(const RoundModel& round, int cell) {
    const QueueModel& queue = round.Queue();
    const int type = round.TypeOf(cell);
    const int inQueue = queue.CountOf(type);
    const int opening = OpeningValue(round, cell);
    if (inQueue == rules::kMatchCount - 1) return 4000 + opening;
    if (queue.Size() == rules::kQueueLength - 1)
        return -1;  // the seventh slot with no three: the round is lost
    int partners = 0;
    round.ForEachPickable([&](int other) {
        if (other != cell && round.TypeOf(other) == type) ++partners;
    });
    // A three that lies open for the taking costs no slot for long.
    if (inQueue + 1 + partners >= rules::kMatchCount) return 3000 + 10 * inQueue + opening;
    // Otherwise dig, and the fuller the queue the more a tile that starts a new type costs.
    return 1000 + 200 * inQueue - (inQueue == 0 ? 100 * queue.Size() : 0) + 20 * opening;
}

int ChooseHeuristicPick(const RoundModel& round) {
    int best = -1;
    int bestScore = 0;
    round.ForEachPickable([&](int cell) {
        const int score = ScorePick(round, cell);
        if (best < 0 || score > bestScore) {
            best = cell;
            bestScore = score;
        }
    });
    return best;
}

PlayResult PlayHeuristic(const rules::DealtBoard& board) {
    return PlayRound(board, ChooseHeuristicPick);
}

}  // namespace qv::model
