#pragma once
// SDL_ttf gives every font it opens a HarfBuzz face of its own, and each face copies the file's layout
// tables (GSUB, GPOS, GDEF: some 100 KB for Noto Sans Bold) into memory, with their lookup caches: the
// twenty-odd sizes a window of the game keeps open held about two megabytes of copies of the same tables.
// A font opened inside a SharedShaping scope shapes with one face per file instead, which holds each table
// once. Glyph outlines, metrics and hinting stay the font's own, so nothing drawn changes.

#include <string>

namespace qv::sdl {

class SharedShaping {
  public:
    // Fonts opened until the scope ends are fonts of this file.
    explicit SharedShaping(const std::string& file);
    ~SharedShaping();
    SharedShaping(const SharedShaping&) = delete;
    SharedShaping& operator=(const SharedShaping&) = delete;

    // Fonts opened so far that shape with a shared face.
    static long fontsSharing();

  private:
    const std::string file_;
};

}  // namespace qv::sdl
