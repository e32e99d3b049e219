#include "tile.h"

#include <cmath>

#include "draw.h"

namespace artgen {

Canvas tileImage(const Fonts& fonts, const std::string& emoji, int size) {
    const float s = static_cast<float>(size);
    const int lip = static_cast<int>(std::lround(s * 0.09f));
    const float radius = s * 0.2f;
    Canvas tile(size, size + lip);
    const Rect body{0.5f, 0.5f, s - 1, s - 1};

    // The lip: the face's shape moved down, in the colour of the tile's side.
    const Mask side = roundRectMask(tile.w, tile.h, body.moved(0, static_cast<float>(lip)), radius);
    fill(tile, side, verticalGradient(s * 0.5f, s + lip, rgb(0xD9BF8C), rgb(0xA8875A)));

    const Mask face = roundRectMask(tile.w, tile.h, body, radius);
    fill(tile, face, verticalGradient(0, s, rgb(0xFFFDF5), rgb(0xF3E7CC)));
    innerHighlight(tile, face, rgb(0xFFFFFF, 0.9f), std::max(2, size / 24));
    fill(tile, roundRectStroke(tile.w, tile.h, body, radius, std::max(1.0f, s / 60)), rgb(0xB99A68, 0.55f));

    const Canvas picture = emojiImage(fonts, emoji, static_cast<int>(std::lround(s * 0.66f)));
    const int px = (size - picture.w) / 2, py = (size - picture.h) / 2;
    // A faint contact shadow keeps the emoji from looking pasted on.
    dropShadow(tile, placed(alphaOf(picture), tile.w, tile.h, px, py), rgb(0x6B4E2A, 0.25f),
               std::max(2, size / 30), 0, std::max(1, size / 40));
    over(tile, picture, px, py);
    return tile;
}

}  // namespace artgen
