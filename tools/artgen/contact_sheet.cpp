#include "contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <stdexcept>

#include "canvas.h"
#include "fonts.h"
#include "picture.h"

namespace artgen {

namespace {

constexpr int kColumns = 4;
constexpr int kGap = 12, kLabel = 30;
// Half size: large enough to judge a picture, small enough that the sheet stays one image.
constexpr int kThumbW = kChapterWidth / 2, kThumbH = kChapterHeight / 2;

}  // namespace

Canvas readPicture(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) throw std::runtime_error("cannot read " + path + ": " + IMG_GetError());
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) throw std::runtime_error("cannot convert " + path + ": " + SDL_GetError());
    Canvas c(rgba->w, rgba->h);
    for (int y = 0; y < c.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < c.w; ++x) {
            const float a = row[x * 4 + 3] / 255.0f;
            c.at(x, y) = {row[x * 4] / 255.0f * a, row[x * 4 + 1] / 255.0f * a, row[x * 4 + 2] / 255.0f * a,
                          a};
        }
    }
    SDL_FreeSurface(rgba);
    return c;
}

void writeChapterSheet(const std::string& imagesDir, const std::string& sheetPath) {
    const Fonts fonts;
    const int rows = (kChapterCount + kColumns - 1) / kColumns;
    Canvas sheet(kGap + kColumns * (kThumbW + kGap), kGap + rows * (kThumbH + kLabel + kGap));
    fillAll(sheet, [](float, float) { return rgb(0x202430); });
    for (int i = 0; i < kChapterCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/chapter_%02d.png", i);
        const int x = kGap + (i % kColumns) * (kThumbW + kGap),
                  y = kGap + (i / kColumns) * (kThumbH + kLabel + kGap);
        fill(sheet, textMask(fonts.bold(), "CHAPTER " + std::to_string(i + 1), 20), rgb(0xE8ECF5), x, y);
        over(sheet, resized(readPicture(imagesDir + name), kThumbW, kThumbH), x, y + kLabel);
    }
    savePng(sheet, sheetPath);
}

}  // namespace artgen
