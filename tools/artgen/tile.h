// The game's picture tile: a face with an emoji on it, standing on a darker lip that gives it
// thickness. Shared by every picture that shows tiles.
#pragma once

#include <functional>
#include <string>

#include "canvas.h"
#include "fonts.h"

namespace artgen {

// What a tile is made of. The face is painted in face coordinates, (0, 0) at its top-left and
// (1, 1) at its bottom-right, so one look serves every tile size.
struct TileLook {
    std::function<Color(float u, float v)> face;
    Color sideTop, sideBottom;  // the lip, top to bottom
    Color highlight;            // light caught along the face's top edge
    Color rim;                  // thin outline of the face
    Color emojiShadow;          // under the emoji: a contact shadow, or a glow on dark faces
};

// The cream tile of the logo and the classic skin.
TileLook creamLook();

// A tile's outline at one size: the masks every tile of that size is drawn through, made once.
struct TileShape {
    explicit TileShape(int size);

    int size;  // the face is size x size; the picture is taller by the lip
    int lip;
    float radius;  // of the face's corners
    Mask face;
    Mask side;        // the face's outline moved down by the lip; shows as the lip below the face
    Mask silhouette;  // face and lip: every tile of this size covers exactly these pixels
    Mask rim;         // a thin band just inside the face's edge
};

// An empty tile of `look`, for stamping emoji on.
Canvas tileFrame(const TileShape& shape, const TileLook& look);
// `frame` with `emoji` (from emojiImage) centred on its face over a soft shadow of itself.
Canvas tileWithEmoji(const TileShape& shape, const TileLook& look, const Canvas& frame, const Canvas& emoji);

// A cream tile `size` pixels wide with `emoji` filling two thirds of its face. Transparent around it.
Canvas tileImage(const Fonts& fonts, const std::string& emoji, int size);

}  // namespace artgen
