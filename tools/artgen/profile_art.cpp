// Each profile image is one emoji on a disc of its own colour with a light rim; neighbours differ in both,
// so the popup's grid reads as twenty different choices. Entry 0, the picture of a player who chose none,
// is a plain grey silhouette.
#include "profile_art.h"

#include <cstdio>

#include "contact_sheet.h"
#include "picture.h"
#include "shapes.h"

namespace artgen {

namespace {

struct Face {
    const char* emoji;
    std::uint32_t inner, outer;  // the disc's gradient, centre to edge
};

// Entries 1..19: entry 1 is the gift of the fourth stage, 2..19 those of the chapters (the gallery's
// gifts 300..317).
constexpr Face kFaces[kProfileCount - 1] = {
    {"😀", 0xFFE08A, 0xF2A93B},    {"🐱", 0xFFC7D9, 0xE56B9A},    {"🐶", 0xC9E8FF, 0x4E9BE0},
    {"🐼", 0xD8F5C8, 0x5FB05A},    {"🦊", 0xFFE2C4, 0xE07A3A}, {"🐸", 0xE2F7B5, 0x7DBA2F},
    {"🐵", 0xF3DEC6, 0xA8703F},    {"🐯", 0xFFF0B8, 0xE0A21E},    {"🐰", 0xEBDDFF, 0x9670E0},
    {"🐨", 0xDDE6EE, 0x7F93A8},    {"🐷", 0xFFD9E4, 0xF07C9F},    {"🦁", 0xFFE6A8, 0xC98A1E},
    {"🐧", 0xCDEFFF, 0x2E8FC9},    {"🦉", 0xEEDCC8, 0x8C6040}, {"🐙", 0xFFD0C8, 0xE0503A},
    {"🦄", 0xF6D8FF, 0xB65FE0}, {"🐲", 0xC8F5DE, 0x2FA873},    {"😎", 0xBFEFFF, 0x1F78B8},
    {"👑", 0xFFF3C0, 0xD4A017},
};

constexpr Vec kCentre{kProfileSize / 2.0f, kProfileSize / 2.0f};
constexpr float kRadius = kProfileSize / 2.0f - 6, kRim = 5;

// The disc with its rim and a soft shadow, filled by `inner` .. `outer`.
Canvas disc(std::uint32_t inner, std::uint32_t outer) {
    Canvas c(kProfileSize, kProfileSize);
    const Mask whole =
        shapeMask(kProfileSize, kProfileSize, [](Vec p) { return sdCircle(p, kCentre, kRadius); });
    const Mask face =
        shapeMask(kProfileSize, kProfileSize, [](Vec p) { return sdCircle(p, kCentre, kRadius - kRim); });
    dropShadow(c, whole, rgb(0x0B1430, 0.35f), 4, 0, 3);
    fill(c, whole, rgb(0xFFFFFF));
    fill(c, face,
         radialGradient({kCentre.x, kCentre.y - 24}, kRadius * 1.4f, {{0, rgb(inner)}, {1, rgb(outer)}}));
    innerHighlight(c, face, rgb(0xFFFFFF, 0.45f), 4);
    return c;
}

Canvas defaultProfile(const Fonts&) {
    Canvas c = disc(0xD5DAE3, 0x8A93A6);
    // Head and shoulders, cut to the disc.
    const Mask inside =
        shapeMask(kProfileSize, kProfileSize, [](Vec p) { return sdCircle(p, kCentre, kRadius - kRim); });
    const Mask figure = shapeMask(kProfileSize, kProfileSize, [](Vec p) {
        const float head = sdCircle(p, {kCentre.x, 60}, 25);
        const float shoulders = sdEllipse(p, {kCentre.x, 136}, 50, 44);
        return unionOf(head, shoulders);
    });
    fill(c, intersect(figure, inside), rgb(0xF4F6FA));
    return c;
}

Canvas faceProfile(const Fonts& fonts, const Face& face) {
    Canvas c = disc(face.inner, face.outer);
    const Canvas picture = emojiImage(fonts, face.emoji, 92);
    over(c, picture, (kProfileSize - picture.w) / 2, (kProfileSize - picture.h) / 2 + 2);
    return c;
}

// The new-mark: a red dot with a white "!", read in every language.
Canvas newMark(const Fonts&) {
    constexpr int kSize = 48;
    constexpr Vec kDot{24, 23};
    Canvas c(kSize, kSize);
    const Mask dot = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kDot, 20); });
    dropShadow(c, dot, rgb(0x3A0A10, 0.4f), 2, 0, 1);
    fill(c, shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kDot, 22); }), rgb(0xFFFFFF));
    fill(c, dot, radialGradient({kDot.x, kDot.y - 6}, 26, {{0, rgb(0xFF7A6E)}, {1, rgb(0xD42A36)}}));
    const Mask mark = shapeMask(kSize, kSize, [&](Vec p) {
        return unionOf(sdSegment(p, {kDot.x, 12}, {kDot.x, 25}) - 3.2f, sdCircle(p, {kDot.x, 33}, 3.6f));
    });
    fill(c, mark, rgb(0xFFFFFF));
    return c;
}

}  // namespace

std::string profileName(int index) {
    char name[16];
    std::snprintf(name, sizeof name, "profile_%02d", index);
    return name;
}

Family profileArt() {
    Family family = {{profileName(0), defaultProfile}, {"new_mark", newMark}};
    for (int i = 1; i < kProfileCount; ++i)
        family.push_back({profileName(i),
                          [face = kFaces[i - 1]](const Fonts& fonts) { return faceProfile(fonts, face); }});
    return family;
}

}  // namespace artgen
