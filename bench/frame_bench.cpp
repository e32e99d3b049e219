// The frame's own cost on the headless backend (update, routines, tweens, layout and the draw list): for a
// scene of 3,000 pictures, for each frame of the main scene's loading sequence and for the hidden captions it
// prepares, for a round of the real main scene (with and without the draw list) and for each frame of the
// failed popup opening; paging the stage map and a frame with it open; laying out a wrapped caption; and
// start-up to the first drawn frame.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <vector>

#include "bench/headless_session.h"
#include "core/game_master.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/text_render.h"
#include "platform/system.h"
#include "platform/text_prepare.h"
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

// The real main scene on the headless backend, its loading sequence not yet run.
class Session {
  public:
    Session() { SceneManager::Get().LoadScene("MainScene"); }

  private:
    bench::HeadlessSession session_{"frame-bench"};
};

// Times the frames of each iteration: the longest of the first iteration and of the later ones, and the
// fonts the first one opened.
class FrameTimes {
  public:
    void Begin() {
        fontsBefore_ = sdl::TextRenderer::Get().fontsOpened();
        total_ = longest_ = 0;
    }
    void Frame() {
        const auto start = std::chrono::steady_clock::now();
        Engine::Get().Frame();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total_ += seconds;
        longest_ = std::max(longest_, seconds);
    }
    // The iteration's whole time.
    double End() {
        if (fontsOpened_ < 0) {
            first_ = longest_;
            fontsOpened_ = sdl::TextRenderer::Get().fontsOpened() - fontsBefore_;
        } else {
            later_ = std::max(later_, longest_);
        }
        return total_;
    }
    void Report(benchmark::State& state) const {
        state.counters["first_longest_ms"] = first_ * 1000;
        state.counters["later_longest_ms"] = later_ * 1000;
        state.counters["first_fonts_opened"] = static_cast<double>(fontsOpened_);
    }

  private:
    double total_ = 0, longest_ = 0, first_ = 0, later_ = 0;
    long fontsBefore_ = 0, fontsOpened_ = -1;
};

// Budget: 8 ms for the longest frame. Each iteration runs the loading sequence of a new session; the time
// reported is the whole sequence, the counters its longest frame in the first session (which prepares the
// hidden captions with their fonts still unopened, unless an earlier benchmark opened them: run it alone
// to be sure) and in the later ones, and the fonts the first session opened.
void BM_LoadingSequence(benchmark::State& state) {
    FrameTimes frames;
    for (auto _ : state) {
        frames.Begin();
        Session session;
        while (Instance<MenuManager>().IsLoading())
            frames.Frame();
        state.SetIterationTime(frames.End());
    }
    frames.Report(state);
}
// Registered before the benchmarks that draw captions, so a whole run of this file measures it cold.
BENCHMARK(BM_LoadingSequence)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(4);

// Budget: 8 ms (a frame of the loading sequence) for each text. Each iteration prepares every caption the
// main scene holds hidden, as its loading sequence does one a frame, with fonts of its own that start with
// none open; the time reported is the whole, the counters the longest text and the fonts opened.
void BM_PrepareHiddenTexts(benchmark::State& state) {
    Session session;
    headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
    const std::vector<const Text*> texts = HiddenTexts(*SceneManager::Get().active());
    double longest = 0;
    long fontsOpened = 0;
    for (auto _ : state) {
        sdl::TextRenderer fonts(sdl::NotoFontChain());
        double total = 0;
        for (const Text* text : texts) {
            const std::optional<ShownPlace> place = PlaceWhenShown(*text->element());
            if (!place) continue;
            const auto start = std::chrono::steady_clock::now();
            sdl::PrepareText(*text, place->scale, place->size, fonts);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            total += seconds;
            longest = std::max(longest, seconds);
        }
        state.SetIterationTime(total);
        fontsOpened = fonts.fontsOpened();
    }
    state.counters["texts"] = static_cast<double>(texts.size());
    state.counters["longest_text_ms"] = longest * 1000;
    state.counters["fonts_opened"] = static_cast<double>(fontsOpened);
}
BENCHMARK(BM_PrepareHiddenTexts)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// A round of stage index 1400, after the loading sequence, the deal and the slide-in.
class Round : public Session {
  public:
    Round() {
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        Instance<PlayerInfoManager>().ChangeCurrentStageNum(kStage);
        Instance<MenuManager>().StartGame();
        headless::RunFor(3);
    }

  private:
    static constexpr int kStage = 1400;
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

// The menu after the loading sequence with the stage map open on chapter 3, its list of twenty shown.
class StageMap : public Session {
  public:
    StageMap() {
        headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10);
        keys::LastStageNum.Write(30);
        MenuManager& menu = Instance<MenuManager>();
        menu.ShowStagePopup();
        menu.ShowStageScrollRect();
        headless::RunFor(1);
    }
};

size_t ElementCount() {
    size_t n = 0;
    SceneManager::Get().active()->root().ForEach([&n](Element&) { ++n; });
    return n;
}

// Budget: 2 ms (a frame's). One chapter slide between chapters 3 and 4: both pages refreshed, the twenty
// buttons numbered and dressed again, the slide's tweens started. The counter is the elements the slides
// made: none.
void BM_PageOneChapter(benchmark::State& state) {
    StageMap map;
    MenuManager& menu = Instance<MenuManager>();
    const size_t before = ElementCount();
    bool left = false;
    for (auto _ : state) {
        menu.isAniChapter = false;
        menu.ChangeStageChapter(left);
        left = !left;
    }
    state.counters["elements_made"] = static_cast<double>(ElementCount() - before);
}
BENCHMARK(BM_PageOneChapter)->Unit(benchmark::kMicrosecond);

// Budget: 2 ms. A frame of the menu with the stage map and its list on screen.
void BM_FrameWithStageMap(benchmark::State& state) {
    StageMap map;
    for (auto _ : state)
        Engine::Get().Frame();
}
BENCHMARK(BM_FrameWithStageMap)->Unit(benchmark::kMicrosecond);

// Budget: 2 ms for the longest frame. Each iteration opens the failed popup as the round's end does and
// times every frame until its opening animation ends; the time reported is the whole opening, the counters
// the longest frame of the first opening and of the later ones, and the fonts the first opening opened (none
// once the loading sequence prepared its captions). Before each opening the popup stays shut long enough
// for the renderer to forget its captions' pictures, as after a round of play.
// Argument 0: a later loss; 1: the first loss from the fifth stage on, which opens the lesson over it.
void BM_FailedPopupOpening(benchmark::State& state) {
    Round round;
    UIManager& ui = Instance<UIManager>();
    keys::IsFirstFail.Write(static_cast<int>(state.range(0)));
    const Animator* opening = ui.objPopupFailed->element()->Get<Animator>();
    FrameTimes frames;
    for (auto _ : state) {
        ui.HideEndPopup();
        ui.HideFailedTutoPopup();
        headless::RunFor(12.5);
        keys::IsFirstFail.Write(static_cast<int>(state.range(0)));
        frames.Begin();
        ui.ShowFailedPopup();
        do {
            frames.Frame();
        } while (opening && opening->IsPlaying());
        state.SetIterationTime(frames.End());
    }
    frames.Report(state);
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
