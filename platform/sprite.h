#pragma once
// A picture in memory with its native size. Pictures are files under the asset folder's images/, named
// without extension ("title_logo" is images/title_logo.png), loaded once and shared.

#include <memory>
#include <string>

struct SDL_Surface;

namespace qv {

class Sprite {
  public:
    // Takes ownership of the surface (ARGB8888).
    Sprite(std::string name, SDL_Surface* surface);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    SDL_Surface* surface() const { return surface_; }
    // Bumped when the pixels change, so renderers re-upload their texture.
    unsigned version() const { return version_; }
    void Touch() { ++version_; }

    // The named picture, loaded on first use; nullptr (and one line on stderr) when it is missing.
    static std::shared_ptr<Sprite> Load(const std::string& name);
    static std::shared_ptr<Sprite> FromFile(const std::string& name, const std::string& path);

  private:
    std::string name_;
    SDL_Surface* surface_;
    int width_, height_;
    unsigned version_ = 0;
};

}  // namespace qv
