// The chapter gallery's pictures: the stamp of a complete chapter, the cover over a chapter's picture, the
// frame the picture sits in, the unlock gift's panel, the flash of the closing effect, and the icons of the
// gallery button and of the chapter-picture buttons.

#include <cmath>

#include "icon.h"
#include "picture.h"
#include "shapes.h"

namespace artgen {
namespace {

constexpr int kIconSize = 96;
constexpr float kPi = 3.14159265f;

// --- The stamp ------------------------------------------------------------------------------------

// A round red seal with a star in the middle and a ring of small stars: it reads "complete" in every
// language, so it carries no words.
Canvas stamp(const Fonts&) {
    constexpr int kSize = 200;
    constexpr Vec kCentre{kSize / 2.0f, kSize / 2.0f};
    constexpr float kOuter = 92, kRing = 7, kInner = 72;
    const Color ink = rgb(0xE0304A), inkDeep = rgb(0xB01C36);
    Canvas c(kSize, kSize);
    const Mask ring = shapeMask(
        kSize, kSize, [&](Vec p) { return std::abs(sdCircle(p, kCentre, kOuter - kRing)) - kRing; });
    const Mask inner =
        shapeMask(kSize, kSize, [&](Vec p) { return std::abs(sdCircle(p, kCentre, kInner)) - 2.5f; });
    const std::vector<Vec> bigStar = starCorners(kCentre, 52, 22);
    const Mask star = shapeMask(kSize, kSize, [&](Vec p) { return sdPolygon(p, bigStar); });
    Mask dots(kSize, kSize);
    constexpr int kDots = 12;
    for (int i = 0; i < kDots; ++i) {
        const std::vector<Vec> small =
            starCorners(onCircle(kCentre, kOuter - kRing, 360.0f * i / kDots), 6, 2.6f);
        dots = unite(dots, shapeMask(kSize, kSize, [&](Vec p) { return sdPolygon(p, small); }));
    }
    const Mask all = unite(unite(ring, inner), star);
    dropShadow(c, all, rgb(0x3A0A14, 0.25f), 3, 0, 2);
    fill(c, all, verticalGradient(0, kSize, ink, inkDeep));
    // The small stars are pressed out of the ring, as a rubber stamp leaves them.
    fill(c, intersect(ring, dots), rgb(0xFFF4F0));
    innerHighlight(c, star, rgb(0xFFFFFF, 0.35f), 3);
    return c;
}

// --- The picture's frame and its cover ------------------------------------------------------------

// The frame is drawn sliced at 24-pixel corners, as wide as the picture it holds: its gradient runs down, so
// its picture needs the full height but only the corners and a strip across.
constexpr int kFrameW = 2 * 24 + 16, kFrameH = 316;

// A thin gold frame with a soft shadow: the chapter's picture lies in it, 8 pixels in from each side.
Canvas photoFrame(const Fonts&) {
    Canvas c(kFrameW, kFrameH);
    const Rect body = Rect{0, 0, kFrameW, kFrameH}.inset(2);
    const Mask shape = roundRectMask(kFrameW, kFrameH, body, 12);
    dropShadow(c, shape, rgb(0x1A1030, 0.35f), 4, 0, 3);
    fill(c, shape, verticalGradient(0, kFrameH, rgb(0xFFE28A), rgb(0xD79A2A)));
    fill(c, roundRectStroke(kFrameW, kFrameH, body.inset(5), 8, 2), rgb(0x8A5A10, 0.6f));
    innerHighlight(c, shape, rgb(0xFFFFFF, 0.5f), 3);
    return c;
}

// Night-violet velvet with a faint diamond lattice: it hides what is left of the picture, and reads against
// any picture.
Canvas cover(const Fonts&) {
    constexpr int kW = 600, kH = 300;
    constexpr float kCell = 50;
    Canvas c(kW, kH);
    fillAll(c, verticalGradient(0, kH, rgb(0x3A2A78), rgb(0x1E1446)));
    const Mask lattice = shapeMask(kW, kH, [&](Vec p) {
        const float u = std::fmod(p.x + p.y, kCell), v = std::fmod(p.x - p.y + kH * 4, kCell);
        return std::min(std::min(u, kCell - u), std::min(v, kCell - v)) - 1.2f;
    });
    fill(c, lattice, rgb(0xB8A8FF, 0.18f));
    return c;
}

// --- The unlock gift's panel ----------------------------------------------------------------------

// A warm card with rays behind the gift, on the left where the gift's picture stands.
Canvas giftPanel(const Fonts&) {
    constexpr int kW = 600, kH = 380;
    constexpr Vec kGift{150, 205};
    constexpr int kRays = 16;
    Canvas c(kW, kH);
    const Rect body = Rect{0, 0, kW, kH}.inset(3);
    const Mask shape = roundRectMask(kW, kH, body, 28);
    dropShadow(c, shape, rgb(0x3A1A08, 0.3f), 5, 0, 4);
    fill(c, shape, verticalGradient(0, kH, rgb(0xFFB347), rgb(0xF07A2A)));
    const Mask rays = shapeMask(kW, kH, [&](Vec p) {
        const float a = std::atan2(p.y - kGift.y, p.x - kGift.x) / (2 * kPi) * kRays;
        const float band = std::abs(a - std::round(a));  // 0 in the middle of a ray, 0.5 between two
        return (band - 0.22f) * 40;
    });
    fill(c, intersect(shape, rays),
         radialGradient(kGift, 260, {{0, rgb(0xFFF3C0, 0.7f)}, {1, rgb(0xFFF3C0, 0)}}));
    fill(c, intersect(shape, shapeMask(kW, kH, [&](Vec p) { return sdCircle(p, kGift, 125); })),
         radialGradient(kGift, 125, {{0, rgb(0xFFFFFF, 0.55f)}, {1, rgb(0xFFFFFF, 0)}}));
    fill(c, roundRectStroke(kW, kH, body, 28, 3), rgb(0xFFF0D0, 0.9f));
    innerHighlight(c, shape, rgb(0xFFFFFF, 0.4f), 4);
    return c;
}

// --- The closing effect's flash -------------------------------------------------------------------

// A white glow with sparkles at its rim, larger than the chapter card it surrounds. It is drawn at half the
// size it is shown at: a soft glow loses nothing by that, and it is a quarter of the pixels to keep ready.
Canvas closeFlash(const Fonts&) {
    constexpr int kW = 320, kH = 170;
    constexpr Vec kCentre{kW / 2.0f, kH / 2.0f};
    Canvas c(kW, kH);
    const Mask glow =
        shapeMask(kW, kH, [&](Vec p) { return sdEllipse(p, kCentre, kW / 2.0f - 2, kH / 2.0f - 2); });
    fill(c, glow, [&](float x, float y) {
        const float dx = (x - kCentre.x) / (kW / 2.0f), dy = (y - kCentre.y) / (kH / 2.0f);
        const float r = std::sqrt(dx * dx + dy * dy);
        return rgb(0xFFF8E0, std::clamp(1.1f - r, 0.0f, 0.9f));
    });
    constexpr Vec kSparkles[] = {{30, 30}, {290, 35}, {45, 145}, {280, 140}, {160, 12}, {160, 159}};
    for (const Vec s : kSparkles)
        fill(c, shapeMask(kW, kH, [&](Vec p) { return sdSparkle(p, s, 11); }), rgb(0xFFFFFF));
    return c;
}

// --- Icons ----------------------------------------------------------------------------------------

// A landscape in a frame: hills under a sun, the sign of a picture.
float sdLandscape(Vec p, Rect frame) {
    const float border = std::abs(sdRoundRect(p, frame, 8)) - 4;
    const Rect inside = frame.inset(8);
    const std::vector<Vec> hills = {{inside.x, inside.y + inside.h},
                                    {inside.x, inside.y + inside.h * 0.75f},
                                    {inside.x + inside.w * 0.35f, inside.y + inside.h * 0.35f},
                                    {inside.x + inside.w * 0.58f, inside.y + inside.h * 0.62f},
                                    {inside.x + inside.w * 0.75f, inside.y + inside.h * 0.48f},
                                    {inside.x + inside.w, inside.y + inside.h * 0.8f},
                                    {inside.x + inside.w, inside.y + inside.h}};
    const float land = sdPolygon(p, hills);
    const float sun =
        sdCircle(p, {inside.x + inside.w * 0.76f, inside.y + inside.h * 0.22f}, inside.h * 0.13f);
    return unionOf(border, unionOf(land, sun));
}

// The chapter picture's buttons: one picture.
Canvas pictureIcon(const Fonts&) {
    const Rect frame{10, 20, 76, 58};
    return whiteIcon(kIconSize, [&](Vec p) { return sdLandscape(p, frame); });
}

// The gallery: a picture with a second one behind it, the album of every chapter.
Canvas galleryIcon(const Fonts&) {
    const Rect front{8, 30, 66, 52}, back{24, 14, 66, 52};
    return whiteIcon(kIconSize, [&](Vec p) {
        // The back picture shows only its edge above and to the right of the front one.
        const float behind =
            cutOut(std::abs(sdRoundRect(p, back, 8)) - 4, sdRoundRect(p, front.inset(-5), 10));
        return unionOf(behind, sdLandscape(p, front));
    });
}

}  // namespace

Family galleryArt() {
    return {
        {"gallery_stamp", stamp},          {"gallery_photo_frame", photoFrame}, {"gallery_cover", cover},
        {"gallery_gift_panel", giftPanel}, {"gallery_close_flash", closeFlash}, {"icon_picture", pictureIcon},
        {"icon_gallery", galleryIcon},
    };
}

}  // namespace artgen
