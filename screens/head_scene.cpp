/*
 * Loads the title scene in the background while the splash stays up: activation is held back until
 * progress reaches 0.9 and a further half second has passed.
 */
#include "screens/head_scene.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(HeadScene);

namespace {
constexpr const char* kTitleScene = "Title";
constexpr float kLoadReady = 0.9f;
constexpr double kSplashHold = 0.5;
}  // namespace

void HeadScene::Start() {
    Invoke(this, "NextScene", 0, [this] { NextScene(); });
}

void HeadScene::NextScene() {
    StartRoutine(this, "PlayNextScene", PlayNextScene());
}

Routine HeadScene::PlayNextScene() {
    co_await NextFrame();
    auto load = SceneManager::Get().LoadSceneAsync(kTitleScene);
    load->allowSceneActivation = false;
    while (!load->isDone) {
        if (load->progress >= kLoadReady) {
            co_await Wait(kSplashHold);
            load->allowSceneActivation = true;
        }
        // Without this the loop would spin without yielding while progress is below 0.9.
        co_await NextFrame();
    }
}

}  // namespace qv
