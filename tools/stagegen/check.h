#pragma once
// A quick difficulty check of generated stages: many deals per stage, made the way the game deals them,
// each solved with a small search budget and played by the heuristic player.

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/rules/stage_record.h"

namespace qv::stagegen {

struct StageScore {
    int tiles = 0;
    int winnable = 0, unwinnable = 0, unknown = 0;  // solver verdicts
    int heuristicWins = 0;
    int newcomerWins = 0;
    int deals = 0;
};

// The share of `deals` deals of stage `stage` that the newcomer wins, for the generator's trials. The deals
// are fixed by the stage and the deal's number, so two boards measured for one stage meet the same run of
// deals, and they are none of the ones ScoreStages plays.
double NewcomerShare(const rules::StageLayout& layout, int stage, int deals);

// Scores every record over `deals` deals, on all cores.
std::vector<StageScore> ScoreStages(const std::vector<std::string>& records, int deals, uint64_t nodeBudget);
// One line per chapter: mean solvable share, unknown share, heuristic and newcomer win rates, the weakest
// stages and the steepest step down from one stage to the next.
void PrintChapterSummary(const std::vector<StageScore>& scores, std::ostream& out);

}  // namespace qv::stagegen
