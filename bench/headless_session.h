#pragma once
// The engine on the headless backend at 720 x 1280 for a benchmark: saved progress in memory, English, no
// sound, and the files the local services write beside the progress kept in a temporary folder of the
// benchmark's own, never in the player's.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace qv::bench {

class HeadlessSession {
  public:
    // `name` names the folder, so benchmarks run at once keep apart.
    explicit HeadlessSession(const std::string& name)
        : folder_(std::filesystem::temp_directory_path() / ("quorvel-" + name)) {
        Files::Configure(folder_ / "data", folder_ / "cache");
        Prefs::Use(store_.get());
        System::SetLanguageOverride("en");
        Time::Reset();
        Tweens::SetCapacity(1250, 50);
        Audio::Use(MakeSilentAudio());
        Engine::Get().Init(MakeHeadlessBackend(720, 1280));
        SceneManager::Get().SetSceneDir(std::string(QUORVEL_SOURCE_DIR) + "/assets/scenes");
    }
    ~HeadlessSession() {
        Engine::Get().Shutdown();
        Audio::Use(nullptr);
        Prefs::Use(nullptr);
        std::filesystem::remove_all(folder_);
    }
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

  private:
    std::filesystem::path folder_;
    std::unique_ptr<PrefsStore> store_ = PrefsStore::InMemory();
};

}  // namespace qv::bench
