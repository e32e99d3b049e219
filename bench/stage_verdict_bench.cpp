// The editor's verdict: how long the worker takes over a grid full on all fourteen layers (the most a
// designer can paint), over a typical stage of the game's database and over a grid the solver cannot
// decide, and how soon it lets go of a full grid's judging when the editor closes.

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "core/rules/stage_text.h"
#include "editor/stage_verdict.h"

namespace qv {
namespace {

// Typical of the later chapters: about 200 tiles on seven layers.
constexpr int kBuiltInStage = 750;

rules::StageLayout FullGrid() {
    rules::StageLayout layout;
    for (int cell = 0; cell < rules::kSpecialOffset; ++cell)
        layout.cells.Set(cell);
    layout.typeCount = 7;  // what the editor starts a round with when the type field is empty
    return layout;
}

rules::StageLayout BuiltInStage() {
    std::ifstream file(QUORVEL_SOURCE_DIR "/data/TileStageDB.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::string db = text.str();
    const rules::StageRecords records =
        rules::ReadStageText(db, rules::RecordKind::kGame, rules::TextLife::kPassing, [](const auto&) {});
    return rules::ReadLayout(records.size() > kBuiltInStage ? records[kBuiltInStage] : "",
                             rules::RecordKind::kGame);
}

void Judge(benchmark::State& state, const rules::StageLayout& layout, int stageNum) {
    std::optional<StageVerdict> verdict;
    for (auto _ : state) {
        verdict = JudgeStage(layout, stageNum);
        benchmark::DoNotOptimize(verdict);
    }
    if (!verdict || verdict->kind != StageVerdictKind::kJudged) {
        state.SkipWithError("the grid was not judged");
        return;
    }
    state.counters["tiles"] = verdict->tileCount;
    state.counters["deals"] = verdict->deals;
    state.counters["solver_wins"] = verdict->solverWins;
    state.counters["unknown"] = verdict->unknown;
    state.counters["bot_wins"] = verdict->botWins;
}

// Budget: 3 s on one core, the longest a designer waits after an edit.
void BM_VerdictFullGrid(benchmark::State& state) {
    Judge(state, FullGrid(), 1);
}
BENCHMARK(BM_VerdictFullGrid)->Iterations(2)->Unit(benchmark::kMillisecond);

// Budget: 0.5 s.
void BM_VerdictBuiltInStage(benchmark::State& state) {
    Judge(state, BuiltInStage(), kBuiltInStage);
}
BENCHMARK(BM_VerdictBuiltInStage)->Iterations(3)->Unit(benchmark::kMillisecond);

// Budget: 2 s. Fifteen stacks of nine, apart, and 32 types: the solver decides no deal, so every deal
// spends its whole node budget, the slowest a grid of this size can be.
void BM_VerdictUndecidedGrid(benchmark::State& state) {
    rules::StageLayout layout;
    layout.typeCount = 32;
    for (int stack = 0; stack < 15; ++stack)
        for (int layer = 1; layer <= 9; ++layer)
            layout.cells.Set(rules::RegularCell(layer, 18 * (stack / 5) + 2 * (stack % 5)));
    Judge(state, layout, 1);
}
BENCHMARK(BM_VerdictUndecidedGrid)->Iterations(2)->Unit(benchmark::kMillisecond);

// Budget: 60 ms: the solver stops at once, but a heuristic round under way (up to 50 ms on a full grid)
// plays on to its end. The worker is destroyed a while into a full grid's judging; a newer request stops an
// older judging the same way, so this is also how late a stale judging lets go of the core.
void BM_WorkerStopsAFullGrid(benchmark::State& state) {
    const rules::StageLayout layout = FullGrid();
    for (auto _ : state) {
        state.PauseTiming();
        auto worker = std::make_unique<StageVerdictWorker>();
        worker->Request(layout, 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        state.ResumeTiming();
        worker.reset();
    }
}
BENCHMARK(BM_WorkerStopsAFullGrid)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
