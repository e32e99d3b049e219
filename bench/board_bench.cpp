// The board's costs outside the frame loop: reading the stage database when the main scene starts.

#include <benchmark/benchmark.h>

#include <random>
#include <sstream>
#include <string>

#include "core/stage_map_manager.h"

namespace qv {
namespace {

constexpr int kStages = 1500;

// A database as big as the game's: 1,500 records of about a hundred tiles, "," and a line break between.
std::string StageDatabaseText() {
    std::mt19937 gen(1500);
    std::uniform_int_distribution<int> cell(0, 1385), typeCount('D', 'Z');
    std::string text;
    for (int stage = 0; stage < kStages; ++stage) {
        std::string record(StageMapManager::kRecordLength, '0');
        for (int tile = 0; tile < 120; ++tile)
            record[static_cast<size_t>(cell(gen))] = '1';
        record.back() = static_cast<char>(typeCount(gen));
        if (stage > 0) text += ",\n";
        text += record;
    }
    return text;
}

// Budget: 2 ms. The load runs inside the main scene's first frame, next to every other manager's start,
// so it may take only a small share of that frame.
void BM_LoadStageDatabase(benchmark::State& state) {
    const std::string text = StageDatabaseText();
    StageMapManager db;
    std::ostringstream log;
    for (auto _ : state) {
        db.LoadDBText(text, log);
        benchmark::DoNotOptimize(db.listStageDB.data());
    }
    if (db.listStageDB.size() != kStages || !log.str().empty())
        state.SkipWithError("the database did not load whole");
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadStageDatabase)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
