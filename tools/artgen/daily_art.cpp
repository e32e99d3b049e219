// The daily bonus's pictures: the calendar's day card (and the prize day's gold one), the veil over a day
// not yet reachable, the stamp of a claimed day, the glow around the claimable day, and the menu button's
// calendar icon. The card, the veil and the glow are drawn for nine-slicing, so one picture serves the
// small days and the wide prize day; their corners and the card's header lie within the slice border.
#include <vector>

#include "draw.h"
#include "icon.h"
#include "picture.h"
#include "shapes.h"

namespace artgen {

namespace {

// The card's and the veil's picture, and the slice border the scene gives them.
constexpr int kCardSize = 128;
constexpr float kCardRadius = 20, kHeaderHeight = 52;
// The glow's picture lies kGlowMargin outside the card on every side.
constexpr int kGlowSize = 112;
constexpr float kGlowMargin = 16;

Canvas dayCard(Color headerTop, Color headerFoot, Color body) {
    Canvas c(kCardSize, kCardSize);
    const Rect card = Rect{0, 0, kCardSize, kCardSize}.inset(3);
    const Mask shape = roundRectMask(kCardSize, kCardSize, card, kCardRadius);
    dropShadow(c, shape, rgb(0x14203A, 0.3f), 2, 0, 2);
    fill(c, shape, verticalGradient(0, kCardSize, body, shade(body, -0.06f)));
    const Mask header =
        intersect(shape, shapeMask(kCardSize, kCardSize, [](Vec p) { return p.y - kHeaderHeight; }));
    fill(c, header, verticalGradient(card.y, kHeaderHeight, headerTop, headerFoot));
    innerHighlight(c, header, rgb(0xFFFFFF, 0.5f), 3);
    fill(c, roundRectStroke(kCardSize, kCardSize, card, kCardRadius, 1.5f), rgb(0x8E97AA, 0.7f));
    return c;
}

Canvas dayCardPlain(const Fonts&) {
    return dayCard(rgb(0x5BB4FF), rgb(0x2F7BE8), rgb(0xFFFFFF));
}

// The seventh day pays most: gold, so it reads as the prize from across the calendar.
Canvas dayCardPrize(const Fonts&) {
    return dayCard(rgb(0xFFC94A), rgb(0xE8901C), rgb(0xFFF6DA));
}

// Dark enough that a day to come reads as out of reach, light enough that what it pays shows through.
Canvas dayCover(const Fonts&) {
    Canvas c(kCardSize, kCardSize);
    const Rect card = Rect{0, 0, kCardSize, kCardSize}.inset(3);
    fill(c, roundRectMask(kCardSize, kCardSize, card, kCardRadius), rgb(0x1A2140, 0.55f));
    return c;
}

// A green stamp with a tick: the day is claimed.
Canvas dayClaimed(const Fonts&) {
    constexpr int kSize = 128;
    constexpr Vec kCentre{64, 64};
    constexpr float kRadius = 54, kRing = 7, kTick = 14;
    const std::vector<Vec> tick = {{38, 66}, {56, 84}, {90, 46}};
    Canvas c(kSize, kSize);
    const Mask disc = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kRadius); });
    dropShadow(c, disc, rgb(0x0B3A1C, 0.4f), 4, 0, 3);
    fill(c, disc, rgb(0xFFFFFF));
    fill(c, shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kRadius - kRing); }),
         radialGradient({kCentre.x, kCentre.y - 18}, kRadius * 1.4f,
                        {{0, rgb(0x6FE08F)}, {0.6f, rgb(0x2EB35A)}, {1, rgb(0x1E8A43)}}));
    fill(c, polylineMask(kSize, kSize, tick, kTick), rgb(0xFFFFFF));
    return c;
}

// A golden rim with a soft glow outside it, drawn kGlowMargin out from the card's edge.
Canvas dayHighlight(const Fonts&) {
    Canvas c(kGlowSize, kGlowSize);
    const Rect rim = Rect{0, 0, kGlowSize, kGlowSize}.inset(kGlowMargin - 4);
    const Mask band = roundRectStroke(kGlowSize, kGlowSize, rim, kCardRadius + 4, 6);
    fill(c, blurred(band, 6), rgb(0xFFD54A, 0.9f));
    fill(c, band, verticalGradient(rim.y, rim.y + rim.h, rgb(0xFFF1A6), rgb(0xF2A91E)));
    return c;
}

// A page of a wall calendar: two rings over the binding, the header and a grid of days.
Canvas calendarIcon(const Fonts&) {
    constexpr int kSize = 96;
    const Rect page{14, 20, 68, 64}, header{14, 20, 68, 18};
    constexpr float kRing = 5;
    const Vec rings[][2] = {{{32, 12}, {32, 28}}, {{64, 12}, {64, 28}}};
    constexpr float kCell = 10, kCellGap = 5, kGridLeft = 22, kGridTop = 46;
    return whiteIcon(kSize, [&](Vec p) {
        float d = sdRoundRect(p, page, 10);
        // The header stands off the grid of days below it by a thin gap.
        d = cutOut(d, sdRoundRect(p, Rect{page.x + 6, header.y + header.h, page.w - 12, 3}, 1));
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                const Rect cell{kGridLeft + col * (kCell + kCellGap) + 3, kGridTop + row * (kCell + kCellGap),
                                kCell, kCell};
                d = cutOut(d, sdRoundRect(p, cell, 2));
            }
        }
        for (const auto& ring : rings)
            d = unionOf(d, sdSegment(p, ring[0], ring[1]) - kRing);
        return d;
    });
}

}  // namespace

Family dailyArt() {
    return {
        {"daily_card", dayCardPlain},  {"daily_card_prize", dayCardPrize}, {"daily_cover", dayCover},
        {"daily_claimed", dayClaimed}, {"daily_highlight", dayHighlight},  {"icon_daily", calendarIcon},
    };
}

}  // namespace artgen
