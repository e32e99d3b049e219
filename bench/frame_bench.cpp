// The frame's own cost on the headless backend (update, routines, tweens, layout and the draw list): for a
// scene of 3,000 pictures, for a round of the real main scene (with and without the draw list) and for each
// frame of the failed popup opening; laying out a wrapped caption; and start-up to the first drawn frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "core/game_master.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/text_render.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"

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

// The real main scene in a round of stage index 1400, after the loading sequence, the deal and the
// slide-in. The local services write beside the progress, so the session keeps them in a folder of its own.
class Round {
  public:
    Round() {
        Files::Configure(folder_ / "data", folder_ / "cache");
        Prefs::Use(store_.get());
        System::SetLanguageOverride("en");
        StartEngine();
        SceneManager::Get().LoadScene("MainScene");
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        Instance<PlayerInfoManager>().ChangeCurrentStageNum(kStage);
        Instance<MenuManager>().StartGame();
        headless::RunFor(3);
    }
    ~Round() {
        Engine::Get().Shutdown();
        Audio::Use(nullptr);
        Prefs::Use(nullptr);
        std::filesystem::remove_all(folder_);
    }

  private:
    static constexpr int kStage = 1400;
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() / "quorvel-frame-bench";
    std::unique_ptr<PrefsStore> store_ = PrefsStore::InMemory();
};

// Budget: 0.1 ms.
void BM_FrameInRound(benchmark::State& state) {
    Round round;
    for (auto _ : state)
        Engine::Get().Frame();
    state.counters["tiles"] = Instance<GameMaster>().leftCount;
}
BENCHMARK(BM_FrameInRound)->Unit(benchmark::kMicrosecond);

// The same frame without building the draw list: what the walk over the tree costs is the difference.
void BM_FrameInRoundUndrawn(benchmark::State& state) {
    Round round;
    for (auto _ : state)
        Engine::Get().Step(false);
}
BENCHMARK(BM_FrameInRoundUndrawn)->Unit(benchmark::kMicrosecond);

// Budget: 2 ms for the longest frame. Each iteration opens the failed popup as the round's end does and
// times every frame until its opening animation ends; the time reported is the whole opening, the counters
// the longest frame of the first opening (the captions' fonts at their sizes still unopened, unless an
// earlier benchmark opened them) and of the later ones. Before each opening the popup stays shut long
// enough for the renderer to forget its captions' pictures, as after a round of play.
// Argument 0: a later loss; 1: the first loss from the fifth stage on, which opens the lesson over it.
void BM_FailedPopupOpening(benchmark::State& state) {
    Round round;
    UIManager& ui = Instance<UIManager>();
    keys::IsFirstFail.Write(static_cast<int>(state.range(0)));
    const Animator* opening = ui.objPopupFailed->element()->Get<Animator>();
    double first = 0, later = 0;
    for (auto _ : state) {
        ui.HideEndPopup();
        ui.HideFailedTutoPopup();
        headless::RunFor(12.5);
        keys::IsFirstFail.Write(static_cast<int>(state.range(0)));
        ui.ShowFailedPopup();
        double total = 0, longest = 0;
        do {
            const auto start = std::chrono::steady_clock::now();
            Engine::Get().Frame();
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += seconds;
            longest = std::max(longest, seconds);
        } while (opening && opening->IsPlaying());
        state.SetIterationTime(total);
        if (first == 0)
            first = longest;
        else
            later = std::max(later, longest);
    }
    state.counters["first_longest_ms"] = first * 1000;
    state.counters["later_longest_ms"] = later * 1000;
}
BENCHMARK(BM_FailedPopupOpening)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);

// Laying out a long caption wrapped into lines, beside the same caption on one line.
const char* const kParagraph =
    "Match three tiles of the same kind to clear them from the board. Tiles that lie under others cannot be "
    "picked until the ones above are gone, so plan ahead: the queue holds seven tiles, and when it fills "
    "up the round is lost. Items help: take back the last pick, let a hint find a match, or shuffle the "
    "board when no match is in sight.";

void BM_LayOutCaption(benchmark::State& state) {
    const sdl::TextStyle style{.pixelSize = 30, .wrapWidth = static_cast<int>(state.range(0))};
    for (auto _ : state)
        benchmark::DoNotOptimize(sdl::TextRenderer::Get().Measure(kParagraph, style));
}
BENCHMARK(BM_LayOutCaption)->Arg(0)->Arg(600)->Unit(benchmark::kMicrosecond);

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
