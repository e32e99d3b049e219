#pragma once
// A whole round played by a player that chooses one pick at a time from what it sees.

#include <vector>

#include "core/rules/dealing.h"
#include "tools/model/round_model.h"

namespace qv::model {

// A player: the cell to pick next, or -1 when it sees nothing it can pick.
using ChoosePick = int (*)(const RoundModel& round);

struct PlayResult {
    Outcome outcome = Outcome::kPlaying;  // kPlaying only when the round stalled with no pick left
    std::vector<int> picks;
};

PlayResult PlayRound(const rules::DealtBoard& board, ChoosePick choose);

}  // namespace qv::model
