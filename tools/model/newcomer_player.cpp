#include "tools/model/newcomer_player.h"

#include <array>

namespace qv::model {

int ChooseNewcomerPick(const RoundModel& round) {
    // Without the queue in the count this player would start a new kind with nearly every pick and fill
    // the queue within a few turns; a kind already waiting there is the most obvious one to tap.
    std::array<int, rules::kTypeCount> inSight{};
    const QueueModel& queue = round.Queue();
    for (int slot = 0; slot < queue.Size(); ++slot)
        ++inSight[queue.Slot(slot)];
    std::array<int, rules::kTypeCount> firstCell;
    firstCell.fill(-1);
    round.ForEachPickable([&](int cell) {
        const int type = round.TypeOf(cell);
        ++inSight[type];
        if (firstCell[type] < 0) firstCell[type] = cell;  // cells come in increasing order
    });
    int best = -1;
    for (int type = 0; type < rules::kTypeCount; ++type)
        if (firstCell[type] >= 0 && (best < 0 || inSight[type] > inSight[best])) best = type;
    return best < 0 ? -1 : firstCell[best];
}

PlayResult PlayNewcomer(const rules::DealtBoard& board) {
    return PlayRound(board, ChooseNewcomerPick);
}

}  // namespace qv::model
