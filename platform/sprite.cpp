#include "platform/sprite.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

// The size in the header of the PNG file at `path`, read without decoding the picture; false with the reason
// in `error`.
bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = std::strerror(errno);
        return false;
    }
    // The signature, then the first chunk, which must be the header: its length, "IHDR", width, height.
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[24];
    if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, kSignature, 8) != 0 ||
        std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "not a PNG picture";
        return false;
    }
    const auto bigEndian = [&](int at) {
        return static_cast<uint32_t>(head[at]) << 24 | static_cast<uint32_t>(head[at + 1]) << 16 |
               static_cast<uint32_t>(head[at + 2]) << 8 | static_cast<uint32_t>(head[at + 3]);
    };
    const uint32_t w = bigEndian(16), h = bigEndian(20);
    if (w == 0 || h == 0 || w > INT_MAX || h > INT_MAX) {
        error = "a PNG picture of no valid size";
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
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

Sprite::Sprite(std::string name, std::string path, int width, int height)
    : name_(std::move(name)),
      path_(std::move(path)),
      surface_(nullptr),
      read_(false),
      width_(width),
      height_(height),
      cell_{0, 0, width, height} {}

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
    if (surface_ || path_.empty() || unreadable_) return surface_;
    std::string error;
    surface_ = sdl::ReadArgbPng(path_, error);
    read_ = true;
    if (!surface_) {
        std::fprintf(stderr, "picture \"%s\" not read from %s: %s\n", name_.c_str(), path_.c_str(),
                     error.c_str());
        unreadable_ = true;
    } else if (surface_->w != width_ || surface_->h != height_) {
        // The file changed under the running game; its old size is the one laid out and drawn.
        std::fprintf(stderr, "picture \"%s\" changed size in %s\n", name_.c_str(), path_.c_str());
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        unreadable_ = true;
    }
    return surface_;
}

void Sprite::ReadAhead() {
    if (!read_) surface();
}

void Sprite::ReleasePixels() {
    if (path_.empty()) return;
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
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
    int width = 0, height = 0;
    if (!ReadPngSize(path, width, height, error)) {
        if (firstFailure)
            std::fprintf(stderr, "picture \"%s\" missing: %s: %s\n", name.c_str(), path.c_str(),
                         error.c_str());
        cache.reported.insert(name);
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>(name, path, width, height);
    cache.loaded[name] = sprite;
    return sprite;
}

}  // namespace qv
