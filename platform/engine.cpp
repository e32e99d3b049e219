#include "platform/engine.h"

#include <algorithm>
#include <utility>

#include "platform/animator.h"
#include "platform/element.h"
#include "platform/host.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/scroll_view.h"
#include "platform/time.h"
#include "platform/tween.h"
#include "platform/ui.h"

namespace qv {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::Init(std::unique_ptr<Backend> backend) {
    backend_ = std::move(backend);
    events_.Reset();
    quit_ = false;
    still_ = false;
}

void Engine::Shutdown() {
    SceneManager::Get().Unload();
    Tweens::Reset();
    afterFirstFrame_ = nullptr;
    backend_.reset();
}

namespace {
// A frame with nothing moving still runs this often, for a change that nothing announces (a manager's
// update that reads the clock).
constexpr double kIdleFrameSeconds = 0.25;
}  // namespace

// Animators need no check of their own: every state is a smooth function of its time (a test holds them to
// it), so one that moves a drawn element changes the frame every time, and one whose element is not drawn
// has nothing to show. The name prompt's beckon rests between its swells on purpose: the idle frame starts
// the next swell. Tweens may wait (delays, intervals, a counter between its steps), and a coasting list
// moves with no input, so both count.
double Engine::IdleSeconds() const {
    if (!still_ || backend_->headless() || quit_ || !events_.quiet() || SceneManager::Get().loading() ||
        Tweens::AnyRunning() || ScrollView::AnyMoving())
        return 0;
    // A caret that is due to blink changes the frame.
    return std::min({kIdleFrameSeconds, Routines().SecondsToNextWake(), events_.SecondsToCaretBlink()});
}

void Engine::SyncTextInput() {
    const InputField* field = events_.focused();
    if (!field || !field->element()) {
        if (textInput_) backend_->SetTextInput(nullptr);
        textInput_ = false;
        return;
    }
    const Rect at = field->element()->ScreenBounds();
    const bool moved = at.x != textInputRect_.x || at.y != textInputRect_.y || at.w != textInputRect_.w ||
                       at.h != textInputRect_.h;
    if (textInput_ && !moved) return;
    textInput_ = true;
    textInputRect_ = at;
    backend_->SetTextInput(&at);
}

bool Engine::Step(bool draw) {
    // The wait comes first, so input that ends it is handled in the frame it woke.
    const double seconds = backend_->NextFrameSeconds(IdleSeconds());
    if (!backend_->PollEvents(events_)) quit_ = true;
    Time::Advance(seconds);
    SceneManager& scenes = SceneManager::Get();
    Scene* scene = scenes.active();
    if (scene && backend_->InBackground() != inBackground_) {
        inBackground_ = !inBackground_;
        scene->ApplicationPause(inBackground_);
    }
    if (scene) {
        events_.Dispatch(scene->RootsInDrawOrder());
        scene->Update();
        scene->routines().Tick();
    }
    scenes.Tick();
    Tweens::Tick(Time::deltaTime, Time::unscaledDeltaTime);
    Animators::Tick(Time::deltaTime);
    ScrollView::TickAll(Time::unscaledDeltaTime);
    // The scene may have changed while loading finished.
    scene = scenes.active();
    bool shown = false;
    if (scene) {
        Layout();
        SyncTextInput();
        if (draw) shown = backend_->Draw(scene->RootsInDrawOrder());
        if (shown && afterFirstFrame_) std::exchange(afterFirstFrame_, nullptr)();
        scene->routines().TickEndOfFrame();
    }
    still_ = draw && scene && !shown;
    events_.EndFrame();
    return !quit_;
}

void Engine::Layout() {
    if (Scene* scene = SceneManager::Get().active())
        LayoutRoots(scene->RootsInDrawOrder(), backend_->ScreenSize());
}

bool Engine::Frame() {
    return Step(true);
}

void Engine::Run() {
    host::RunFrames([this] { return Frame(); });
}

}  // namespace qv
