/*
 * Drives a round with the given chooser until it is decided or the chooser gives up.
 */
#include "tools/model/play_round.h"

namespace qv::model {

PlayResult PlayRound(const rules::DealtBoard& board, ChoosePick choose) {
    RoundModel round(board);
    PlayResult result;
    while (round.State() == Outcome::kPlaying) {
        const int cell = choose(round);
        if (cell < 0) break;
        result.picks.push_back(cell);
        // The chooser must return a pickable cell: a refused pick leaves the round unchanged.
        round.Pick(cell);
    }
    result.outcome = round.State();
    return result;
}

}  // namespace qv::model
