// The board's pictures: for each of the five skins one sheet of the tile faces with the cover and the shadow
// laid over and under a tile, the queue's tray with its warning glow, and the default wall of play.
#include <cmath>
#include <memory>
#include <set>
#include <stdexcept>

#include "draw.h"
#include "picture.h"
#include "sheet.h"
#include "tile.h"
#include "tile_skins.h"

namespace artgen {

namespace {

constexpr int kTileSize = 72;  // the face; the lip makes the picture 78 tall
// Three quarters of the face: large enough to tell the types apart on a phone.
constexpr int kEmojiBox = kTileSize * 3 / 4;
constexpr int kShadowMargin = qv::SkinSheet::kShadowMargin;
// The tray and its warning glow are drawn sliced, stretched along the queue, so their pictures hold the
// corners and a short stretch of the straight edges between them: past its corners the tray is the same
// all along.
constexpr int kTrayH = 120;
constexpr float kTrayRadius = 28;  // inside the 36-pixel corners the tray is sliced at
constexpr int kTrayW = 2 * 36 + 24;
constexpr int kWarnMargin = 10;
// The glow's corners are sliced at 60 pixels, where its blur has left the rounded corner behind.
constexpr int kWarnTrayW = 2 * (60 - kWarnMargin) + 20;
constexpr int kWallW = 720, kWallH = 1280;

// What every tile picture shares, made once: the outline masks and each skin's empty tile.
struct TileKit {
    TileShape shape{kTileSize};
    std::vector<TileSkin> skins = tileSkins();
    std::vector<Canvas> frames;
};

std::shared_ptr<const TileKit> makeKit() {
    auto kit = std::make_shared<TileKit>();
    for (const TileSkin& skin : kit->skins) {
        std::set<std::string> seen;
        for (const char* emoji : skin.emoji) {
            if (!seen.insert(emoji).second)
                throw std::runtime_error(std::string("skin \"") + skin.name + "\" shows " + emoji + " twice");
        }
        kit->frames.push_back(tileFrame(kit->shape, skin.look));
    }
    return kit;
}

Canvas tileCover(const TileShape& shape) {
    Canvas c(shape.size, shape.size + shape.lip);
    fill(c, shape.silhouette, rgb(0xFFFFFF));
    return c;
}

Canvas tileShadow(const TileShape& shape) {
    Canvas c(shape.size + 2 * kShadowMargin, shape.size + shape.lip + 2 * kShadowMargin);
    // The tile's outline pulled in a little, so the blur has faded out by the picture's edge.
    constexpr float kPull = 2;
    const float size = static_cast<float>(shape.size);
    const Rect face = Rect{kShadowMargin, kShadowMargin, size, size}.inset(kPull);
    const Mask blob =
        unite(roundRectMask(c.w, c.h, face, shape.radius - kPull),
              roundRectMask(c.w, c.h, face.moved(0, static_cast<float>(shape.lip)), shape.radius - kPull));
    fill(c, blurred(blob, 5), rgb(0x0A0F24, 0.5f));
    return c;
}

// The faces of one skin, the tile types in order, with the cover and the shadow, as the game cuts them again.
Canvas tileSheet(const TileKit& kit, size_t skin, const Fonts& fonts) {
    const TileSkin& s = kit.skins[skin];
    std::vector<Canvas> faces;
    for (int type = 0; type < kTileTypes; ++type)
        faces.push_back(
            tileWithEmoji(kit.shape, s.look, kit.frames[skin], emojiImage(fonts, s.emoji[type], kEmojiBox)));
    const qv::SkinSheet layout =
        qv::SkinSheet::Of(kTileTypes, kit.shape.size, kit.shape.size + kit.shape.lip);
    return skinSheet(faces, tileCover(kit.shape), tileShadow(kit.shape), layout);
}

Rect trayRect(float margin, float width) {
    return Rect{margin, margin, width, kTrayH}.inset(0.5f);
}

Canvas queueBar(const Fonts&) {
    Canvas c(kTrayW, kTrayH);
    const Rect body = trayRect(0, kTrayW);
    const Mask shape = roundRectMask(kTrayW, kTrayH, body, kTrayRadius);
    fill(c, shape, verticalGradient(0, kTrayH, rgb(0x0B1430, 0.5f), rgb(0x0B1430, 0.38f)));
    // Sunk into the wall: shaded under the top edge, catching light along the bottom one.
    fill(c, subtract(shape, blurred(shifted(shape, 0, 7), 6)), rgb(0x000000, 0.38f));
    fill(c, subtract(shape, shifted(shape, 0, -3)), rgb(0xFFFFFF, 0.3f));
    fill(c, roundRectStroke(kTrayW, kTrayH, body, kTrayRadius, 1.5f), rgb(0xFFFFFF, 0.22f));
    return c;
}

Canvas queueWarn(const Fonts&) {
    const int w = kWarnTrayW + 2 * kWarnMargin, h = kTrayH + 2 * kWarnMargin;
    Canvas c(w, h);
    const Rect tray = trayRect(kWarnMargin, kWarnTrayW);
    const auto band = [&](float half) {
        return shapeMask(w, h, [&](Vec p) { return std::fabs(sdRoundRect(p, tray, kTrayRadius)) - half; });
    };
    const Mask ring = band(3);
    // The glow reaches further into the tray than the margin lets it reach outside.
    fill(c, intersect(blurred(band(6), 12), roundRectMask(w, h, tray, kTrayRadius)), rgb(0xFF2A1F, 0.8f));
    fill(c, blurred(ring, 6), rgb(0xFF2A1F, 0.85f));
    fill(c, ring, rgb(0xFF4A3D, 0.9f));
    fill(c, band(1), rgb(0xFFC2BB));
    return c;
}

Canvas boardBackground(const Fonts&) {
    Canvas c(kWallW, kWallH);
    fillAll(c, verticalGradient(0, kWallH, {{0, rgb(0x2C6A99)}, {0.5f, rgb(0x3A86B3)}, {1, rgb(0x234F7E)}}));
    const Vec centre{kWallW * 0.5f, kWallH * 0.42f};
    fillAll(c, radialGradient(centre, kWallH * 0.5f, {{0, rgb(0xFFFFFF, 0.12f)}, {1, rgb(0xFFFFFF, 0)}}));
    // Dots on a diamond lattice: a texture the eye passes over, unlike tile outlines that could be
    // mistaken for tiles.
    constexpr float kPitch = 40, kDot = 3;
    fill(c,
         shapeMask(kWallW, kWallH,
                   [](Vec p) {
                       const float row = std::floor(p.y / kPitch);
                       const float shift = std::fmod(row, 2.0f) * kPitch * 0.5f;
                       const float dx = std::fmod(p.x + shift, kPitch) - kPitch * 0.5f;
                       const float dy = p.y - (row + 0.5f) * kPitch;
                       return std::hypot(dx, dy) - kDot;
                   }),
         rgb(0xFFFFFF, 0.07f));
    fillAll(c, radialGradient(centre, kWallH * 0.7f, {{0.45f, rgb(0x0A1F3D, 0)}, {1, rgb(0x0A1F3D, 0.3f)}}));
    return c;
}

}  // namespace

Family boardArt() {
    const std::shared_ptr<const TileKit> kit = makeKit();
    Family family;
    for (size_t skin = 0; skin < kit->skins.size(); ++skin)
        family.push_back({"tile_sheet_" + std::to_string(skin),
                          [kit, skin](const Fonts& fonts) { return tileSheet(*kit, skin, fonts); }});
    family.push_back({"queue_bar", queueBar});
    family.push_back({"queue_warn", queueWarn});
    family.push_back({"board_background", boardBackground});
    return family;
}

}  // namespace artgen
