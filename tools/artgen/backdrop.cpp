/*
 * Paints a background in layers on an empty canvas: the sky gradient, the glow, the tile outlines,
 * then the vignette over them all. The outlines are worked out per pixel: a pixel finds its grid
 * cell, and hashes of the cell and seed fix that outline's turn, size and strength. Shape and
 * colour both ask cellAt with the same seed, so they agree on every cell.
 */
#include "backdrop.h"

#include <cmath>
#include <numbers>

#include "draw.h"

namespace artgen {

namespace {

// A fixed hash so the pattern is the same on every run and every machine.
float hash01(int i, int j, std::uint32_t salt) {
    // Unsigned arithmetic wraps, so large products and negative cells are well defined.
    std::uint32_t h =
        static_cast<std::uint32_t>(i) * 73856093u ^ static_cast<std::uint32_t>(j) * 19349663u ^ salt;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    // 24 bits fit a float exactly, so the result is at least 0 and always below 1.
    return (h & 0xFFFFFF) / static_cast<float>(0x1000000);
}

struct PatternCell {
    Vec centre;
    float degrees;
    float size;
    float strength;  // 0 leaves the cell empty
};

// Tile outlines on a staggered grid, each turned and faded a little differently.
constexpr float kCell = 128;
// At full size the half diagonal is about 59, under half a cell (64), so a turned outline stays in
// its cell and no neighbour needs checking.
constexpr float kOutlineTile = 84;

PatternCell cellAt(Vec p, std::uint32_t seed) {
    const int row = static_cast<int>(std::floor(p.y / kCell));
    const float offset = (row & 1) ? kCell * 0.5f : 0.0f;
    const int col = static_cast<int>(std::floor((p.x - offset) / kCell));
    const float keep = hash01(col, row, seed);
    return {{offset + (col + 0.5f) * kCell, (row + 0.5f) * kCell},
            (hash01(col, row, seed * 3 + 1) - 0.5f) * 30.0f,
            kOutlineTile * (0.8f + 0.2f * hash01(col, row, seed * 5 + 2)),
            keep < 0.25f ? 0.0f : 0.45f + 0.55f * hash01(col, row, seed * 7 + 3)};
}

float outlineDistance(Vec p, std::uint32_t seed) {
    const PatternCell cell = cellAt(p, seed);
    const float rad = cell.degrees * std::numbers::pi_v<float> / 180.0f;
    const float dx = p.x - cell.centre.x, dy = p.y - cell.centre.y;
    const Vec local{std::cos(rad) * dx + std::sin(rad) * dy, -std::sin(rad) * dx + std::cos(rad) * dy};
    const float half = cell.size * 0.5f;
    const float d = sdRoundRect(local, {-half, -half, cell.size, cell.size}, cell.size * 0.19f);
    return std::fabs(d + 1.5f) - 1.5f;
}

}  // namespace

Canvas backdrop(int w, int h, const BackdropStyle& style) {
    Canvas c(w, h);
    fillAll(c, verticalGradient(0, static_cast<float>(h), style.sky));
    const Vec centre{w * 0.5f, h * 0.42f};
    fillAll(c, radialGradient(centre, h * 0.48f,
                              {{0, style.glow}, {1, Color{style.glow.r, style.glow.g, style.glow.b, 0}}}));
    const Color line = style.outline;
    const std::uint32_t seed = style.seed;
    fill(c, shapeMask(w, h, [seed](Vec p) { return outlineDistance(p, seed); }),
         [line, seed](float x, float y) {
             return Color{line.r, line.g, line.b, line.a * cellAt({x, y}, seed).strength};
         });
    // A gentle vignette draws the eye to the middle, where a screen's content sits.
    const Color edge = style.vignette;
    fillAll(c, radialGradient(centre, h * 0.7f, {{0.45f, Color{edge.r, edge.g, edge.b, 0}}, {1, edge}}));
    return c;
}

}  // namespace artgen
