// The rules model's costs: how long the solver takes on a full-size stage, how many picks a second the
// round model makes, which bounds every stage report and generator run, and how long the newcomer takes
// over a whole round, which the generator pays thousands of times for the first chapters.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numeric>
#include <random>
#include <vector>

#include "core/rules/dealing.h"
#include "platform/random.h"
#include "tools/model/newcomer_player.h"
#include "tools/model/round_model.h"
#include "tools/model/solver.h"

namespace qv::model {
namespace {

using rules::DealtBoard;
using rules::kLayerLength;
using rules::StageLayout;

constexpr int kTiles = 150;
constexpr int kStageNum = 500;  // any later stage: the deal then cycles the pool
constexpr uint64_t kBudget = 500'000;

// 150 tiles spread at random over the bottom `layers` layers, like a late stage's heap.
StageLayout Heap(int layers, uint32_t seed) {
    std::vector<int> cells(static_cast<size_t>(layers * kLayerLength));
    std::iota(cells.begin(), cells.end(), 0);
    std::mt19937 gen(seed);
    std::shuffle(cells.begin(), cells.end(), gen);
    StageLayout layout;
    layout.typeCount = 12;
    for (int i = 0; i < kTiles; ++i)
        layout.cells.Set(cells[static_cast<size_t>(i)]);
    return layout;
}

// Three heaps on 5, 6 and 7 layers, four deals of each.
std::vector<DealtBoard> Boards() {
    std::vector<DealtBoard> boards;
    for (int layers = 5; layers <= 7; ++layers) {
        const StageLayout layout = Heap(layers, static_cast<uint32_t>(layers));
        for (uint64_t deal = 0; deal < 4; ++deal) {
            Random rand(1000 * static_cast<uint64_t>(layers) + deal);
            boards.push_back(rules::Deal(layout, kStageNum, rand));
        }
    }
    return boards;
}

// Budget: 20 ms median. A report of 1,500 stages x 200 deals runs 300,000 of these over every core.
void BM_SolveDeal150(benchmark::State& state) {
    const std::vector<DealtBoard> boards = Boards();
    std::vector<double> seconds;
    uint64_t nodes = 0, unknown = 0;
    size_t next = 0;
    for (auto _ : state) {
        const DealtBoard& board = boards[next++ % boards.size()];
        const auto start = std::chrono::steady_clock::now();
        const SolveResult result = Solve(board, {kBudget});
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        seconds.push_back(took.count());
        nodes += result.nodes;
        unknown += result.verdict == Verdict::kUnknown;
    }
    std::nth_element(seconds.begin(), seconds.begin() + seconds.size() / 2, seconds.end());
    state.counters["median_ms"] = 1000 * seconds[seconds.size() / 2];
    state.counters["nodes_per_s"] =
        benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
    state.counters["unknown_share"] = static_cast<double>(unknown) / static_cast<double>(seconds.size());
}
BENCHMARK(BM_SolveDeal150)->UseManualTime()->Iterations(24)->Unit(benchmark::kMillisecond);

// Budget: 1 million picks a second. Random legal picks from the start of a round until it ends, then the
// round begins again on the same deal.
void BM_RandomPicks(benchmark::State& state) {
    const DealtBoard board = Boards().front();
    const RoundModel start(board);
    std::mt19937 gen(7);
    std::vector<int> pickable;
    int64_t picks = 0;
    for (auto _ : state) {
        RoundModel round = start;
        while (round.State() == Outcome::kPlaying) {
            pickable.clear();
            round.ForEachPickable([&](int cell) { pickable.push_back(cell); });
            if (pickable.empty()) break;
            round.Pick(pickable[gen() % pickable.size()]);
            ++picks;
        }
        benchmark::DoNotOptimize(round.LeftCount());
    }
    state.SetItemsProcessed(picks);
}
BENCHMARK(BM_RandomPicks)->Unit(benchmark::kMicrosecond);

// Budget: 50 microseconds a round on these 150-tile heaps; the first chapters' stages are about half as big.
void BM_NewcomerRound(benchmark::State& state) {
    const std::vector<DealtBoard> boards = Boards();
    size_t next = 0;
    int64_t picks = 0;
    for (auto _ : state) {
        const PlayResult result = PlayNewcomer(boards[next++ % boards.size()]);
        picks += static_cast<int64_t>(result.picks.size());
        benchmark::DoNotOptimize(result.outcome);
    }
    state.SetItemsProcessed(picks);
}
BENCHMARK(BM_NewcomerRound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv::model

BENCHMARK_MAIN();
