/*
 * Sets up the engine's global services for one test and resets them afterwards, with a fixed
 * random seed, silent audio and a headless screen so that runs repeat. The game object owns the
 * store that Prefs points at; temporary folders and the asset variable are undone by their own
 * destructors.
 */
#include "support/headless_game.h"
#include <cstdlib>

#include <random>
#include <stdexcept>

#include "platform/audio.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "platform/tween.h"

namespace qv::test {

std::string SceneDir() {
    return std::string(QUORVEL_SOURCE_DIR) + "/assets/scenes";
}

HeadlessGame::HeadlessGame(int width, int height, std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir)) {
    // Without a given folder, data goes to a temporary one and Restart() opens the store in
    // memory.
    Files::Configure(dataDir_.empty() ? folders_.path() / "data" : dataDir_, folders_.path() / "cache");
    Time::Reset();
    Tweens::SetCapacity(1250, 50);
    Random::SetGlobalSeed(7);
    Audio::Use(MakeSilentAudio());
    Engine::Get().Init(MakeHeadlessBackend(width, height));
    SceneManager::Get().SetSceneDir(SceneDir());
    Restart();
}

HeadlessGame::~HeadlessGame() {
    Engine::Get().Shutdown();
    Prefs::Use(nullptr);
    Audio::Use(nullptr);
    System::SetLanguageOverride("");
    System::SetClockOverride(std::nullopt);
    Random::SetGlobalSeed(std::nullopt);
    Files::Configure({}, {});
}

void HeadlessGame::Restart() {
    Prefs::Use(nullptr);
    // Released before the reopening: assignment alone would open the file a second time while the
    // old store still existed.
    store_.reset();
    store_ = dataDir_.empty() ? PrefsStore::InMemory() : PrefsStore::Open(dataDir_ / "prefs.sqlite", log);
    Prefs::Use(store_.get());
}

void HeadlessGame::Frames(int n) {
    for (int i = 0; i < n; ++i)
        headless::Step();
}

void HeadlessGame::RunFor(double seconds) {
    headless::RunFor(seconds);
}

void HeadlessGame::Resize(int width, int height) {
    std::string error;
    if (!Engine::Get().backend().Resize(width, height, error)) throw std::runtime_error(error);
}

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("quorvel-test-" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    // With an error code remove_all does not throw on a file system error, which would end the
    // program from a destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

AssetDirAt::AssetDirAt(const std::filesystem::path& dir) {
    // Copied, since setenv may invalidate getenv's pointer.
    if (const char* old = std::getenv("QUORVEL_ASSET_DIR")) saved_ = old;
    setenv("QUORVEL_ASSET_DIR", dir.c_str(), 1);
}

AssetDirAt::~AssetDirAt() {
    if (saved_)
        setenv("QUORVEL_ASSET_DIR", saved_->c_str(), 1);
    else
        unsetenv("QUORVEL_ASSET_DIR");
}

}  // namespace qv::test
