#pragma once
// Play as someone new to the game does: tap the kind there is most of in sight, with no look-ahead and no
// items. The early stages are tuned so that this player wins them.

#include "tools/model/play_round.h"

namespace qv::model {

// Of the kinds with an uncovered tile, the one with the most tiles in sight: uncovered on the board plus
// waiting in the queue. Ties go to the lower type number. Of that kind, the first uncovered tile in the
// record's cell order (bottom layer first, the piles last). -1 when nothing can be picked.
int ChooseNewcomerPick(const RoundModel& round);

PlayResult PlayNewcomer(const rules::DealtBoard& board);

}  // namespace qv::model
