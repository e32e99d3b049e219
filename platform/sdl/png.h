#pragma once
// Writing pictures as PNG: the screenshots, the share picture.

#include <string>

struct SDL_Surface;

namespace qv {
struct RenderTexture;
}

namespace qv::sdl {

// Copies an ARGB8888 surface's pixels into a picture; false with the reason in `error`.
bool ReadSurface(SDL_Surface* argb, RenderTexture& out, std::string& error);

// Writes an ARGB8888 surface as an RGB PNG (screens are opaque; the share picture has no alpha). False
// with the reason in `error`.
bool SaveRgbPng(SDL_Surface* argb, const std::string& path, std::string& error);

}  // namespace qv::sdl
