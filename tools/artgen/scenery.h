// The pieces the chapter pictures are built from: each is a layer that paints itself over what lies below,
// so a scene is a list of layers from the sky down to the nearest emoji. Positions are in the picture's
// pixels; a seed lays a piece's random parts out its own way, the same on every run.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "canvas.h"
#include "draw.h"
#include "fonts.h"

namespace artgen {

using Layer = std::function<void(Canvas&, const Fonts&)>;

// An opaque picture of `w` x `h` with `layers` painted in order.
Canvas compose(const Fonts& fonts, int w, int h, const std::vector<Layer>& layers);

// --- Light and sky ----------------------------------------------------------------------------------

// The whole picture, top to bottom; the stops' `at` is a share of the height.
Layer sky(std::vector<Stop> stops);
// A soft light fading out from `centre` to nothing at `radius`.
Layer glow(Vec centre, float radius, Color color);
// A sun, moon or planet: lit from its upper left, `core` there and `rim` at the far edge.
Layer orb(Vec centre, float radius, Color core, Color rim);
// A crescent moon: the disc with a bite taken from its left.
Layer crescent(Vec centre, float radius, Color color);
// A ring round a planet already drawn, squashed to `tilt` of its width; its far half passes behind the
// planet.
Layer planetRing(Vec centre, float planetRadius, float ringRadius, float tilt, Color color);
// A rainbow arc standing on row `foot`, its outer band `radius` from `centre`.
Layer rainbow(Vec centre, float radius, float band, float opacity);
// `count` stars above row `maxY`, a few of them four-pointed twinkles.
Layer stars(int count, float maxY, Color color, std::uint32_t seed);
// `count` puffy clouds with flat feet along row `y`, give or take `spread`.
Layer clouds(int count, float y, float spread, Color color, std::uint32_t seed);
// Shafts of light fanning down from above, as through water or leaves.
Layer rays(int count, Color color, std::uint32_t seed);
// A band of haze centred on row `y`, `height` tall, fading out above and below.
Layer mist(float y, float height, Color color);
// Curtains of the northern lights hanging from a wavy line near row `y`, fading upwards.
Layer aurora(float y, Color color, std::uint32_t seed);
// A firework: sparks flying out from `centre` to `radius`.
Layer firework(Vec centre, float radius, Color color);
// Slanting streaks of rain all over the picture.
Layer rain(int count, Color color, std::uint32_t seed);
// Darkens the corners a little, so the eye goes to the middle.
Layer vignette(float strength);

// --- Ground and water -------------------------------------------------------------------------------

struct Ridge {
    float baseY;       // the mean height of the line
    float amplitude;   // how far peaks rise above it
    float wavelength;  // pixels between peaks
    bool jagged;       // sharp peaks of mountains instead of round hills
    Color top, bottom;
    std::uint32_t seed;
    float snowLine = -1;  // rows above it are snow-capped; below 0 for none
};
// Land under a skyline of hills or mountains, shaded from its top to the picture's foot.
Layer ridge(Ridge r);
// Water from row `y` down, with light strokes of waves that grow towards the viewer.
Layer water(float y, Color top, Color bottom, Color wave, std::uint32_t seed);
// Sand dunes: long smooth ridges, each lit on its left and shaded on its right.
Layer dune(float baseY, float amplitude, Color lit, Color shaded, std::uint32_t seed);
// A road or path from the foot of the picture narrowing to (x, y) on the horizon.
Layer path(Vec vanish, float footWidth, Color near, Color far);

// --- Built things -----------------------------------------------------------------------------------

// A row of buildings standing on row `baseY`, heights between `minH` and `maxH`, with windows of which
// `litShare` are lit.
Layer skyline(float baseY, float minH, float maxH, Color body, Color window, float litShare,
              std::uint32_t seed);
// Wall patterns of a room, over the whole picture above `floorY`.
enum class WallPattern { Stripes, Tiles, Dots, Bricks, Planks };
Layer wall(WallPattern pattern, float floorY, Color base, Color accent);
// A floor from row `y` down: boards running into the picture, or chequered tiles.
Layer floorBoards(float y, Color light, Color dark);
Layer floorTiles(float y, Color light, Color dark);
// A window on a wall: its frame, the cross of its bars and the sky seen through it.
Layer window(Rect r, std::vector<Stop> view, Color frame);
// Any flat shape, such as a pyramid, a mesa, an iceberg or a sail, shaded from its top to its foot.
Layer polygon(std::vector<Vec> corners, Color top, Color bottom);
// A plain block, such as a counter, a shelf or a table top, with a lighter top edge.
Layer block(Rect r, Color color, float radius = 4);
// Little triangle flags hung on a sagging string from `from` to `to`.
Layer bunting(Vec from, Vec to, float sag, const std::vector<Color>& flags);

// --- Scattered things -------------------------------------------------------------------------------

// Rising bubbles: rings with a glint.
Layer bubbles(int count, Rect area, Color color, std::uint32_t seed);
// Flakes or petals: soft dots of `color` drifting all over the picture.
Layer flakes(int count, float minRadius, float maxRadius, Color color, std::uint32_t seed);

// --- Emoji ------------------------------------------------------------------------------------------

struct EmojiSpot {
    std::string utf8;
    Vec centre;
    float size;  // the longer side in pixels; the emoji font's bitmaps stay sharp up to about 128
    float degrees = 0;
};
// Emoji standing in the scene, each over a soft shadow; `shade` > 0 darkens them by that share (far away,
// or in the dark).
Layer emoji(std::vector<EmojiSpot> spots, float shade = 0);
// `count` emoji picked in turn from `choices`, spread over `area` without crowding; those lower in the area
// are drawn larger (between `minSize` and `maxSize`) and over the higher ones, as if nearer.
Layer scatter(std::vector<std::string> choices, int count, Rect area, float minSize, float maxSize,
              std::uint32_t seed, float shade = 0);

}  // namespace artgen
