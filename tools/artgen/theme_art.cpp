// The theme popup's pictures: for each tile skin a small heap of its tiles, as the skin list and the
// chapter gift show it; for each pattern a tile wearing it; and the palette on the menu's theme button.
#include <array>
#include <cmath>
#include <string>

#include "draw.h"
#include "icon.h"
#include "motif.h"
#include "picture.h"
#include "shapes.h"
#include "tile.h"
#include "tile_skins.h"

namespace artgen {

namespace {

constexpr int kPreviewTile = 110;
// Where each tile of a skin's preview lies, back to front: a pyramid of three rows, each row resting
// half a tile in from the one below, as a board's layers do.
constexpr std::array<Vec, 6> kPreviewPlaces = {
    {{20, 270}, {130, 270}, {240, 270}, {75, 175}, {185, 175}, {130, 80}}};

Canvas skinPreview(const Fonts& fonts, size_t skin) {
    const TileSkin s = tileSkins()[skin];
    const TileShape shape(kPreviewTile);
    const Canvas frame = tileFrame(shape, s.look);
    Canvas c(kSkinPreviewWidth, kSkinPreviewHeight);
    for (size_t k = 0; k < kPreviewPlaces.size(); ++k) {
        const Canvas tile =
            tileWithEmoji(shape, s.look, frame, emojiImage(fonts, s.emoji[k], kPreviewTile * 3 / 4));
        const int x = static_cast<int>(kPreviewPlaces[k].x), y = static_cast<int>(kPreviewPlaces[k].y);
        dropShadow(c, placed(alphaOf(tile), c.w, c.h, x, y), rgb(0x0A0F24, 0.35f), 6, 0, 5);
        over(c, tile, x, y);
    }
    return c;
}

// Pattern 0 is the plain tile; patterns 1..9 each lay one motif over the face.
constexpr std::array<Motif, kPatternCount - 1> kPatternMotifs = {
    Motif::Dots,     Motif::Stripes, Motif::Checks,  Motif::Waves, Motif::Diamonds,
    Motif::Sparkles, Motif::Rings,   Motif::Bubbles, Motif::Zigzag};

Canvas patternPreview(int pattern) {
    constexpr int kFace = kPatternSize - 24;
    const TileShape shape(kFace);
    const TileLook look = creamLook();
    Canvas tile = tileFrame(shape, look);
    if (pattern > 0) {
        const Motif motif = kPatternMotifs[static_cast<size_t>(pattern - 1)];
        const Vec centre{kFace * 0.5f, kFace * 0.5f};
        // Sparkles stand in a wider lattice, so that each is large enough to read on the small tile.
        const Mask figure = shapeMask(tile.w, tile.h, [&](Vec p) {
            return motifDistance(motif, motif == Motif::Sparkles ? 40.0f : 22.0f, p, centre);
        });
        fill(tile, intersect(figure, shape.face), rgb(0x3DA5FF, 0.55f));
    }
    Canvas c(kPatternSize, kPatternSize);
    const int x = (kPatternSize - tile.w) / 2, y = (kPatternSize - tile.h) / 2;
    dropShadow(c, placed(alphaOf(tile), c.w, c.h, x, y), rgb(0x0A0F24, 0.3f), 5, 0, 4);
    over(c, tile, x, y);
    return c;
}

// A painter's palette: a round board with a thumb hole and four wells of paint cut out of it.
Canvas themeIcon(const Fonts&) {
    constexpr int kSize = 96;
    constexpr Vec kCentre{48, 50};
    return whiteIcon(kSize, [&](Vec p) {
        float d = sdEllipse(p, kCentre, 40, 34);
        d = cutOut(d, sdCircle(p, {62, 66}, 8));
        for (const Vec well : {Vec{30, 38}, Vec{48, 28}, Vec{66, 36}, Vec{28, 58}})
            d = cutOut(d, sdCircle(p, well, 6.5f));
        return d;
    });
}

}  // namespace

Family themeArt() {
    Family family;
    for (size_t skin = 0; skin < tileSkins().size(); ++skin)
        family.push_back({"skin_preview_" + std::to_string(skin),
                          [skin](const Fonts& fonts) { return skinPreview(fonts, skin); }});
    for (int pattern = 0; pattern < kPatternCount; ++pattern)
        family.push_back({"pattern_" + std::to_string(pattern),
                          [pattern](const Fonts&) { return patternPreview(pattern); }});
    family.push_back({"icon_theme", themeIcon});
    return family;
}

}  // namespace artgen
