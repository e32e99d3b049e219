#include "platform/sdl/png.h"

#include <SDL.h>
#include <SDL_image.h>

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

}  // namespace qv::sdl
