// The main scene in a round: loading it (every tile, the HUD and the popups), and one frame of play with the
// HUD over a dealt stage.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "core/game_master.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {
namespace {

// The local services write beside the progress; a benchmark keeps that out of the user's folder.
struct Session {
    Session() {
        folder = std::filesystem::temp_directory_path() / "quorvel-round-bench";
        Files::Configure(folder / "data", folder / "cache");
        Prefs::Use(store.get());
        System::SetLanguageOverride("en");
        Time::Reset();
        Audio::Use(MakeSilentAudio());
        Engine::Get().Init(MakeHeadlessBackend(720, 1280));
        SceneManager::Get().SetSceneDir(std::string(QUORVEL_SOURCE_DIR) + "/assets/scenes");
    }
    ~Session() {
        Engine::Get().Shutdown();
        Prefs::Use(nullptr);
        Audio::Use(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::unique_ptr<PrefsStore> store = PrefsStore::InMemory();
    std::filesystem::path folder;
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
