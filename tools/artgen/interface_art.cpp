// Interface pieces. Most are drawn white-ish so the element colour tints them at run time, and the
// sliced ones keep every curve inside their corner size so stretching never bends an edge.
#include "draw.h"
#include "picture.h"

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

}  // namespace

Family interfaceArt() {
    return {
        {"panel", panel},      {"button", button},      {"bar_frame", barFrame}, {"bar_fill", barFill},
        {"tick_box", tickBox}, {"tick_mark", tickMark}, {"white", white},
    };
}

}  // namespace artgen
