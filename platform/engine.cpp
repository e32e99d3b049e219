#include "platform/engine.h"

#include "platform/animator.h"
#include "platform/element.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace qv {

Engine& Engine::Get() {
    static Engine engine;
    return engine;
}

void Engine::Init(std::unique_ptr<Backend> backend) {
    backend_ = std::move(backend);
    events_.Reset();
    quit_ = false;
}

void Engine::Shutdown() {
    SceneManager::Get().Unload();
    Tweens::Reset();
    backend_.reset();
}

bool Engine::Step(bool draw) {
    if (!backend_->PollEvents(events_)) quit_ = true;
    Time::Advance(backend_->NextFrameSeconds());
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
    // The scene may have changed while loading finished.
    scene = scenes.active();
    if (scene) {
        Layout();
        if (draw) backend_->Draw(scene->RootsInDrawOrder());
        scene->routines().TickEndOfFrame();
    }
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
    while (Frame()) {
    }
}

}  // namespace qv
