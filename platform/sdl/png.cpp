#include "platform/sdl/png.h"

#include <cstring>

#include <SDL.h>
#include <png.h>

#include "platform/render.h"

namespace qv::sdl {

namespace {

// libpng's byte order that is ARGB8888 in memory, a 32-bit value read in the machine's order.
constexpr png_uint_32 kArgbFormat = SDL_BYTEORDER == SDL_LIL_ENDIAN ? PNG_FORMAT_BGRA : PNG_FORMAT_ARGB;

}  // namespace

SDL_Surface* ReadArgbPng(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = image.message;
        return nullptr;
    }
    // Decoded straight into the surface in its own format: no copy or conversion after.
    image.format = kArgbFormat;
    SDL_Surface* argb = SDL_CreateRGBSurfaceWithFormat(
        0, static_cast<int>(image.width), static_cast<int>(image.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!argb) {
        error = SDL_GetError();
        png_image_free(&image);
        return nullptr;
    }
    if (!png_image_finish_read(&image, nullptr, argb->pixels, argb->pitch, nullptr)) {
        error = image.message;
        SDL_FreeSurface(argb);
        return nullptr;
    }
    return argb;
}

bool SaveRgbPng(SDL_Surface* argb, const std::string& path, std::string& error) {
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(argb, SDL_PIXELFORMAT_RGB24, 0);
    if (!rgb) {
        error = std::string("cannot convert the picture: ") + SDL_GetError();
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(rgb->w);
    image.height = static_cast<png_uint_32>(rgb->h);
    image.format = PNG_FORMAT_RGB;  // SDL's RGB24 is red, green, blue in memory
    // A share writes its picture within one frame: zlib's fast setting takes a 720 x 1280 screen from about
    // 72 ms to 20 ms for a file a fifth larger (bench/share_bench.cpp).
    image.flags = PNG_IMAGE_FLAG_FAST;
    const bool ok = png_image_write_to_file(&image, path.c_str(), 0, rgb->pixels, rgb->pitch, nullptr) != 0;
    if (!ok) error = "cannot write \"" + path + "\": " + image.message;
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
