#include "platform/sprite.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <string_view>
#include <unordered_map>

#include <SDL.h>

#include "platform/files.h"
#include "platform/sdl/png.h"

namespace qv {

namespace {

// Names come from scene files; they may use sub-folders of images/ but never leave it.
bool SafeName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos;
}

struct Cache {
    std::mutex mutex;
    std::unordered_map<std::string, std::weak_ptr<Sprite>> loaded;
    std::set<std::string, std::less<>> reported;  // names whose failure was already logged
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

}  // namespace

Sprite::Sprite(std::string name, SDL_Surface* surface, std::string path)
    : name_(std::move(name)),
      path_(std::move(path)),
      surface_(surface),
      width_(surface ? surface->w : 0),
      height_(surface ? surface->h : 0),
      cell_{0, 0, width_, height_} {}

Sprite::Sprite(std::string name, std::shared_ptr<Sprite> sheet, SheetGrid::Cell cell)
    : name_(std::move(name)),
      surface_(nullptr),
      width_(cell.w),
      height_(cell.h),
      sheet_(std::move(sheet)),
      cell_(cell) {}

Sprite::~Sprite() {
    SDL_FreeSurface(surface_);
}

SDL_Surface* Sprite::surface() {
    if (surface_ || path_.empty()) return surface_;
    std::string error;
    surface_ = sdl::ReadArgbPng(path_, error);
    if (!surface_) {
        std::fprintf(stderr, "picture \"%s\" not read again from %s: %s\n", name_.c_str(), path_.c_str(),
                     error.c_str());
    } else if (surface_->w != width_ || surface_->h != height_) {
        // The file changed under the running game; its old size is the one laid out and drawn.
        std::fprintf(stderr, "picture \"%s\" changed size in %s\n", name_.c_str(), path_.c_str());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
    }
    return surface_;
}

void Sprite::ReleasePixels() {
    if (path_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::string& name, const std::string& path) {
    std::string error;
    SDL_Surface* surface = sdl::ReadArgbPng(path, error);
    if (!surface) {
        std::fprintf(stderr, "picture \"%s\" not loaded from %s: %s\n", name.c_str(), path.c_str(),
                     error.c_str());
        return nullptr;
    }
    return std::make_shared<Sprite>(name, surface, path);
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& name) {
    Cache& cache = TheCache();
    std::lock_guard lock(cache.mutex);
    if (auto it = cache.loaded.find(name); it != cache.loaded.end())
        if (auto sprite = it->second.lock()) return sprite;

    // Failures are reported once per name, not every time a scene asks for the picture again.
    const bool firstFailure = !cache.reported.contains(name);
    if (!SafeName(name)) {
        if (firstFailure)
            std::fprintf(stderr, "picture name \"%s\" rejected: not a name under images/\n", name.c_str());
        cache.reported.insert(name);
        return nullptr;
    }
    const std::string path = (Files::AssetDir() / "images" / (name + ".png")).string();
    std::string error;
    SDL_Surface* surface = sdl::ReadArgbPng(path, error);
    if (!surface) {
        if (firstFailure)
            std::fprintf(stderr, "picture \"%s\" missing: %s: %s\n", name.c_str(), path.c_str(),
                         error.c_str());
        cache.reported.insert(name);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(name, surface, path);
    cache.loaded[name] = sprite;
    return sprite;
}

}  // namespace qv
