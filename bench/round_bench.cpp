// The main scene in a round: loading it (every tile, the HUD and the popups), and one frame of play with the
// HUD over a dealt stage.

#include <benchmark/benchmark.h>

#include "bench/headless_session.h"
#include "core/game_master.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {
namespace {

// The local services' files go to a folder of the benchmark's own.
struct Session : bench::HeadlessSession {
    Session() : HeadlessSession("round-bench") {}
};

void BM_LoadMainScene(benchmark::State& state) {
    Session session;
    for (auto _ : state) {
        SceneManager::Get().LoadScene("MainScene");
        Engine::Get().Frame();
    }
}
BENCHMARK(BM_LoadMainScene)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_FrameInARound(benchmark::State& state) {
    Session session;
    SceneManager::Get().LoadScene("MainScene");
    headless::RunFor(5);  // the loading sequence
    Instance<PlayerInfoManager>().ChangeCurrentStageNum(static_cast<int>(state.range(0)));
    Instance<MenuManager>().StartGame();
    headless::RunFor(3);  // the deal and the slide-in
    for (auto _ : state)
        Engine::Get().Frame();
    state.counters["tiles"] = Instance<GameMaster>().leftCount;
}
BENCHMARK(BM_FrameInARound)->Arg(30)->Arg(1400)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
