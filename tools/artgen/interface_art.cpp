// Interface pieces. Most are drawn white-ish so the element colour tints them at run time, and the
// sliced ones keep every curve inside their corner size so stretching never bends an edge.
#include <cmath>
#include <vector>

#include "draw.h"
#include "icon.h"
#include "picture.h"
#include "shapes.h"

namespace artgen {

namespace {

Canvas panel(const Fonts&) {
    constexpr int kSize = 96;
    Canvas c(kSize, kSize);
    const Rect body = Rect{0, 0, kSize, kSize}.inset(0.5f);
    const Mask shape = roundRectMask(kSize, kSize, body, 24);
    fill(c, shape, verticalGradient(0, kSize, rgb(0xFFFFFF), rgb(0xF4F6FA)));
    fill(c, roundRectStroke(kSize, kSize, body, 24, 2), rgb(0xB8C0CE, 0.9f));
    fill(c, roundRectStroke(kSize, kSize, body.inset(2), 22, 1.5f), rgb(0xFFFFFF));
    return c;
}

Canvas button(const Fonts&) {
    constexpr int kSize = 96, kLip = 8;
    Canvas c(kSize, kSize);
    const Rect outer = Rect{0, 0, kSize, kSize}.inset(0.5f);
    const Rect face{outer.x, outer.y, outer.w, outer.h - kLip};
    fill(c, roundRectMask(kSize, kSize, outer, 24),
         verticalGradient(kSize - 30, kSize, rgb(0xB4BAC6), rgb(0x8E95A3)));
    const Mask faceM = roundRectMask(kSize, kSize, face, 24);
    fill(c, faceM, verticalGradient(0, face.h, rgb(0xFFFFFF), rgb(0xD9DEE7)));
    innerHighlight(c, faceM, rgb(0xFFFFFF, 0.95f), 4);
    // A soft sheen over the upper half, the usual look of a pressable game button.
    fill(c,
         intersect(roundRectMask(kSize, kSize, face.inset(5).moved(0, -2), 19),
                   shapeMask(kSize, kSize, [](Vec p) { return p.y - 38; })),
         rgb(0xFFFFFF, 0.35f));
    fill(c, roundRectStroke(kSize, kSize, outer, 24, 1.5f), rgb(0x7B8291, 0.6f));
    return c;
}

Canvas barFrame(const Fonts&) {
    constexpr int kW = 64, kH = 32;
    Canvas c(kW, kH);
    const Rect body = Rect{0, 0, kW, kH}.inset(0.5f);
    const Mask shape = roundRectMask(kW, kH, body, 14);
    fill(c, shape, rgb(0x0B1430, 0.55f));
    // The recess is shaded at the top and catches light along its bottom edge.
    fill(c, subtract(shape, shifted(shape, 0, 3)), rgb(0x000000, 0.3f));
    fill(c, subtract(shape, shifted(shape, 0, -2)), rgb(0xFFFFFF, 0.35f));
    return c;
}

Canvas barFill(const Fonts&) {
    constexpr int kW = 64, kH = 24;
    Canvas c(kW, kH);
    const Rect body = Rect{0, 0, kW, kH}.inset(0.5f);
    const Mask shape = roundRectMask(kW, kH, body, 11);
    fill(c, shape, verticalGradient(0, kH, {{0, rgb(0xFFF27A)}, {0.5f, rgb(0xFFC929)}, {1, rgb(0xFF9414)}}));
    fill(c, intersect(roundRectMask(kW, kH, Rect{5, 3, kW - 10, 7}, 3.5f), shape), rgb(0xFFFFFF, 0.55f));
    fill(c, roundRectStroke(kW, kH, body, 11, 1), rgb(0xC25E00, 0.6f));
    return c;
}

Canvas tickBox(const Fonts&) {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    const Rect body = Rect{0, 0, kSize, kSize}.inset(4);
    fill(c, roundRectMask(kSize, kSize, body, 12), rgb(0xFFFFFF));
    fill(c, roundRectStroke(kSize, kSize, body, 12, 5), rgb(0x67728A));
    return c;
}

Canvas tickMark(const Fonts&) {
    constexpr int kSize = 64;
    Canvas c(kSize, kSize);
    const std::vector<Vec> stroke = {{14, 33}, {27, 46}, {51, 18}};
    const Mask edge = polylineMask(kSize, kSize, stroke, 15);
    const Mask core = polylineMask(kSize, kSize, stroke, 10);
    dropShadow(c, edge, rgb(0x0B3D12, 0.45f), 3, 0, 2);
    fill(c, edge, rgb(0x1F7A2E));
    fill(c, core, verticalGradient(14, 50, rgb(0x8BEA5A), rgb(0x2FB344)));
    innerHighlight(c, core, rgb(0xFFFFFF, 0.5f), 3);
    return c;
}

Canvas white(const Fonts&) {
    Canvas c(8, 8);
    fillAll(c, [](float, float) { return rgb(0xFFFFFF); });
    return c;
}

// --- The music and sound switches: an on and an off look of a note and of a speaker ---------------

// Drawn at the size they show at: the switches take their icon's own size.
constexpr int kSwitchIcon = 72;

// Two eighth notes joined by a beam.
float sdNotes(Vec p) {
    constexpr float kStem = 6;
    const Vec heads[] = {{22, 54}, {52, 48}};
    float d = 1e9f;
    for (const Vec h : heads) {
        d = unionOf(d, sdEllipse(turned(p, h, 20), h, 11, 8));
        d = unionOf(d, sdSegment(p, {h.x + 8, h.y - 2}, {h.x + 8, h.y - 38}) - kStem * 0.5f);
    }
    const std::vector<Vec> beam = {{27, 11}, {63, 4}, {63, 15}, {27, 22}};
    return unionOf(d, sdPolygon(p, beam) - 1);
}

// A speaker: the magnet box and its cone opening to the right.
float sdSpeaker(Vec p) {
    const std::vector<Vec> cone = {{20, 27}, {36, 14}, {36, 58}, {20, 45}};
    return unionOf(sdRoundRect(p, Rect{8, 26, 14, 20}, 3), sdPolygon(p, cone) - 2);
}

// The off look: the picture struck through from corner to corner, with a clear gap along the stroke.
template <typename Sdf>
float struckThrough(Vec p, Sdf sdf) {
    constexpr float kStroke = 7, kGap = 5;
    const float slash = sdSegment(p, {12, 10}, {62, 62}) - kStroke * 0.5f;
    return unionOf(cutOut(sdf(p), slash - kGap), slash);
}

Canvas musicOn(const Fonts&) {
    return whiteIcon(kSwitchIcon, sdNotes);
}

Canvas musicOff(const Fonts&) {
    return whiteIcon(kSwitchIcon, [](Vec p) { return struckThrough(p, sdNotes); });
}

Canvas soundOn(const Fonts&) {
    // Two sound waves, arcs about the cone's mouth.
    constexpr Vec kMouth{36, 36};
    constexpr float kWave = 5;
    return whiteIcon(kSwitchIcon, [&](Vec p) {
        float d = sdSpeaker(p);
        for (const float r : {12.0f, 24.0f})
            d = unionOf(d, sdPolyline(p, arcPoints(kMouth, r, -50, 50), kWave));
        return d;
    });
}

Canvas soundOff(const Fonts&) {
    // A cross where the waves were.
    constexpr float kStroke = 6;
    return whiteIcon(kSwitchIcon, [&](Vec p) {
        const float cross =
            unionOf(sdSegment(p, {46, 26}, {64, 46}), sdSegment(p, {64, 26}, {46, 46})) - kStroke * 0.5f;
        return unionOf(sdSpeaker(p), cross);
    });
}

}  // namespace

Family interfaceArt() {
    return {
        {"panel", panel},           {"button", button},           {"bar_frame", barFrame},
        {"bar_fill", barFill},      {"tick_box", tickBox},        {"tick_mark", tickMark},
        {"white", white},           {"icon_music_on", musicOn},   {"icon_music_off", musicOff},
        {"icon_sound_on", soundOn}, {"icon_sound_off", soundOff},
    };
}

}  // namespace artgen
