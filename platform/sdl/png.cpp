#include "platform/sdl/png.h"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render.h"

namespace qv::sdl {

bool SaveRgbPng(SDL_Surface* argb, const std::string& path, std::string& error) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    const bool ok = IMG_SavePNG(rgb, path.c_str()) == 0;
    if (!ok) error = "cannot write \"" + path + "\": " + IMG_GetError();
    SDL_FreeSurface(rgb);
    return ok;
}

bool ReadSurface(SDL_Surface* argb, RenderTexture& out, std::string& error) {
    if (!argb || argb->format->format != SDL_PIXELFORMAT_ARGB8888) {
        error = "the picture is not ARGB8888";
        return false;
    }
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
    for (int y = 0; y < argb->h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * argb->w,
                    static_cast<const char*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch,
                    static_cast<size_t>(argb->w) * sizeof(uint32_t));
    return true;
}

}  // namespace qv::sdl
