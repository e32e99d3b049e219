#include "tile.h"

#include <algorithm>
#include <cmath>

#include "draw.h"

namespace artgen {

namespace {

Rect faceRect(int size) {
    return Rect{0, 0, static_cast<float>(size), static_cast<float>(size)}.inset(0.5f);
}

// Gives every pixel the silhouette's coverage, keeping its colour. Strokes and shadows drawn over
// the anti-aliased edge would otherwise thicken it a little differently in every look, and the cover
// laid over a tile must match the tile exactly.
void clipTo(Canvas& c, const Mask& silhouette) {
    for (size_t i = 0; i < c.px.size(); ++i) {
        Canvas::Px& p = c.px[i];
        const float keep = p.a > 0 ? silhouette.a[i] / p.a : 0.0f;
        p = {p.r * keep, p.g * keep, p.b * keep, silhouette.a[i]};
    }
}

}  // namespace

TileLook creamLook() {
    return {
        [](float, float v) { return mix(rgb(0xFFFDF5), rgb(0xF3E7CC), v); },
        rgb(0xD9BF8C),
        rgb(0xA8875A),
        rgb(0xFFFFFF, 0.9f),
        rgb(0xB99A68, 0.55f),
        rgb(0x6B4E2A, 0.25f),
    };
}

TileShape::TileShape(int faceSize)
    : size(faceSize),
      lip(static_cast<int>(std::lround(faceSize * 0.09f))),
      radius(faceSize * 0.2f),
      face(roundRectMask(faceSize, faceSize + lip, faceRect(faceSize), radius)),
      side(roundRectMask(faceSize, faceSize + lip, faceRect(faceSize).moved(0, static_cast<float>(lip)),
                         radius)),
      silhouette(unite(face, side)),
      rim(roundRectStroke(faceSize, faceSize + lip, faceRect(faceSize), radius,
                          std::max(1.0f, faceSize / 60.0f))) {}

Canvas tileFrame(const TileShape& shape, const TileLook& look) {
    const float s = static_cast<float>(shape.size);
    Canvas tile(shape.size, shape.size + shape.lip);
    fill(tile, shape.side, verticalGradient(s * 0.5f, s + shape.lip, look.sideTop, look.sideBottom));
    fill(tile, shape.face, [&look, s](float x, float y) { return look.face(x / s, y / s); });
    innerHighlight(tile, shape.face, look.highlight, std::max(2, shape.size / 24));
    fill(tile, shape.rim, look.rim);
    clipTo(tile, shape.silhouette);
    return tile;
}

Canvas tileWithEmoji(const TileShape& shape, const TileLook& look, const Canvas& frame, const Canvas& emoji) {
    Canvas tile = frame;
    const int x = (shape.size - emoji.w) / 2, y = (shape.size - emoji.h) / 2;
    // A faint contact shadow keeps the emoji from looking pasted on.
    dropShadow(tile, placed(alphaOf(emoji), tile.w, tile.h, x, y), look.emojiShadow,
               std::max(2, shape.size / 30), 0, std::max(1, shape.size / 40));
    over(tile, emoji, x, y);
    clipTo(tile, shape.silhouette);
    return tile;
}

Canvas tileImage(const Fonts& fonts, const std::string& emoji, int size) {
    const TileShape shape(size);
    const TileLook look = creamLook();
    const Canvas picture = emojiImage(fonts, emoji, static_cast<int>(std::lround(size * 0.66f)));
    return tileWithEmoji(shape, look, tileFrame(shape, look), picture);
}

}  // namespace artgen
