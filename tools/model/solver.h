#pragma once
// Depth-first search with full knowledge of a dealt board: a pick order that wins, a proof that none does,
// or "unknown" once the node budget runs out.

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/rules/dealing.h"
#include "tools/model/round_model.h"

namespace qv::model {

enum class Verdict { kWinnable, kUnwinnable, kUnknown };

struct SolverOptions {
    uint64_t nodeBudget = 2'000'000;
    // Another thread may raise it to end the search early; the verdict is then "unknown".
    const std::atomic<bool>* stop = nullptr;
};

struct SolveResult {
    Verdict verdict = Verdict::kUnknown;
    std::vector<int> picks;  // cells in pick order; filled when winnable
    uint64_t nodes = 0;      // positions searched
};

// Dead positions are remembered by a 128-bit hash of (tiles on the board, queue contents); a collision,
// which would wrongly prune a position, is vanishingly unlikely at any budget that fits in memory.
SolveResult Solve(const rules::DealtBoard& board, const SolverOptions& options = {});
// The same from a round already under way; the picks continue from there.
SolveResult Solve(const RoundModel& round, const SolverOptions& options = {});

}  // namespace qv::model
