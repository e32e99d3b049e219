#include "app_icon.h"

#include <algorithm>
#include <cmath>

#include "draw.h"
#include "shapes.h"
#include "tile.h"

namespace artgen {

namespace {

// Below this an emoji shrinks to a smudge and a turned tile to a blur, so small icons show two upright
// tiles and a drawn star.
constexpr int kDetailedFrom = 48;

struct TileSpot {
    const char* emoji;
    float x, y;  // the tile's centre, in parts of the icon's size
    float degrees;
    bool lower;  // under the front tile, so it reads darker, as on the board
};

// The logo's fan of tiles, cut down to three.
constexpr TileSpot kDetailedTiles[] = {
    {"🌸", 0.35f, 0.40f, -12, true},
    {"🍩", 0.65f, 0.40f, 12, true},
    {"🐱", 0.50f, 0.56f, 0, false},
};
constexpr float kDetailedTile = 0.40f;

constexpr float kSmallBackTile = 0.46f, kSmallFrontTile = 0.52f;

int px(float part, int size) {
    return std::max(1, static_cast<int>(std::lround(part * static_cast<float>(size))));
}

void drawBase(Canvas& icon) {
    const int n = icon.w;
    const float inset = std::max(0.5f, n * 0.04f);
    const Rect square = Rect{0, 0, static_cast<float>(n), static_cast<float>(n)}.inset(inset);
    const Mask base = roundRectMask(n, n, square, n * 0.22f);
    fill(icon, base,
         verticalGradient(square.y, square.y + square.h,
                          {{0, rgb(0x2CC5B0)}, {0.5f, rgb(0x1B7FA6)}, {1, rgb(0x1A2466)}}));
    innerHighlight(icon, base, rgb(0xFFFFFF, 0.35f), std::max(1, n / 24));
}

// Lays `tile` with its face's centre at (cx, cy), over its shadow.
void placeTile(Canvas& icon, const Canvas& tile, float cx, float cy, float degrees) {
    Canvas layer(icon.w, icon.h);
    // The picture is taller than its face by the lip; its centre sits half a lip below the face's.
    const float lip = static_cast<float>(tile.h - tile.w);
    overTransformed(layer, tile, cx, cy + lip / 2, degrees);
    const int n = icon.w;
    dropShadow(icon, alphaOf(layer), rgb(0x120A2E, 0.45f), std::max(1, n / 40), 0, std::max(1, n / 64));
    over(icon, layer, 0, 0);
}

void drawDetailedTiles(Canvas& icon, const Fonts& fonts) {
    const int n = icon.w;
    for (const TileSpot& spot : kDetailedTiles) {
        Canvas tile = tileImage(fonts, spot.emoji, px(kDetailedTile, n));
        if (spot.lower) darken(tile, 0.62f);
        placeTile(icon, tile, spot.x * n, spot.y * n, spot.degrees);
    }
}

Canvas starTile(int faceSize) {
    const TileShape shape(faceSize);
    Canvas tile = tileFrame(shape, creamLook());
    const float c = faceSize / 2.0f, outer = faceSize * 0.36f;
    const std::vector<Vec> corners = starCorners({c, c + faceSize * 0.03f}, outer, outer * 0.45f);
    const Mask star = shapeMask(tile.w, tile.h, [&](Vec p) { return sdPolygon(p, corners); });
    fill(tile, star, verticalGradient(c - outer, c + outer, rgb(0xFFD43B), rgb(0xFF8A1F)));
    return tile;
}

void drawSmallTiles(Canvas& icon) {
    const int n = icon.w;
    const TileShape backShape(px(kSmallBackTile, n));
    Canvas back = tileFrame(backShape, creamLook());
    darken(back, 0.62f);
    // Whole pixels, so the tiles' edges stay sharp at 16 pixels.
    const auto at = [n](float part) { return std::round(part * n); };
    over(icon, back, static_cast<int>(at(0.42f)), static_cast<int>(at(0.16f)));
    const Canvas front = starTile(px(kSmallFrontTile, n));
    dropShadow(icon, placed(alphaOf(front), n, n, static_cast<int>(at(0.18f)), static_cast<int>(at(0.34f))),
               rgb(0x120A2E, 0.45f), 1, 0, 1);
    over(icon, front, static_cast<int>(at(0.18f)), static_cast<int>(at(0.34f)));
}

}  // namespace

Canvas appIcon(const Fonts& fonts, int size) {
    Canvas icon(size, size);
    drawBase(icon);
    if (size >= kDetailedFrom)
        drawDetailedTiles(icon, fonts);
    else
        drawSmallTiles(icon);
    return icon;
}

void writeAppIcons(const std::filesystem::path& outDir, const std::string& name) {
    const Fonts fonts;
    for (const int size : kAppIconSizes) {
        const std::filesystem::path dir =
            outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(dir);
        savePng(appIcon(fonts, size), (dir / (name + ".png")).string());
    }
}

}  // namespace artgen
