#pragma once
// A picture with its native size. Pictures are files under the asset folder's images/, named without
// extension ("title_logo" is images/title_logo.png), loaded once and shared. Loading reads only a file's
// size: its pixels are decoded when the picture is first drawn (a popup never opened costs nothing), or ahead
// of that by ReadAhead for a picture a scene shows as soon as it starts. Nothing in the game reads a
// picture's pixels but the renderers that upload them, so a picture read from a file lets them go once it is
// uploaded and reads the file again if another texture is ever made of it. A picture can also be a region of
// a sheet (the tile pictures of a skin), drawn from the sheet's texture so they batch.

#include <memory>
#include <string>

#include "platform/sheet_grid.h"

struct SDL_Surface;

namespace qv {

class Sprite {
  public:
    // Takes ownership of the surface (ARGB8888). A sprite made from pixels alone keeps them; one that
    // knows its file can let them go.
    Sprite(std::string name, SDL_Surface* surface, std::string path = {});
    // The picture in the file at `path`, of this size, its pixels not read yet.
    Sprite(std::string name, std::string path, int width, int height);
    // The region `cell` of `sheet`'s pixels; it holds none of its own.
    Sprite(std::string name, std::shared_ptr<Sprite> sheet, SheetGrid::Cell cell);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // The sheet a region is cut from (nullptr for a whole picture) and where in it: the whole picture for
    // one that is no region.
    const std::shared_ptr<Sprite>& sheet() const { return sheet_; }
    SheetGrid::Cell cell() const { return cell_; }
    // The pixels, read from the file if they were not read yet or were let go; nullptr when that fails (said
    // once on stderr, and not tried again), and for a region, whose pixels are its sheet's.
    SDL_Surface* surface();
    // Reads the pixels now if they were never read, so the frame that first shows the picture does not pay
    // for decoding it (and a scene built on another thread decodes there).
    void ReadAhead();
    // Frees the pixels when they can be read again (the sprite knows its file).
    void ReleasePixels();
    bool holdsPixels() const { return surface_ != nullptr; }
    // Bumped when the pixels change, so renderers re-upload their texture.
    unsigned version() const { return version_; }
    void Touch() { ++version_; }

    // The named picture, its size read on first use; nullptr (and one line on stderr) when it is missing or
    // its file is no PNG.
    static std::shared_ptr<Sprite> Load(const std::string& name);

  private:
    std::string name_;
    std::string path_;  // empty: made from pixels, which are kept
    SDL_Surface* surface_;
    bool read_ = true;         // the pixels were read once (or handed in)
    bool unreadable_ = false;  // reading them failed: not tried again
    int width_, height_;
    std::shared_ptr<Sprite> sheet_;
    SheetGrid::Cell cell_;
    unsigned version_ = 0;
};

}  // namespace qv
