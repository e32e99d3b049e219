// The board's costs: the full cover re-check of a full board (settled and just dealt, each beside every
// pair compared), and one pick's logic.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "bench/headless_session.h"
#include "core/game_master.h"
#include "core/stage_map_manager.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {
namespace {

// The real main scene on the headless backend with every one of the 1,386 cells dealt and settled.
class FullBoard {
  public:
    // With no record given, every cell of the board holds a tile.
    explicit FullBoard(std::string record = {}) {
        SceneManager::Get().LoadScene("MainScene");
        // The loading sequence deals (and parks) a board of its own; the measured round comes after it.
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        if (record.empty()) {
            record.assign(StageMapManager::kRecordLength, '1');
            record.back() = 'Z';
        }
        Instance<StageMapManager>().listStageDB = rules::StageRecords(4, record);
        Instance<PlayerInfoManager>().currentStageNum = 3;
        gm().InitGame(false);
        headless::RunFor(4);
    }
    GameMaster& gm() { return Instance<GameMaster>(); }

  private:
    bench::HeadlessSession session_{"board-bench"};
};

using Clock = std::chrono::steady_clock;

double Micros(Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count();
}

// The value below which `share` of the samples lie (0.5 the median, 0.99 the 99th percentile).
double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    const auto k = static_cast<std::ptrdiff_t>(share * static_cast<double>(samples.size() - 1));
    std::nth_element(samples.begin(), samples.begin() + k, samples.end());
    return samples[static_cast<size_t>(k)];
}

// The same decisions without any help: every on tile against every other, from the check boxes. Each
// re-check benchmark times it in its own run, so the ratio compares like with like.
class BruteForceCover {
  public:
    explicit BruteForceCover(GameMaster& gm) {
        gm.ForEachBoardTile([&](Tile& t) { tiles_.push_back(&t); });
        for (const Tile* t : tiles_)
            boxes_.push_back(t->element()->Get<BoxCollider>()->WorldRect());
    }
    int CoveredCount() const {
        int covered = 0;
        for (size_t a = 0; a < tiles_.size(); ++a) {
            if (!tiles_[a]->isOn) continue;
            const Rect2 query{boxes_[a].center, boxes_[a].halfExtents * 0.5f};
            for (size_t b = 0; b < tiles_.size(); ++b)
                if (tiles_[b]->isOn && tiles_[b]->tileLayerNumber > tiles_[a]->tileLayerNumber &&
                    boxes_[b].Overlaps(query)) {
                    ++covered;
                    break;
                }
        }
        return covered;
    }
    double MedianMicros() const {
        constexpr int kRuns = 31;
        std::vector<double> times;
        for (int run = 0; run < kRuns; ++run) {
            const auto start = Clock::now();
            benchmark::DoNotOptimize(CoveredCount());
            times.push_back(Micros(Clock::now() - start));
        }
        return Percentile(std::move(times), 0.5);
    }

  private:
    std::vector<Tile*> tiles_;
    std::vector<Rect2> boxes_;
};

// Every on tile back to the state a deal leaves it in: uncovered, its cover hidden, the board parked.
void LikeJustDealt(GameMaster& gm) {
    gm.objTileSlot->rect.anchoredPosition = GameMaster::kBoardParked;
    gm.ForEachBoardTile([](Tile& t) {
        if (t.isOn) t.Init(t.tileTypeNumber);
    });
}

// Budget: 10 microseconds for the whole board, and at least a hundred times faster than the brute force.
// Argument 0: the board settled, nothing to change; 1: just dealt, every tile uncovered and nearly all of
// them to cover.
void BM_CoverRecheckFullBoard(benchmark::State& state) {
    FullBoard board;
    GameMaster& gm = board.gm();
    const bool justDealt = state.range(0) == 1;
    const double bruteForce = BruteForceCover(gm).MedianMicros();
    std::vector<double> times;
    for (auto _ : state) {
        if (justDealt) LikeJustDealt(gm);
        const auto start = Clock::now();
        gm.RecheckCoverAll();
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(Micros(took));
        if (justDealt) gm.objTileSlot->rect.anchoredPosition = GameMaster::kBoardRest;
    }
    const double median = Percentile(std::move(times), 0.5);
    state.counters["median_us"] = median;
    state.counters["bruteForce_us"] = bruteForce;
    state.counters["timesFaster"] = median > 0 ? bruteForce / median : 0;
}
BENCHMARK(BM_CoverRecheckFullBoard)
    ->ArgName("justDealt")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A stage as the game ships them: the last of the built-in database (120 tiles on six layers).
std::string ShippedStage() {
    StageMapManager db;
    std::ostringstream log;
    db.LoadDBText(Files::BuiltinStageText(), log);
    return std::string(db.listStageDB.back());
}

void BM_CoverRecheckShippedStage(benchmark::State& state) {
    FullBoard board(ShippedStage());
    for (auto _ : state)
        board.gm().RecheckCoverAll();
    state.counters["tiles"] = board.gm().totalCount;
}
BENCHMARK(BM_CoverRecheckShippedStage)->Unit(benchmark::kMicrosecond);

void BM_CoverRecheckBruteForce(benchmark::State& state) {
    FullBoard board;
    const BruteForceCover bruteForce(board.gm());
    int covered = 0;
    for (auto _ : state) {
        covered = bruteForce.CoveredCount();
        benchmark::DoNotOptimize(covered);
    }
    state.counters["covered"] = covered;
}
BENCHMARK(BM_CoverRecheckBruteForce)->Unit(benchmark::kMicrosecond);

// Budget: 1 microsecond at the 99th percentile. Each pick is timed on its own: a pick of an uncovered tile,
// then, untimed, its take-back by hand so every pick starts from the same board: the queue and history
// emptied and the tile landed back on the board. Argument 0: the full board (a tile of layer 14 over
// thirteen others); 1: the shipped stage.
void BM_PickLogic(benchmark::State& state) {
    FullBoard board(state.range(0) == 0 ? std::string() : ShippedStage());
    GameMaster& gm = board.gm();
    Tile* tile = nullptr;
    gm.ForEachBoardTile([&](Tile& t) {
        if (t.isOn && t.isEnable && (!tile || t.tileLayerNumber > tile->tileLayerNumber)) tile = &t;
    });
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        gm.OnSelectedTile(tile);
        const auto took = Clock::now() - start;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.push_back(Micros(took));

        Tweens::KillAll(false);
        StopAllRoutines(&gm);
        gm.listTileHistory.clear();
        gm.arrayQueueTileTypes.fill(-1);
        gm.arrayAnimTileTargets.fill(-1);
        gm.OnFinishedAnimReverse(tile);
    }
    if (tile->isOn == false || !tile->isEnable) state.SkipWithError("the tile did not come back uncovered");
    state.counters["median_us"] = Percentile(times, 0.5);
    state.counters["p99_us"] = Percentile(std::move(times), 0.99);
}
BENCHMARK(BM_PickLogic)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
