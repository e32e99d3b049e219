// The frame's own cost on the headless backend (update, routines, tweens, layout and the draw list), for a
// scene of 3,000 pictures; and start-up to the first drawn frame.

#include <benchmark/benchmark.h>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace qv {
namespace {

constexpr int kPictures = 3000;

void StartEngine() {
    Time::Reset();
    Tweens::SetCapacity(1250, 50);
    Audio::Use(MakeSilentAudio());
    Engine::Get().Init(MakeHeadlessBackend(720, 1280));
    SceneManager::Get().SetSceneDir(std::string(QUORVEL_SOURCE_DIR) + "/assets/scenes");
}

// A canvas of 3,000 small pictures in a grid, two sprites alternating so batching has work to do.
std::unique_ptr<Scene> PictureScene() {
    auto scene = std::make_unique<Scene>("Bench");
    Element& canvas = scene->root().AddChild("Canvas");
    canvas.Add<CanvasScaler>();
    auto a = Sprite::Load("tick_box"), b = Sprite::Load("button");
    for (int i = 0; i < kPictures; ++i) {
        Element& e = canvas.AddChild(std::to_string(i));
        e.rect.sizeDelta = {12, 12};
        e.rect.anchoredPosition = {static_cast<float>(i % 60) * 12 - 354,
                                   static_cast<float>(i / 60) * 12 - 600};
        e.Add<Image>().sprite = i % 2 ? a : b;
    }
    return scene;
}

void BM_FrameOf3000Pictures(benchmark::State& state) {
    StartEngine();
    SceneManager::Get().Activate(PictureScene());
    for (auto _ : state)
        Engine::Get().Frame();
    Engine::Get().Shutdown();
}
BENCHMARK(BM_FrameOf3000Pictures)->Unit(benchmark::kMicrosecond);

void BM_StartUpToFirstFrame(benchmark::State& state) {
    auto store = PrefsStore::InMemory();
    Prefs::Use(store.get());
    System::SetLanguageOverride("en");
    for (auto _ : state) {
        StartEngine();
        SceneManager::Get().LoadScene("HeadScene");
        Engine::Get().Frame();
        state.PauseTiming();
        Engine::Get().Shutdown();
        state.ResumeTiming();
    }
    Prefs::Use(nullptr);
}
BENCHMARK(BM_StartUpToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace qv

BENCHMARK_MAIN();
