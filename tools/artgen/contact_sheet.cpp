#include "contact_sheet.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "canvas.h"
#include "fonts.h"
#include "picture.h"
#include "profile_art.h"

namespace artgen {

namespace {

constexpr int kGap = 12, kLabel = 30;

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

// One picture of a sheet and the label over it.
struct Entry {
    std::string file, label;
};

// The pictures laid out `columns` to a row, each shrunk to `thumbW` x `thumbH` under its label.
void writeSheet(const std::string& imagesDir, const std::vector<Entry>& entries, int columns, int thumbW,
                int thumbH, const std::string& sheetPath) {
    const Fonts fonts;
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    Canvas sheet(kGap + columns * (thumbW + kGap), kGap + rows * (thumbH + kLabel + kGap));
    fillAll(sheet, [](float, float) { return rgb(0x202430); });
    for (size_t i = 0; i < entries.size(); ++i) {
        const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        const int x = kGap + column * (thumbW + kGap), y = kGap + row * (thumbH + kLabel + kGap);
        fill(sheet, textMask(fonts.bold(), entries[i].label, 20), rgb(0xE8ECF5), x, y);
        over(sheet, resized(readPicture(imagesDir + "/" + entries[i].file + ".png"), thumbW, thumbH), x,
             y + kLabel);
    }
    savePng(sheet, sheetPath);
}

}  // namespace

// Half size: large enough to judge a picture, small enough that the sheet stays one image.
void writeChapterSheet(const std::string& imagesDir, const std::string& sheetPath) {
    std::vector<Entry> entries;
    for (int i = 0; i < kChapterCount; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "chapter_%02d", i);
        entries.push_back({name, "CHAPTER " + std::to_string(i + 1)});
    }
    writeSheet(imagesDir, entries, 4, kChapterWidth / 2, kChapterHeight / 2, sheetPath);
}

// A quarter of the designed size: the walls side by side as the list shows them, then the patterns.
void writeWallSheet(const std::string& imagesDir, const std::string& sheetPath) {
    std::vector<Entry> entries;
    for (int i = 0; i < kWallCount; ++i)
        entries.push_back({"wall_" + std::to_string(i), "WALL " + std::to_string(i)});
    for (int i = 0; i < kPatternCount; ++i)
        entries.push_back({"pattern_" + std::to_string(i), "PATTERN " + std::to_string(i)});
    writeSheet(imagesDir, entries, 7, kWallDesignWidth / 4, kWallDesignHeight / 4, sheetPath);
}

// At the size the profile popup shows them.
void writeProfileSheet(const std::string& imagesDir, const std::string& sheetPath) {
    std::vector<Entry> entries;
    for (int i = 0; i < kProfileCount; ++i)
        entries.push_back({profileName(i), "PROFILE " + std::to_string(i)});
    writeSheet(imagesDir, entries, 5, kProfileSize, kProfileSize, sheetPath);
}

}  // namespace artgen
