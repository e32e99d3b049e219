/*
 * Opens three fonts and turns UTF-8 text into the generator's float buffers through SDL_ttf. Both
 * renderers get an RGBA32 surface from rendered(), copy it row by row and free it: textMask keeps
 * only the alpha, while emojiImage premultiplies the colour, then trims and resizes. SDL_ttf must
 * be initialised before a Fonts is constructed and stay so until it is destroyed.
 */
#include "fonts.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace artgen {

namespace {

constexpr const char* kBoldPath = "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf";
constexpr const char* kRegularPath = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
constexpr const char* kEmojiPath = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// The colour emoji font holds bitmaps of one size only; any other size fails to open.
constexpr int kEmojiBitmapSize = 109;
// Lettering is opened at this size and resized per use.
constexpr int kDefaultTextSize = 48;

TTF_Font* open(const char* path, int size) {
    TTF_Font* font = TTF_OpenFont(path, size);
    if (!font) throw std::runtime_error(std::string("cannot open font ") + path + ": " + TTF_GetError());
    return font;
}

// Blended rendering gives 32-bit pixels in the surface's own format; convert to a known byte order.
SDL_Surface* rendered(TTF_Font* font, const std::string& utf8) {
    SDL_Surface* raw = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!raw) throw std::runtime_error("cannot render \"" + utf8 + "\": " + TTF_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    // Freed before the check, so the first surface is released whether or not the conversion
    // succeeded.
    SDL_FreeSurface(raw);
    if (!rgba) throw std::runtime_error("cannot convert \"" + utf8 + "\": " + SDL_GetError());
    return rgba;
}

// Steps by the pitch, in bytes, because a surface's rows may be padded beyond w * 4.
const std::uint8_t* row(const SDL_Surface* s, int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
}

}  // namespace

// If a later font fails to open, the exception still closes the ones already held by their
// FontPtr.
Fonts::Fonts()
    : bold_(open(kBoldPath, kDefaultTextSize)),
      regular_(open(kRegularPath, kDefaultTextSize)),
      emoji_(open(kEmojiPath, kEmojiBitmapSize)) {}

Mask textMask(TTF_Font* font, const std::string& utf8, int size, int outline) {
    // The font object is shared and keeps its last size, so the size is set on every call.
    if (TTF_SetFontSize(font, size) != 0)
        throw std::runtime_error(std::string("cannot size font: ") + TTF_GetError());
    TTF_SetFontOutline(font, outline);
    SDL_Surface* s = rendered(font, utf8);
    // Puts the shared font back to plain glyphs for its next user.
    TTF_SetFontOutline(font, 0);
    Mask m(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const std::uint8_t* p = row(s, y);
        for (int x = 0; x < s->w; ++x)
            m.at(x, y) = p[x * 4 + 3] / 255.0f;
    }
    SDL_FreeSurface(s);
    return m;
}

Canvas emojiImage(const Fonts& fonts, const std::string& utf8, int box) {
    SDL_Surface* s = rendered(fonts.emoji(), utf8);
    Canvas c(s->w, s->h);
    for (int y = 0; y < s->h; ++y) {
        const std::uint8_t* p = row(s, y);
        for (int x = 0; x < s->w; ++x) {
            // Canvas pixels are premultiplied: a red of 200 at alpha 128 is stored as about 0.39.
            const float a = p[x * 4 + 3] / 255.0f;
            c.at(x, y) = {p[x * 4] / 255.0f * a, p[x * 4 + 1] / 255.0f * a, p[x * 4 + 2] / 255.0f * a, a};
        }
    }
    SDL_FreeSurface(s);
    const Canvas tight = trimmed(c);
    // The longer side is made to match the box, keeping the proportions: 100 x 80 in a box of 50
    // becomes 50 x 40. Trimming first keeps transparent margins from counting towards the size.
    const float scale = static_cast<float>(box) / std::max(tight.w, tight.h);
    // A very thin image could round to zero, such as 100 x 1 in a box of 20, so each side stays at
    // least one pixel.
    return resized(tight, std::max(1, static_cast<int>(std::lround(tight.w * scale))),
                   std::max(1, static_cast<int>(std::lround(tight.h * scale))));
}

}  // namespace artgen
