// The frame loop of a window sleeps while nothing moves: after a frame that showed nothing new the engine
// lets its backend sleep until the next routine is due (and a quarter second at most), and not at all while
// input, a tween or a frame-by-frame routine is under way. A backend that records what it is told stands in
// for the window.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/render.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace qv {
namespace {

constexpr double kFrame = 1.0 / 60;

class RecordingBackend : public Backend {
  public:
    Vec2 ScreenSize() const override { return {100, 100}; }
    bool Resize(int, int, std::string&) override { return true; }
    float Dpi() const override { return 160; }
    bool PollEvents(EventSystem&) override { return true; }
    double NextFrameSeconds(double idleSeconds) override {
        idle.push_back(idleSeconds);
        return kFrame;
    }
    bool Draw(const std::vector<Element*>&) override { return showsNew; }
    bool RenderOffscreen(const std::vector<Element*>&, RenderTexture&, std::string& error) override {
        error = "no pictures here";
        return false;
    }
    bool headless() const override { return false; }
    void SetTextInput(const Rect* field) override {
        textInput.push_back(field ? std::optional(*field) : std::nullopt);
    }

    bool showsNew = true;      // whether a drawn frame differs from the one on screen
    std::vector<double> idle;  // what each frame was allowed to sleep
    // Each change of the input method: at a field's rect, or off.
    std::vector<std::optional<Rect>> textInput;
};

// The engine on that backend, with a scene of one element.
class IdleEngine {
  public:
    IdleEngine() {
        Time::Reset();
        Tweens::SetCapacity(1250, 50);
        auto backend = std::make_unique<RecordingBackend>();
        backend_ = backend.get();
        Engine::Get().Init(std::move(backend));
        SceneManager::Get().Activate(
            SceneManager::Get().Build("Idle", R"({"roots": [{"name": "Root"}]})", "Idle.json"));
    }
    ~IdleEngine() {
        Time::timeScale = 1;
        Engine::Get().Shutdown();
    }
    IdleEngine(const IdleEngine&) = delete;
    IdleEngine& operator=(const IdleEngine&) = delete;

    RecordingBackend& backend() { return *backend_; }
    Element& root() { return *SceneManager::Get().active()->root().children().front(); }
    // What the next frame may sleep after a frame that showed something and then one that did not.
    double IdleAfterAStillFrame() {
        backend_->showsNew = true;
        Engine::Get().Frame();
        backend_->showsNew = false;
        Engine::Get().Frame();
        Engine::Get().Frame();
        return backend_->idle.back();
    }

  private:
    RecordingBackend* backend_ = nullptr;
};

Routine WaitOnce(std::function<detail::WaitAwaiter()> wait) {
    co_await wait();
}

Routine WaitForever(std::function<detail::WaitAwaiter()> wait) {
    for (;;)
        co_await wait();
}

TEST(EngineIdleTest, AStillFrameSleepsUntilTheFirstRoutineIsDueAndAQuarterSecondAtMost) {
    // The last of the three frames decides at two frames' time.
    constexpr double kNow = 2 * kFrame;
    const struct {
        const char* what;
        float timeScale;
        std::function<Routine()> routine;  // none: nothing runs
        double idle;
    } cases[] = {
        {"nothing", 1, nullptr, 0.25},
        {"a wait of game time", 1, [] { return WaitOnce([] { return Wait(0.2); }); }, 0.2 - kNow},
        {"a wait of game time at half speed", 0.5f, [] { return WaitOnce([] { return Wait(0.05); }); },
         (0.05 - kNow * 0.5) / 0.5},
        {"a wait of real time at half speed", 0.5f, [] { return WaitOnce([] { return WaitRealtime(0.1); }); },
         0.1 - kNow},
        {"a wait longer than a quarter second", 1, [] { return WaitOnce([] { return Wait(9); }); }, 0.25},
        {"a wait of game time while it stands still", 0, [] { return WaitOnce([] { return Wait(0.1); }); },
         0.25},
        {"a routine stepping every frame", 1, [] { return WaitForever(NextFrame); }, 0},
        {"a routine stepping at every frame's end", 1, [] { return WaitForever(EndOfFrame); }, 0},
    };
    for (const auto& c : cases) {
        IdleEngine engine;
        Time::timeScale = c.timeScale;
        if (c.routine) StartRoutine(nullptr, "routine", c.routine());
        EXPECT_NEAR(engine.IdleAfterAStillFrame(), c.idle, 1e-6) << c.what;
    }
}

// While a field is edited the input method is on at the field, told again only when the field moves, and a
// still frame sleeps no longer than the caret's next blink; the edit's end turns the method off.
TEST(EngineIdleTest, AnEditedFieldHasTheInputMethodAtItAndWakesForItsCaret) {
    IdleEngine engine;
    RecordingBackend& backend = engine.backend();
    Element& e = engine.root().AddChild("Name");
    e.rect.sizeDelta = {40, 20};
    InputField& field = e.Add<InputField>();
    Engine::Get().Frame();
    EXPECT_TRUE(backend.textInput.empty());

    Engine::Get().events().SetFocus(&field);
    Engine::Get().Frame();
    ASSERT_EQ(backend.textInput.size(), 1u);
    ASSERT_TRUE(backend.textInput[0]);
    EXPECT_EQ(backend.textInput[0]->w, 40);
    EXPECT_EQ(backend.textInput[0]->x, 30);
    const double idle = engine.IdleAfterAStillFrame();
    EXPECT_GT(idle, 0);
    EXPECT_LE(idle, InputField::fCaretBlinkPeriod / 2);
    EXPECT_EQ(backend.textInput.size(), 1u) << "the field stood still";

    e.rect.anchoredPosition = {10, 0};
    Engine::Get().Frame();
    ASSERT_EQ(backend.textInput.size(), 2u);
    EXPECT_EQ(backend.textInput[1]->x, 40);

    Engine::Get().events().SetFocus(nullptr);
    Engine::Get().Frame();
    ASSERT_EQ(backend.textInput.size(), 3u);
    EXPECT_FALSE(backend.textInput[2]);
    EXPECT_NEAR(engine.IdleAfterAStillFrame(), 0.25, 1e-6);
}

TEST(EngineIdleTest, AFrameThatShowedSomethingOrAnythingUnderWayKeepsTheFramesComing) {
    IdleEngine engine;
    RecordingBackend& backend = engine.backend();
    Engine::Get().Frame();
    Engine::Get().Frame();
    EXPECT_EQ(backend.idle.back(), 0) << "the last frame showed something new";

    Tweens::Fade(&engine.root(), 0, 1.0f);
    EXPECT_EQ(engine.IdleAfterAStillFrame(), 0) << "a tween runs";
    Tweens::KillAll();
    EXPECT_GT(engine.IdleAfterAStillFrame(), 0);

    Engine::Get().events().Queue({RawPointer::Kind::Down, 0, {50, 50}});
    Engine::Get().Frame();
    EXPECT_EQ(backend.idle.back(), 0) << "input is waiting";
    Engine::Get().events().Queue({RawPointer::Kind::Up, 0, {50, 50}});
    EXPECT_GT(engine.IdleAfterAStillFrame(), 0);

    Engine::Get().events().SetBackKeyHeld(true);
    Engine::Get().Frame();
    EXPECT_EQ(backend.idle.back(), 0) << "the back key is held";
    Engine::Get().events().SetBackKeyHeld(false);
}

TEST(EngineIdleTest, TheFirstFrameShownRunsTheHookOnce) {
    IdleEngine engine;
    int runs = 0;
    Engine::Get().AfterFirstFrame([&] { ++runs; });
    engine.backend().showsNew = false;
    Engine::Get().Frame();
    EXPECT_EQ(runs, 0) << "nothing was shown";
    engine.backend().showsNew = true;
    Engine::Get().Frame();
    EXPECT_EQ(runs, 1);
    Engine::Get().Frame();
    EXPECT_EQ(runs, 1);
}

// The engine runs no frame for an animator of its own accord: a playing state must change its element on
// every frame, so that the frame differs from the one on screen for as long as the state moves a drawn
// element. A state with a still stretch would stall there until something else woke the loop: only the
// name prompt's beckon rests so on purpose, between its swells, and the idle frame (four a second) wakes
// its next swell at most that late.
TEST(AnimationStatesTest, EveryStateMovesItsElementOnEveryFrame) {
    constexpr std::string_view kBeckon = "Animation_Loop_Beckon";
    constexpr double kBeckonSwellSeconds = 0.9;
    detail::AnimStateTable states;
    detail::AddBuiltinAnimStates(states);
    for (const auto& [name, state] : states) {
        if (state.duration <= 0) continue;  // applied once, at once
        Element e("Animated");
        e.rect.sizeDelta = {100, 40};
        LayoutRoot(e, {100, 40});  // states that move by a share of the size need one
        const AnimBase base{{0, 0}, {1, 1}, {1, 1, 1, 1}, 1};
        auto pose = [&](double t) {
            state.apply(e, static_cast<float>(t), base);
            return std::vector<float>{e.rect.anchoredPosition.x,
                                      e.rect.anchoredPosition.y,
                                      e.localScale.x,
                                      e.localScale.y,
                                      e.color.r,
                                      e.color.g,
                                      e.color.b,
                                      e.color.a,
                                      e.groupAlpha};
        };
        // The tolerance keeps 0.3 s at 18 frames, as the clock counts them.
        const double moving = name == kBeckon ? kBeckonSwellSeconds : state.duration;
        const int frames = static_cast<int>(std::ceil(moving / kFrame - 1e-4));
        for (int k = 1; k <= frames; ++k) {
            const double before = std::min((k - 1) * kFrame / state.duration, 1.0);
            double now = std::min(k * kFrame / state.duration, 1.0);
            if (state.loop) now = std::fmod(now, 1.0);
            EXPECT_NE(pose(before), pose(now)) << name << " stands still at frame " << k;
        }
    }
}

}  // namespace
}  // namespace qv
