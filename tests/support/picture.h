#pragma once
// Reading pictures back in tests: a PNG as pixels, and counting pixels that differ from a colour.

#include <cstdint>
#include <filesystem>

#include "platform/math.h"
#include "platform/render.h"

namespace qv::test {

// The PNG's pixels as 0xAARRGGBB; an empty picture when it cannot be read.
RenderTexture ReadPng(const std::filesystem::path& file);

inline constexpr uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) {
    return 0xFF000000u | r << 16 | g << 8 | b;
}
inline int Red(uint32_t p) {
    return (p >> 16) & 0xFF;
}
inline int Green(uint32_t p) {
    return (p >> 8) & 0xFF;
}
inline int Blue(uint32_t p) {
    return p & 0xFF;
}

// Pixels inside the rect (clipped to the picture) that are not `background`.
int CountOther(const RenderTexture& picture, Rect area, uint32_t background);

}  // namespace qv::test
