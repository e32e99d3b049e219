#pragma once
// Pictures as PNG files, through libpng itself: reading the game's pictures, writing the screenshots and the
// share picture. SDL_image would bring a dozen image libraries (JPEG, TIFF, WebP and theirs) that the dynamic
// loader links at every launch, before the first frame, for files the game never reads; libpng is loaded
// with the fonts anyway (FreeType uses it).

#include <string>

struct SDL_Surface;

namespace qv {
struct RenderTexture;
}

namespace qv::sdl {

// The PNG file at `path` as a new ARGB8888 surface, whatever its colour type and depth; nullptr with the
// reason in `error`.
SDL_Surface* ReadArgbPng(const std::string& path, std::string& error);

// Copies an ARGB8888 surface's pixels into a picture; false with the reason in `error`.
bool ReadSurface(SDL_Surface* argb, RenderTexture& out, std::string& error);

// Writes an ARGB8888 surface as an RGB PNG (screens are opaque; the share picture has no alpha). False
// with the reason in `error`.
bool SaveRgbPng(SDL_Surface* argb, const std::string& path, std::string& error);

}  // namespace qv::sdl
