#pragma once
// Play as a good player does, without search: finish threes, build pairs, open up the board, and never
// fill the last slot with a tile that matches nothing.

#include "tools/model/play_round.h"

namespace qv::model {

// Higher is better; a pick that loses at once scores below zero.
int ScorePick(const RoundModel& round, int cell);
// The best pick by ScorePick, or -1 when nothing can be picked.
int ChooseHeuristicPick(const RoundModel& round);

PlayResult PlayHeuristic(const rules::DealtBoard& board);

}  // namespace qv::model
