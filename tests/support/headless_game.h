#pragma once
// A headless engine for tests: a screen of the given size, the virtual clock, an in-memory store (or one
// in the given folder), data and cache folders of its own (what the local services write never reaches the
// user's folders), scenes read from the source tree.

#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "platform/prefs.h"

namespace qv::test {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
  public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// The asset folder (QUORVEL_ASSET_DIR) pointed at `dir` while it lives, and back after.
class AssetDirAt {
  public:
    explicit AssetDirAt(const std::filesystem::path& dir);
    ~AssetDirAt();
    AssetDirAt(const AssetDirAt&) = delete;
    AssetDirAt& operator=(const AssetDirAt&) = delete;

  private:
    std::optional<std::string> saved_;
};

class HeadlessGame {
  public:
    explicit HeadlessGame(int width = 720, int height = 1280, std::filesystem::path dataDir = {});
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    // Closes the store without saving and opens it again, as a restart of the app does.
    void Restart();
    void Frames(int n);
    void RunFor(double seconds);
    // The screen made this size, as a window resized by its user; the game sees it in its next frame.
    void Resize(int width, int height);

    std::ostringstream log;  // what the store reported

  private:
    TempDir folders_;
    std::filesystem::path dataDir_;
    std::unique_ptr<PrefsStore> store_;
};

std::string SceneDir();

}  // namespace qv::test
