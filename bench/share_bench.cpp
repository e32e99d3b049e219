// The screenshot share's steps on the menu of the real main scene (720 x 1280, headless): the main
// camera's picture, its PNG in the cache folder, and the share card reading it back. Each lands in a frame
// of its own (the share routine waits a frame between them), so each is measured against a frame's budget.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench/headless_session.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/local/share_card.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {
namespace {

// The menu at rest, its loading sequence over.
class Menu {
  public:
    Menu() {
        SceneManager::Get().LoadScene("MainScene");
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        headless::RunFor(1);
    }

  private:
    bench::HeadlessSession session_{"share-bench"};
};

void BM_TakeScreenshot(benchmark::State& state) {
    Menu menu;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    for (auto _ : state) {
        player.TakeScreenshot();
        benchmark::DoNotOptimize(player.textureScreenShot.pixels.data());
    }
}
BENCHMARK(BM_TakeScreenshot)->Unit(benchmark::kMillisecond);

void BM_WriteSharedImage(benchmark::State& state) {
    Menu menu;
    RenderTexture shot;
    RenderMainCamera(shot);
    const std::filesystem::path file = Files::CacheDir() / PlayerInfoManager::kSharedImageName;
    Files::EnsureDir(Files::CacheDir());
    std::string error;
    for (auto _ : state)
        if (!WritePng(shot, file, error)) state.SkipWithError(error.c_str());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_WriteSharedImage)->Unit(benchmark::kMillisecond);

void BM_OpenShareCard(benchmark::State& state) {
    Menu menu;
    RenderTexture shot;
    RenderMainCamera(shot);
    const ShareContent content{Files::CacheDir() / PlayerInfoManager::kSharedImageName, "Quorvel", "link"};
    Files::EnsureDir(Files::CacheDir());
    std::string error;
    WritePng(shot, content.file, error);
    ShareCard& card = *ShareCard::OfActiveScene();
    for (auto _ : state)
        card.Open(content);
}
BENCHMARK(BM_OpenShareCard)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
