/*
 * Loads image files into the renderer's pixel layout and counts the pixels that stray from a
 * colour, so tests can judge a picture by its content.
 */
#include "support/picture.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

namespace qv::test {

RenderTexture ReadPng(const std::filesystem::path& file) {
    RenderTexture out;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return out;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return out;
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    // SDL may pad its rows, so pitch can exceed width * 4; copying row by row leaves the padding
    // behind.
    for (int y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * out.width,
                    static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(out.width) * sizeof(uint32_t));
    SDL_FreeSurface(argb);
    return out;
}

int CountOther(const RenderTexture& picture, Rect area, uint32_t background) {
    // Casts drop fractions and far edges are exclusive: x 10.6 with w 5 covers columns 10 to 14. A
    // rect wholly outside counts 0.
    const int x0 = std::max(0, static_cast<int>(area.x)), y0 = std::max(0, static_cast<int>(area.y));
    const int x1 = std::min(picture.width, static_cast<int>(area.x + area.w));
    const int y1 = std::min(picture.height, static_cast<int>(area.y + area.h));
    int count = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            count += picture.At(x, y) != background;
    return count;
}

}  // namespace qv::test
