// The splash and title pictures: the game's logo and the two backgrounds behind it.
#include "backdrop.h"
#include "draw.h"
#include "picture.h"
#include "tile.h"

namespace artgen {

namespace {

constexpr int kLogoW = 640, kLogoH = 360;
constexpr int kLogoTile = 112;
constexpr int kTitleSize = 128;
constexpr int kBackgroundW = 720, kBackgroundH = 1280;

struct TileSpot {
    const char* emoji;
    float x, y, degrees;
    bool lower;  // covered by a tile above it, so it reads darker
};

// Two tiles on the lower layer peek out between three on top, fanned like a hand of cards.
constexpr TileSpot kLogoTiles[] = {
    {"🌸", 252, 92, -8, true},   {"🍩", 388, 92, 8, true},   {"🐱", 188, 140, -14, false},
    {"⭐", 452, 140, 14, false}, {"🍎", 320, 124, 0, false},
};

void drawLogoTiles(Canvas& logo, const Fonts& fonts) {
    for (const TileSpot& spot : kLogoTiles) {
        Canvas tile = tileImage(fonts, spot.emoji, kLogoTile);
        if (spot.lower) darken(tile, 0.62f);
        Canvas layer(kLogoW, kLogoH);
        overTransformed(layer, tile, spot.x, spot.y, spot.degrees);
        dropShadow(logo, alphaOf(layer), rgb(0x120A2E, 0.45f), 9, 0, 6);
        over(logo, layer, 0, 0);
    }
}

// The lowest row with any ink; the font's descent leaves room below letters without a descender.
int inkBottom(const Mask& m) {
    for (int y = m.h - 1; y >= 0; --y) {
        for (int x = 0; x < m.w; ++x) {
            if (m.at(x, y) > 0) return y;
        }
    }
    return 0;
}

void drawLogoTitle(Canvas& logo, const Fonts& fonts) {
    constexpr const char* kTitle = "Quorvel";
    constexpr int kDark = 11, kRim = 4, kDepth = 7, kShadowBlur = 12, kShadowDrop = 8;
    const Mask letters = textMask(fonts.bold(), kTitle, kTitleSize);
    const Mask dark = textMask(fonts.bold(), kTitle, kTitleSize, kDark);
    const Mask rim = textMask(fonts.bold(), kTitle, kTitleSize, kDark + kRim);
    // Sit the lettering as low as its shadow allows, so it overlaps the bottom of the tiles.
    const int x = (kLogoW - letters.w) / 2;
    const int y = kLogoH - 1 - kShadowBlur - kShadowDrop - kDepth - inkBottom(rim) + kDark + kRim;

    const Mask fillM = placed(letters, kLogoW, kLogoH, x, y);
    const Mask darkM = placed(dark, kLogoW, kLogoH, x - kDark, y - kDark);
    // The dark outline repeated lower gives the letters a chunky, extruded base.
    const Mask body = unite(darkM, shifted(darkM, 0, kDepth));
    const Mask rimM =
        unite(placed(rim, kLogoW, kLogoH, x - kDark - kRim, y - kDark - kRim),
              shifted(placed(rim, kLogoW, kLogoH, x - kDark - kRim, y - kDark - kRim), 0, kDepth));

    dropShadow(logo, rimM, rgb(0x120A2E, 0.55f), kShadowBlur, 0, kShadowDrop);
    fill(logo, rimM, rgb(0xFFFFFF));
    fill(logo, body, rgb(0x2B1457));
    fill(logo, shifted(fillM, 0, 5), rgb(0xC2410C));
    const float top = y + letters.h * 0.22f, bottom = y + letters.h * 0.78f;
    fill(logo, fillM,
         verticalGradient(top, bottom, {{0, rgb(0xFFF6B0)}, {0.45f, rgb(0xFFD43B)}, {1, rgb(0xFF8A1F)}}));
    innerHighlight(logo, fillM, rgb(0xFFFFFF, 0.7f), 5);
}

struct Twinkle {
    Vec centre;
    float radius;
};

constexpr Twinkle kTwinkles[] = {{{540, 66}, 24}, {{106, 100}, 16}, {{574, 112}, 11}, {{96, 214}, 12}};

void drawTwinkles(Canvas& logo) {
    for (const Twinkle& t : kTwinkles) {
        const Mask star = shapeMask(kLogoW, kLogoH, [&](Vec p) { return sdSparkle(p, t.centre, t.radius); });
        fillAll(logo, radialGradient(t.centre, t.radius * 0.75f,
                                     {{0, rgb(0xFFF2A8, 0.85f)}, {1, rgb(0xFFF2A8, 0)}}));
        fill(logo, star, rgb(0xFFFFFF));
    }
}

Canvas splashLogo(const Fonts& fonts) {
    Canvas logo(kLogoW, kLogoH);
    drawLogoTiles(logo, fonts);
    drawLogoTitle(logo, fonts);
    drawTwinkles(logo);
    return logo;
}

Canvas splashBackground(const Fonts&) {
    return backdrop(kBackgroundW, kBackgroundH,
                    {{{0, rgb(0x2CC5B0)}, {0.45f, rgb(0x1B7FA6)}, {1, rgb(0x1A2466)}},
                     rgb(0xFFFFFF, 0.085f),
                     rgb(0xFFF3C4, 0.16f),
                     rgb(0x050A24, 0.3f),
                     0x51u});
}

Canvas titleBackground(const Fonts&) {
    return backdrop(kBackgroundW, kBackgroundH,
                    {{{0, rgb(0x3FA9EE)}, {0.5f, rgb(0x8FD6F8)}, {0.85f, rgb(0xCFEFFF)}, {1, rgb(0xFFF1D6)}},
                     rgb(0xFFFFFF, 0.24f),
                     rgb(0xFFFFFF, 0.22f),
                     rgb(0x1D5FA8, 0.16f),
                     0x9Du});
}

}  // namespace

Family titleArt() {
    return {
        {"splash_logo", splashLogo},
        {"splash_background", splashBackground},
        {"title_background", titleBackground},
    };
}

}  // namespace artgen
