// The pictures of a round's interface: the item buttons and their icons, the reward stars and the
// star gauge, the small icons of the popups, the gift and the star box, the popup title ribbon and
// the dimming behind popups. Icons the game tints are white; the rest are in full colour.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "backdrop.h"
#include "draw.h"
#include "icon.h"
#include "picture.h"
#include "shapes.h"

namespace artgen {

namespace {

// The coordinates in the icon functions are plain pixels on canvases of these sizes, so changing a
// size alone crops the shape or leaves it off centre; it does not scale it.
constexpr int kItemIcon = 128;
constexpr int kSmallIcon = 96;
constexpr int kCloseIcon = 64;

// Darker than the grey at the foot of whiteIcon's gradient, so a detail painted in it still shows
// low down on the icon.
const Color kIconDetail = rgb(0xC3CCDA);

// --- Item icons -----------------------------------------------------------------------------------

Canvas undoIcon(const Fonts&) {
    // A hook: along the top to the left, round the right-hand side and back along the bottom.
    constexpr float kStroke = 20;
    // The turn's middle fixes the whole hook: the runs lie one radius above and below it, at y 49
    // and y 101, and the path starts one radius to its left, at x 52.
    constexpr Vec kTurn{78, 75};
    constexpr float kTurnRadius = 26, kTail = 20, kHeadReach = 60, kHeadLength = 34, kHeadWidth = 56;
    const float top = kTurn.y - kTurnRadius, bottom = kTurn.y + kTurnRadius;
    std::vector<Vec> path = {{kTurn.x - kTurnRadius, top}};
    for (const Vec p : arcPoints(kTurn, kTurnRadius, -90, 90))
        path.push_back(p);
    path.push_back({kTurn.x - kTail, bottom});
    // The tip is at x 78 - 60 = 18 and the head is 34 long, so its base falls at x 52, exactly
    // where the stroke starts. Changing the reach or the length alone opens a gap there or sinks
    // the head into the stroke.
    const std::vector<Vec> head = arrowhead({kTurn.x - kHeadReach, top}, 180, kHeadLength, kHeadWidth);
    // Path and head are built once outside the lambda because it runs for every point measured.
    // Taking 4 off the head's distance grows it by 4 pixels and rounds its corners to match the
    // thick stroke.
    return whiteIcon(kItemIcon,
                     [&](Vec p) { return unionOf(sdPolyline(p, path, kStroke), sdPolygon(p, head) - 4); });
}

Canvas hintIcon(const Fonts&) {
    constexpr Vec kHandle{23, 104}, kTip{73, 54};
    constexpr float kWand = 18;
    struct Twinkle {
        Vec centre;
        float radius;
    };
    constexpr Twinkle kTwinkles[] = {{{89, 36}, 26}, {{47, 26}, 13}, {{103, 80}, 13}};
    // Shared by the icon's silhouette and by the band below, so the band's ends follow the very
    // edge of the stick.
    const auto sdWand = [&](Vec p) { return sdSegment(p, kHandle, kTip) - kWand * 0.5f; };
    Canvas c = whiteIcon(kItemIcon, [&](Vec p) {
        float d = sdWand(p);
        for (const Twinkle& t : kTwinkles)
            d = unionOf(d, sdSparkle(p, t.centre, t.radius));
        return d;
    });
    // A grey band straight across the stick marks where the wand's tip begins.
    constexpr float kBandFrom = 0.6f, kBandTo = 0.72f;
    // The stick runs 50 right and 50 up, so its length is about 70.7 and the unit axis about
    // (0.71, -0.71).
    const float length = std::hypot(kTip.x - kHandle.x, kTip.y - kHandle.y);
    const Vec axis{(kTip.x - kHandle.x) / length, (kTip.y - kHandle.y) / length};
    // Turns the two fractions of the length into a middle and a half width in pixels: about 46.7
    // and 4.2, so the band covers roughly 42 to 51 pixels from the handle's end.
    const float bandMiddle = length * (kBandFrom + kBandTo) * 0.5f,
                bandHalf = length * (kBandTo - kBandFrom) * 0.5f;
    // Painted after whiteIcon has finished, straight onto its result. The band lies wholly inside
    // the stick, so neither the silhouette nor its shadow changes.
    fill(c,
         shapeMask(kItemIcon, kItemIcon,
                   [&](Vec p) {
                       // Projects the point onto the axis: 0 at the handle's end, about 70.7 at
                       // the tip, whatever its distance to either side of the stick.
                       const float at = (p.x - kHandle.x) * axis.x + (p.y - kHandle.y) * axis.y;
                       // The larger of two distances is negative only where both are, which keeps
                       // the part of the stick lying between the band's two straight edges.
                       return std::max(sdWand(p), std::fabs(at - bandMiddle) - bandHalf);
                   }),
         kIconDetail);
    return c;
}

Canvas shuffleIcon(const Fonts&) {
    // Two arrows that swap sides; the one rising to the right passes over the other, which is cut
    // back around it.
    constexpr float kStroke = 14, kGap = 6;
    constexpr float kTop = 36, kBottom = 92, kLeft = 16, kBendIn = 36, kBendOut = 84, kEnd = 96;
    // The head's base lies at x 114 - 26 = 88, while the stroke runs on to x 96. The 8 pixels of
    // overlap keep a seam from showing between them.
    constexpr float kHeadTip = 114, kHeadLength = 26, kHeadWidth = 40;
    const auto arrowPath = [&](float from, float to) {
        std::vector<Vec> path = {{kLeft, from}};
        // The two middle points keep the height of the end nearest to them, so the bend leaves and
        // meets the level runs without a kink.
        for (const Vec p : curvePoints({kBendIn, from}, {60, from}, {60, to}, {kBendOut, to}))
            path.push_back(p);
        path.push_back({kEnd, to});
        return path;
    };
    const std::vector<Vec> under = arrowPath(kTop, kBottom), overPath = arrowPath(kBottom, kTop);
    const std::vector<Vec> underHead = arrowhead({kHeadTip, kBottom}, 0, kHeadLength, kHeadWidth);
    const std::vector<Vec> overHead = arrowhead({kHeadTip, kTop}, 0, kHeadLength, kHeadWidth);
    return whiteIcon(kItemIcon, [&](Vec p) {
        // `top` and `bottom` name the layers, not the heights: `top` is the arrow that starts low
        // on the left and ends high on the right.
        const float top = unionOf(sdPolyline(p, overPath, kStroke), sdPolygon(p, overHead) - 3);
        const float bottom = unionOf(sdPolyline(p, under, kStroke), sdPolygon(p, underHead) - 3);
        // Taking kGap off the distance grows the upper arrow by 6 pixels before it is cut from the
        // lower one. That leaves a clear strip beside it at the crossing; without it the two white
        // strokes would melt into one cross. The upper arrow itself is added back uncut.
        return unionOf(top, cutOut(bottom, top - kGap));
    });
}

Canvas continueIcon(const Fonts&) {
    constexpr Vec kHeart{64, 66}, kCross{64, 60};
    constexpr float kArm = 38, kThickness = 13;
    // Both bars are laid out from the shared centre, so the plus stays symmetrical when the arm or
    // the thickness changes: 38 by 13 across and 13 by 38 upright.
    const Rect across{kCross.x - kArm * 0.5f, kCross.y - kThickness * 0.5f, kArm, kThickness};
    const Rect upright{kCross.x - kThickness * 0.5f, kCross.y - kArm * 0.5f, kThickness, kArm};
    return whiteIcon(kItemIcon, [&](Vec p) {
        const float plus = unionOf(sdRoundRect(p, across, 3), sdRoundRect(p, upright, 3));
        // The plus is an opening in the shape rather than a painted colour, so it works whatever
        // tint the heart is given.
        return cutOut(sdHeart(p, kHeart, 104), plus);
    });
}

// --- Item button and badge ------------------------------------------------------------------------

Canvas itemButton(const Fonts&) {
    constexpr int kSize = 140;
    // The circle sits 4 pixels above the canvas middle: with the lip it reaches down to y 66 + 60
    // + 6 = 132, leaving 8 rows for the soft shadow.
    constexpr Vec kCentre{70, 66};
    constexpr float kRadius = 60, kFace = 53, kLip = 6;
    Canvas c(kSize, kSize);
    const Mask rim = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kRadius); });
    const Mask lip = shapeMask(kSize, kSize, [&](Vec p) {
        return sdCircle(p, {kCentre.x, kCentre.y + kLip}, kRadius);
    });
    const Mask face = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kFace); });
    // The shadow is cast by rim and lip together. Casting one for each would darken the place
    // where the two overlap.
    dropShadow(c, unite(rim, lip), rgb(0x0B1430, 0.4f), 5, 0, 3);
    // A full disc 6 pixels lower than the rim. The rim is painted over it next, so only a crescent
    // along the bottom stays visible and gives the button its thickness; the order of these two
    // fills matters.
    fill(c, lip, verticalGradient(kCentre.y, kCentre.y + kRadius + kLip, rgb(0x1D5FC4), rgb(0x123B85)));
    fill(c, rim, verticalGradient(kCentre.y - kRadius, kCentre.y + kRadius, rgb(0x8CCBFF), rgb(0x2067D1)));
    // The gradient starts 22 pixels above the middle of the face, so the light seems to fall from
    // above.
    fill(c, face,
         radialGradient({kCentre.x, kCentre.y - 22}, kFace * 1.5f,
                        {{0, rgb(0x7CC2FF)}, {0.5f, rgb(0x3292FF)}, {1, rgb(0x1F6FE0)}}));
    // The face sits a little below the rim: shaded under its top edge, lit along its bottom.
    fill(c, intersect(blurred(subtract(face, shifted(face, 0, 4)), 2), face), rgb(0x0B3A8A, 0.45f));
    // Taking away the face moved up by 3 leaves a thin crescent at its bottom. The blur softens it
    // on both sides, and the intersection then trims what has spread onto the rim.
    fill(c, intersect(blurred(subtract(face, shifted(face, 0, -3)), 2), face), rgb(0xFFFFFF, 0.35f));
    // The gloss is an ellipse from y 20 to y 60, and its gradient runs over the same rows, so it
    // has almost faded out where the ellipse ends. Moving or resizing the ellipse means changing
    // both.
    fill(c,
         intersect(shapeMask(kSize, kSize,
                             [&](Vec p) {
                                 return sdEllipse(p, {kCentre.x, 40}, 38, 20);
                             }),
                   face),
         verticalGradient(20, 60, rgb(0xFFFFFF, 0.42f), rgb(0xFFFFFF, 0.04f)));
    innerHighlight(c, rim, rgb(0xFFFFFF, 0.6f), 3);
    return c;
}

Canvas countBadge(const Fonts&) {
    constexpr int kSize = 56;
    constexpr Vec kCentre{28, 27};
    // The disc spans y 2 to 52 on a canvas 56 high, which keeps more room under it than over it
    // for the shadow.
    constexpr float kRadius = 25, kRimWidth = 3;
    Canvas c(kSize, kSize);
    const Mask outer = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kRadius); });
    const Mask inner =
        shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kRadius - kRimWidth); });
    dropShadow(c, outer, rgb(0x3A0A10, 0.4f), 2, 0, 1);
    // The white disc is painted whole and the red one, 3 pixels smaller in radius, over it. What
    // remains in view is an even white ring with no gap between the two colours.
    fill(c, outer, rgb(0xFFFFFF));
    fill(c, inner,
         radialGradient({kCentre.x, kCentre.y - 8}, kRadius * 1.3f,
                        {{0, rgb(0xFF7A6E)}, {0.55f, rgb(0xF03A3A)}, {1, rgb(0xC41E2E)}}));
    fill(c,
         intersect(shapeMask(kSize, kSize,
                             [&](Vec p) {
                                 return sdEllipse(p, {kCentre.x, 15}, 13, 7);
                             }),
                   inner),
         rgb(0xFFFFFF, 0.3f));
    return c;
}

// --- Stars and the gauge --------------------------------------------------------------------------

constexpr int kStarSize = 128;
// Below the middle of the canvas, because a star reaches further up than down: its top point is 49
// pixels from the centre, but its two lower points only about 49 * 0.81 = 40 below it.
constexpr Vec kStarCentre{64, 70};
// To the corner distances come 6 pixels of rounding and 5 of outline, so the top point ends at y
// 70 - 49 - 6 - 5 = 10. Raising any of them eats into that margin.
constexpr float kStarOuter = 49, kStarInner = 25.5f, kStarRound = 6, kStarOutline = 5;

// The star's body; its outline reaches kStarOutline further.
float sdRewardStar(Vec p) {
    // Built on the first call only, as this runs for every point of a mask. Pictures are drawn on
    // several threads; C++ lets one thread initialise the list while others wait, and it is const
    // afterwards.
    static const std::vector<Vec> corners = starCorners(kStarCentre, kStarOuter, kStarInner);
    return sdPolygon(p, corners) - kStarRound;
}

// Each arm shows a lit half and a shaded half, split along the line from the centre to its point.
Color starFacet(float x, float y) {
    // One arm in every 72 degrees makes five arms, which has to agree with the star that
    // starCorners builds.
    constexpr float kArm = 72;
    const float dx = x - kStarCentre.x, dy = y - kStarCentre.y;
    // With y growing downwards, straight up is -90 degrees for atan2. Adding 90 makes the top
    // arm's axis 0, with angles growing clockwise.
    const float degrees = std::atan2(dy, dx) * 180 / std::numbers::pi_v<float> + 90;
    // For example, 100 degrees gives 28, since the nearest axis is at 72, and 50 degrees gives -22
    // from that same axis. std::fmod would not do, as it does not centre its result on the axis.
    const float offset = std::remainder(degrees, kArm);  // from the nearest arm's axis, -36..36
    // The offset angle becomes a sideways distance in pixels, positive on the clockwise side of
    // the arm, so the blend below is equally wide near the centre and near the point.
    const float across = std::hypot(dx, dy) * std::sin(offset * std::numbers::pi_v<float> / 180);
    // Runs from 1 to 0 within half a pixel either side of the axis, which smooths the ridge: at
    // -0.5 or less the half is fully lit, at 0 it is an even mix, from 0.5 on it is fully shaded.
    const float lit = std::clamp(0.5f - across, 0.0f, 1.0f);
    return mix(rgb(0xB34A00, 0.16f), rgb(0xFFFFFF, 0.22f), lit);
}

Canvas star(const Fonts&) {
    Canvas c(kStarSize, kStarSize);
    const Mask body = shapeMask(kStarSize, kStarSize, sdRewardStar);
    const Mask outline =
        shapeMask(kStarSize, kStarSize, [](Vec p) { return sdRewardStar(p) - kStarOutline; });
    dropShadow(c, outline, rgb(0x5A2800, 0.35f), 4, 0, 3);
    fill(c, outline, verticalGradient(15, 120, rgb(0xE58A12), rgb(0xB85A06)));
    fill(c, body,
         verticalGradient(20, 115, {{0, rgb(0xFFF3A0)}, {0.45f, rgb(0xFFCF2E)}, {1, rgb(0xFF9F12)}}));
    // The facet colours are mostly transparent, so they only lighten or darken the gold already
    // there and have to follow the gradient fill.
    fill(c, body, starFacet);
    innerHighlight(c, body, rgb(0xFFFFFF, 0.55f), 4);
    return c;
}

Canvas starSlot(const Fonts&) {
    Canvas c(kStarSize, kStarSize);
    // The same distance and outline width as the star's, so a star drawn at the same place and
    // size covers its slot exactly.
    const Mask shape = shapeMask(kStarSize, kStarSize, [](Vec p) { return sdRewardStar(p) - kStarOutline; });
    fill(c, shape, rgb(0x0B1430, 0.5f));
    // Sunk in: shaded under the top edges, catching light along the bottom ones.
    fill(c, intersect(blurred(subtract(shape, shifted(shape, 0, 5)), 2), shape), rgb(0x000000, 0.35f));
    fill(c, subtract(shape, shifted(shape, 0, -2)), rgb(0xFFFFFF, 0.25f));
    return c;
}

Canvas gaugeFrame(const Fonts&) {
    // Meant to be sliced with 20-pixel corners, which hold the round ends whole.
    constexpr int kW = 400, kH = 40;
    // Half of the body's height, 40 - 1 = 39, which makes each end a full half circle. With the
    // half-pixel inset the curve takes 0.5 + 19.5 = 20 pixels, just what the slice's corner holds.
    constexpr float kRadius = 19.5f;
    Canvas c(kW, kH);
    const Rect body = Rect{0, 0, kW, kH}.inset(0.5f);
    const Mask shape = roundRectMask(kW, kH, body, kRadius);
    fill(c, shape, verticalGradient(0, kH, rgb(0x0B1430, 0.62f), rgb(0x0B1430, 0.5f)));
    fill(c, intersect(blurred(subtract(shape, shifted(shape, 0, 5)), 3), shape), rgb(0x000000, 0.4f));
    fill(c, subtract(shape, shifted(shape, 0, -2)), rgb(0xFFFFFF, 0.35f));
    fill(c, roundRectStroke(kW, kH, body, kRadius, 1), rgb(0xFFFFFF, 0.18f));
    return c;
}

Canvas gaugeFill(const Fonts&) {
    constexpr int kW = 400, kH = 32;
    // Half of 32 - 1 = 31, so the ends are half circles here too. The fill is 8 pixels lower than
    // the frame, which leaves 4 above and below when it is centred in it.
    constexpr float kRadius = 15.5f;
    Canvas c(kW, kH);
    const Rect body = Rect{0, 0, kW, kH}.inset(0.5f);
    const Mask shape = roundRectMask(kW, kH, body, kRadius);
    fill(c, shape, verticalGradient(0, kH, {{0, rgb(0xFFF27A)}, {0.45f, rgb(0xFFC929)}, {1, rgb(0xFF8A12)}}));
    // Only the lowest 4 pixels of the shape survive the subtraction, a darker band that follows
    // the round ends.
    fill(c, intersect(subtract(shape, shifted(shape, 0, -4)), shape), rgb(0xD0600A, 0.45f));
    // The sheen's own ends curve between x 10 and 14.5, within the 16 pixels of the bar's round
    // end. All columns between the two ends are therefore alike.
    fill(c, intersect(roundRectMask(kW, kH, Rect{10, 4, kW - 20, 9}, 4.5f), shape), rgb(0xFFFFFF, 0.55f));
    fill(c, roundRectStroke(kW, kH, body, kRadius, 1.5f), rgb(0xC25E00, 0.7f));
    return c;
}

// --- Small icons ----------------------------------------------------------------------------------

Canvas homeIcon(const Fonts&) {
    const std::vector<Vec> roof = {{48, 15}, {84, 47}, {12, 47}};
    // The parts overlap on purpose: the roof, once grown by 5, reaches y 52 over walls that start
    // at 42, and the chimney's foot at y 42 is sunk in the roof.
    const Rect walls{22, 42, 52, 44}, door{40, 60, 16, 34}, chimney{62, 16, 11, 26};
    return whiteIcon(kSmallIcon, [&](Vec p) {
        const float house =
            unionOf(unionOf(sdPolygon(p, roof) - 5, sdRoundRect(p, walls, 6)), sdRoundRect(p, chimney, 2.5f));
        // The door runs down to y 94 while the walls stop at 86. Its lower round corners fall
        // outside the house, so the opening meets the ground with straight sides.
        return cutOut(house, sdRoundRect(p, door, 5));
    });
}

Canvas retryIcon(const Fonts&) {
    // Clockwise round the circle from upper right to just short of the top, then the arrowhead,
    // turned a little inwards so it follows the circle.
    constexpr Vec kCentre{48, 54};
    // Angles grow clockwise because y points down. From -35 to 255 is a sweep of 290 degrees,
    // which leaves 70 for the gap and the head.
    constexpr float kRadius = 27, kStroke = 13, kStart = -35, kEnd = 255;
    constexpr float kHeadLength = 22, kHeadWidth = 34, kHeadTurn = 16;
    const std::vector<Vec> arc = arcPoints(kCentre, kRadius, kStart, kEnd);
    // Moving clockwise, the direction of travel is the angle on the circle plus 90. Here 255 + 90
    // + 16 = 361, so the head points almost level to the right.
    const float heading = kEnd + 90 + kHeadTurn;
    // The arrowhead is placed by its tip, so the arc's end is first moved forward by one head
    // length. The base of the head then sits where the stroke stops.
    const std::vector<Vec> head = arrowhead(along(onCircle(kCentre, kRadius, kEnd), heading, kHeadLength),
                                            heading, kHeadLength, kHeadWidth);
    return whiteIcon(kSmallIcon,
                     [&](Vec p) { return unionOf(sdPolyline(p, arc, kStroke), sdPolygon(p, head) - 2); });
}

Canvas nextIcon(const Fonts&) {
    // The picture's middle falls between the triangle's box middle and its centroid, which is where
    // the eye puts a triangle's middle.
    const std::vector<Vec> triangle = {{26, 18}, {26, 78}, {76, 48}};
    // The box middle is at x (26 + 76) / 2 = 51 and the centroid at (26 + 26 + 76) / 3, about
    // 42.7, with the picture's 48 between them. Growing by 6 rounds the corners and leaves the box
    // middle in place.
    return whiteIcon(kSmallIcon, [&](Vec p) { return sdPolygon(p, triangle) - 6; });
}

Canvas optionIcon(const Fonts&) {
    constexpr Vec kCentre{48, 48};
    constexpr int kTeeth = 8;
    constexpr float kBody = 30, kReach = 42, kToothWidth = 17, kHole = 12;
    return whiteIcon(kSmallIcon, [&](Vec p) {
        // Fold the point into the sector of its nearest tooth, then measure that tooth lying along +x.
        const float step = 360.0f / kTeeth;
        const float angle = std::atan2(p.y - kCentre.y, p.x - kCentre.x) * 180 / std::numbers::pi_v<float>;
        // With 8 teeth a step is 45 degrees. A point at 100 degrees rounds to tooth 2 and is
        // turned back by 90, ending at 10, so one rectangle stands for every tooth.
        const Vec folded = turned(p, kCentre, -std::round(angle / step) * step);
        const Vec q{folded.x - kCentre.x, folded.y - kCentre.y};
        // The tooth starts at x 26, 4 pixels inside the wheel's radius of 30, so its flat root
        // leaves no slit against the curved edge. It ends at 42.
        const float tooth =
            sdRoundRect(q, Rect{kBody - 4, -kToothWidth * 0.5f, kReach - kBody + 4, kToothWidth}, 3.5f);
        const float wheel = unionOf(sdCircle(p, kCentre, kBody), tooth);
        return cutOut(wheel, sdCircle(p, kCentre, kHole));
    });
}

Canvas closeIcon(const Fonts&) {
    // The two ends add up to 64, the canvas size, which centres the cross. With half the stroke
    // added it reaches from 10.5 to 53.5.
    constexpr float kFrom = 17, kTo = 47, kStroke = 13;
    return whiteIcon(kCloseIcon, [&](Vec p) {
        return unionOf(sdSegment(p, {kFrom, kFrom}, {kTo, kTo}), sdSegment(p, {kTo, kFrom}, {kFrom, kTo})) -
               kStroke * 0.5f;
    });
}

Canvas lockIcon(const Fonts&) {
    constexpr Vec kArch{48, 34}, kKeyhole{48, 58};
    // The shackle's feet end at y 46, 6 pixels below the top of the body, so they are hidden in it
    // and the two parts join without a gap.
    constexpr float kArchRadius = 16, kShackle = 10, kShackleFoot = 46;
    const Rect body{18, 40, 60, 44};
    std::vector<Vec> shackle = {{kArch.x - kArchRadius, kShackleFoot}};
    // With y pointing down, 180 to 360 degrees runs from the left over the top to the right, so
    // the points carry on in order from the left foot to the right one.
    for (const Vec p : arcPoints(kArch, kArchRadius, 180, 360))
        shackle.push_back(p);
    shackle.push_back({kArch.x + kArchRadius, kShackleFoot});
    const Rect slot{kKeyhole.x - 3, kKeyhole.y, 6, 14};
    return whiteIcon(kSmallIcon, [&](Vec p) {
        const float keyhole = unionOf(sdCircle(p, kKeyhole, 6.5f), sdRoundRect(p, slot, 2));
        // The keyhole is cut from the finished union. The slot begins at the centre of the round
        // hole, so both make a single opening.
        return cutOut(unionOf(sdRoundRect(p, body, 10), sdPolyline(p, shackle, kShackle)), keyhole);
    });
}

Canvas autoIcon(const Fonts&) {
    const std::vector<Vec> bolt = {{52, 12}, {26, 54}, {46, 54}, {39, 86}, {72, 40}, {52, 40}, {65, 12}};
    return whiteIcon(kSmallIcon, [&](Vec p) { return sdPolygon(p, bolt) - 3; });
}

Canvas adIcon(const Fonts&) {
    // The frame is 9 pixels wide at the sides, at the top and at the bottom; moving one rectangle
    // without the other makes it uneven.
    const Rect set{10, 26, 76, 54}, screen{19, 35, 58, 36};
    const std::vector<Vec> play = {{42, 44}, {42, 62}, {58, 53}};
    constexpr Vec kAerialFoot{48, 27};
    constexpr float kAerial = 6;
    return whiteIcon(kSmallIcon, [&](Vec p) {
        const float aerials =
            unionOf(sdSegment(p, kAerialFoot, {34, 10}), sdSegment(p, kAerialFoot, {62, 10})) -
            kAerial * 0.5f;
        const float legs = unionOf(sdSegment(p, {28, 80}, {24, 88}), sdSegment(p, {68, 80}, {72, 88})) - 3.5f;
        const float frame = cutOut(sdRoundRect(p, set, 12), sdRoundRect(p, screen, 6));
        // The play mark is added only after the screen has been cut out. Joined to the set any
        // earlier, it would vanish with the opening.
        return unionOf(unionOf(frame, sdPolygon(p, play) - 2), unionOf(aerials, legs));
    });
}

Canvas leaderboardIcon(const Fonts&) {
    // A podium of three bars, the winner's in the middle under a star.
    const Rect bars[] = {{12, 46, 22, 38}, {37, 28, 22, 56}, {62, 58, 22, 26}};
    const std::vector<Vec> star = starCorners({48, 14}, 13, 6);
    return whiteIcon(kSmallIcon, [&](Vec p) {
        float d = sdPolygon(p, star) - 1.5f;
        for (const Rect& bar : bars)
            d = unionOf(d, sdRoundRect(p, bar, 4));
        return d;
    });
}

Canvas achievementIcon(const Fonts&) {
    // A cup with two handles on a stem and a stepped foot.
    constexpr Vec kBowl{48, 28};
    constexpr float kBowlWidth = 23, kBowlDepth = 28, kHandleRadius = 10, kHandleStroke = 6;
    const Rect rim{25, 12, 46, 17}, stem{43, 52, 10, 14}, foot{31, 64, 34, 8}, base{25, 71, 46, 11};
    return whiteIcon(kSmallIcon, [&](Vec p) {
        // The lower half of an ellipse under a straight rim.
        const float bowl = std::max(sdEllipse(p, kBowl, kBowlWidth, kBowlDepth), kBowl.y - p.y);
        // The absolute value turns a disc's distance into the distance from its edge, so taking
        // off half the stroke leaves a ring 6 pixels wide. The rings are whole; their inner halves
        // disappear in the bowl, and the outer halves remain as handles.
        const float handles = unionOf(std::fabs(sdCircle(p, {kBowl.x - 24, 32}, kHandleRadius)),
                                      std::fabs(sdCircle(p, {kBowl.x + 24, 32}, kHandleRadius))) -
                              kHandleStroke * 0.5f;
        float d = unionOf(unionOf(sdRoundRect(p, rim, 3), bowl), handles);
        d = unionOf(d, sdRoundRect(p, stem, 2));
        return unionOf(d, unionOf(sdRoundRect(p, foot, 3), sdRoundRect(p, base, 4)));
    });
}

Canvas shareIcon(const Fonts&) {
    // Three dots, the left one joined to the two on the right: a picture handed on to others.
    constexpr Vec kFrom{26, 48}, kUpper{70, 22}, kLower{70, 74};
    constexpr float kDot = 14, kStroke = 8;
    return whiteIcon(kSmallIcon, [&](Vec p) {
        // The lines run from centre to centre. Their ends, 4 pixels to each side, are well hidden
        // under dots of radius 14.
        const float links =
            unionOf(sdSegment(p, kFrom, kUpper), sdSegment(p, kFrom, kLower)) - kStroke * 0.5f;
        const float dots =
            unionOf(sdCircle(p, kFrom, kDot), unionOf(sdCircle(p, kUpper, kDot), sdCircle(p, kLower, kDot)));
        return unionOf(links, dots);
    });
}

// --- The chapter card of the clear popup ---------------------------------------------------------

// Where the chapter picture will go: a violet card in the ribbon's colours that the chapter's title is
// written on, and the cover laid over it as the chapter's stages are cleared. Both share one outline, so
// the cover never shows past the card's corners.
constexpr int kChapterCardW = 500, kChapterCardH = 190;
constexpr float kChapterCardRadius = 22;
// The half-pixel inset keeps the edge just inside the canvas, so it can be smoothed without being
// cut off at the border.
const Rect kChapterCardBody = Rect{0, 0, kChapterCardW, kChapterCardH}.inset(0.5f);

Canvas chapterCard(const Fonts&) {
    const Canvas sky = backdrop(kChapterCardW, kChapterCardH,
                                {{{0, rgb(0x9A7BFF)}, {0.55f, rgb(0x6A48E8)}, {1, rgb(0x4A2DB8)}},
                                 rgb(0xFFFFFF, 0.14f),
                                 rgb(0xFFE9FF, 0.2f),
                                 rgb(0x1A0F4A, 0.3f),
                                 0x3Cu});
    Canvas c(kChapterCardW, kChapterCardH);
    const Mask shape = roundRectMask(kChapterCardW, kChapterCardH, kChapterCardBody, kChapterCardRadius);
    // Copies the backdrop through the rounded mask, which alone decides how much of an edge pixel
    // is covered. The backdrop has to be as large as the card, because its pixels are looked up by
    // the card's own coordinates, and opaque, because its colours are passed on with an alpha of
    // 1.
    fill(c, shape, [&sky](float x, float y) {
        const Canvas::Px& px = sky.at(static_cast<int>(x), static_cast<int>(y));
        return Color{px.r, px.g, px.b, 1};
    });
    innerHighlight(c, shape, rgb(0xFFFFFF, 0.35f), 3);
    return c;
}

Canvas chapterCover(const Fonts&) {
    Canvas c(kChapterCardW, kChapterCardH);
    fill(c, roundRectMask(kChapterCardW, kChapterCardH, kChapterCardBody, kChapterCardRadius), rgb(0xFFFFFF));
    return c;
}

// --- Full-colour rewards --------------------------------------------------------------------------

const Color kGold = rgb(0xFFD54A), kGoldDeep = rgb(0xF0A020);

Canvas gift(const Fonts&) {
    constexpr int kSize = 128;
    constexpr float kOutline = 3;
    // The ribbon is one stripe over the full height; it is clipped to the box and to the lid
    // separately, so each part can have its own gradient.
    const Rect box{24, 64, 80, 50}, lid{16, 46, 96, 22}, ribbon{56, 0, 16, kSize};
    // The bow's two loops lean out from the knot, each with the shadowed hole through it.
    struct Loop {
        Vec centre;
        float tilt;
    };
    // Mirror images about x 64: the centres add up to 128 and the tilts have opposite signs. The
    // knot has the same middle, so the bow stays symmetrical.
    constexpr Loop kLoops[] = {{{45, 31}, 27}, {{83, 31}, -27}};
    constexpr float kLoopLength = 21, kLoopHeight = 13, kHoleLength = 10, kHoleHeight = 4.5f;
    const Rect knot{56, 32, 16, 16};
    const auto sdLoop = [](Vec p, const Loop& loop, float rx, float ry) {
        // Turns the point back by the tilt in place of turning the ellipse. The holes go through
        // the same helper with smaller radii, so they lean with their loops.
        return sdEllipse(turned(p, loop.centre, -loop.tilt), loop.centre, rx, ry);
    };
    const auto sdBow = [&](Vec p) {
        float d = sdRoundRect(p, knot, 4);
        for (const Loop& loop : kLoops)
            d = unionOf(d, sdLoop(p, loop, kLoopLength, kLoopHeight));
        return d;
    };
    const auto sdGift = [&](Vec p) {
        return unionOf(unionOf(sdRoundRect(p, box, 6), sdRoundRect(p, lid, 6)), sdBow(p));
    };
    Canvas c(kSize, kSize);
    // Grown from the union of all parts, so the dark edge runs round the whole gift and draws no
    // line where the box, lid and bow meet.
    const Mask outline = shapeMask(kSize, kSize, [&](Vec p) { return sdGift(p) - kOutline; });
    const Mask boxM = roundRectMask(kSize, kSize, box, 6), lidM = roundRectMask(kSize, kSize, lid, 6);
    const Mask ribbonM = roundRectMask(kSize, kSize, ribbon, 0);
    dropShadow(c, outline, rgb(0x3A0A1E, 0.35f), 4, 0, 3);
    fill(c, outline, rgb(0x7A1A3A));
    fill(c, boxM, verticalGradient(box.y, box.y + box.h, rgb(0xF2456A), rgb(0xC72A52)));
    fill(c, intersect(boxM, ribbonM), verticalGradient(box.y, box.y + box.h, kGold, kGoldDeep));
    // The lid throws a band of shade on the box below it.
    fill(c, intersect(boxM, roundRectMask(kSize, kSize, Rect{0, box.y, kSize, 9}, 0)), rgb(0x5A0A24, 0.3f));
    // The lid reaches down to y 68, over the top 4 pixels of the box. Of the shade from y 64 to 73
    // only the lowest 5 rows stay in view, so the lid has to be painted after it.
    fill(c, lidM, verticalGradient(lid.y, lid.y + lid.h, rgb(0xFF6F8E), rgb(0xE03A60)));
    fill(c, intersect(lidM, ribbonM), verticalGradient(lid.y, lid.y + lid.h, rgb(0xFFE47A), kGold));
    innerHighlight(c, lidM, rgb(0xFFFFFF, 0.5f), 3);
    // The bow goes on over the lid, then the holes, and last the knot, which hides the inner ends
    // of the loops.
    fill(c, shapeMask(kSize, kSize, sdBow), verticalGradient(16, 50, rgb(0xFFE47A), kGoldDeep));
    for (const Loop& loop : kLoops)
        fill(c, shapeMask(kSize, kSize, [&](Vec p) { return sdLoop(p, loop, kHoleLength, kHoleHeight); }),
             rgb(0xB86A10));
    fill(c, roundRectMask(kSize, kSize, knot, 4),
         verticalGradient(knot.y, knot.y + knot.h, rgb(0xFFE47A), kGoldDeep));
    fill(c, roundRectStroke(kSize, kSize, knot, 4, 1.5f), rgb(0xB86A10, 0.8f));
    return c;
}

Canvas starBox(const Fonts&) {
    constexpr int kSize = 128;
    constexpr float kOutline = 3;
    // The dome has corners of radius 22 all round; the foot, with nearly square ones, fills in its
    // lower two so that only the top looks vaulted. The body starts at y 60, 4 pixels under the
    // lid's edge at 64, so no gap opens between them.
    const Rect lidDome{14, 22, 100, 42}, lidFoot{14, 44, 100, 20}, body{14, 60, 100, 52};
    const Rect seam{14, 57, 100, 9};
    const Rect bands[] = {{26, 22, 11, 90}, {91, 22, 11, 90}};
    constexpr Vec kEmblem{64, 86};
    const std::vector<Vec> emblem = starCorners(kEmblem, 17, 9);
    const auto sdLid = [&](Vec p) {
        return unionOf(sdRoundRect(p, lidDome, 22), sdRoundRect(p, lidFoot, 3));
    };
    const auto sdChest = [&](Vec p) { return unionOf(sdLid(p), sdRoundRect(p, body, 6)); };
    Canvas c(kSize, kSize);
    const Mask chest = shapeMask(kSize, kSize, sdChest);
    const Mask lid = shapeMask(kSize, kSize, sdLid), bodyM = roundRectMask(kSize, kSize, body, 6);
    const Mask outline = shapeMask(kSize, kSize, [&](Vec p) { return sdChest(p) - kOutline; });
    dropShadow(c, outline, rgb(0x2A1206, 0.4f), 4, 0, 3);
    fill(c, outline, rgb(0x4A2410));
    fill(c, bodyM, verticalGradient(body.y, body.y + body.h, rgb(0xB8692E), rgb(0x8A4A1E)));
    fill(c, lid, verticalGradient(lidDome.y, lidFoot.y + lidFoot.h, rgb(0xD98C4A), rgb(0xB06430)));
    innerHighlight(c, lid, rgb(0xFFFFFF, 0.35f), 4);
    // Boards of the body, faint dark grooves.
    for (const float y : {78.0f, 96.0f})
        fill(c, intersect(bodyM, roundRectMask(kSize, kSize, Rect{14, y, 100, 2}, 0)), rgb(0x4A2410, 0.35f));
    for (const Rect& band : bands) {
        // Clipping to the chest bends the top of each band to the domed lid, though the band
        // itself is a plain rectangle.
        fill(c, intersect(chest, roundRectMask(kSize, kSize, band, 0)),
             verticalGradient(24, 112, kGold, kGoldDeep));
        // An inset of -0.5 makes the rectangle half a pixel larger on each side, which puts the
        // line on the band's edge instead of inside it.
        fill(c, intersect(chest, roundRectStroke(kSize, kSize, band.inset(-0.5f), 0, 1.5f)),
             rgb(0x8A4A10, 0.6f));
    }
    // Comes after the bands, so the seam runs unbroken across them, and covers the lid's lower
    // edge at y 64 with its span from 57 to 66.
    fill(c, intersect(chest, roundRectMask(kSize, kSize, seam, 0)),
         verticalGradient(seam.y, seam.y + seam.h, rgb(0xFFE47A), kGoldDeep));
    fill(c, intersect(chest, roundRectStroke(kSize, kSize, seam.inset(-0.5f), 0, 1.5f)), rgb(0x8A4A10, 0.6f));
    // The same star grown by 5 and by 2: the difference leaves an outline of 3 pixels, as wide as
    // the chest's own.
    const Mask emblemOutline = shapeMask(kSize, kSize, [&](Vec p) { return sdPolygon(p, emblem) - 5; });
    const Mask emblemM = shapeMask(kSize, kSize, [&](Vec p) { return sdPolygon(p, emblem) - 2; });
    fill(c, emblemOutline, rgb(0x4A2410));
    fill(c, emblemM, verticalGradient(kEmblem.y - 18, kEmblem.y + 16, rgb(0xFFF3A0), rgb(0xFFA812)));
    innerHighlight(c, emblemM, rgb(0xFFFFFF, 0.6f), 2);
    // These glints are left out of the outline and the shadow, so they look like light rather than
    // parts of the box. Capturing the structured bindings in the lambda needs C++20.
    for (const auto& [centre, radius] : {std::pair{Vec{106, 16}, 10.0f}, std::pair{Vec{18, 30}, 7.0f}})
        fill(c, shapeMask(kSize, kSize, [&](Vec p) { return sdSparkle(p, centre, radius); }), rgb(0xFFFFFF));
    return c;
}

// --- Popup ribbon and dimming ---------------------------------------------------------------------

// Bends a flat picture into a gentle arch: each column rises by up to `lift` pixels, most in the
// middle, none at the ends.
Canvas arched(const Canvas& flat, float lift) {
    // Pixels that rise above the first row are lost, so the flat picture has to keep at least
    // `lift` empty rows at its top wherever it is drawn.
    Canvas out(flat.w, flat.h);
    for (int x = 0; x < flat.w; ++x) {
        // Maps the column's middle to -1 at the left end, 0 in the centre and 1 at the right, so 1
        // - u * u makes a parabola. With a lift of 9, a column a quarter of the way in rises by
        // about 6.75.
        const float u = (x + 0.5f) / flat.w * 2 - 1;
        const float rise = lift * (1 - u * u);
        for (int y = 0; y < flat.h; ++y) {
            // Linear between the two source rows; premultiplied pixels blend without fringes.
            const float from = y + rise;
            const int y0 = static_cast<int>(std::floor(from));
            // A rise of 6.75 at y 10 reads from 16.75: y0 is 16 and t 0.75, so row 16 counts for a
            // quarter and row 17 for three quarters.
            const float t = from - y0;
            Canvas::Px& p = out.at(x, y);
            for (const auto& [row, weight] : {std::pair{y0, 1 - t}, std::pair{y0 + 1, t}}) {
                // Rows beyond the picture add nothing, which makes the freed space at the bottom
                // fade to transparent instead of smearing the last row.
                if (row < 0 || row >= flat.h) continue;
                const Canvas::Px& s = flat.at(x, row);
                p = {p.r + s.r * weight, p.g + s.g * weight, p.b + s.b * weight, p.a + s.a * weight};
            }
        }
    }
    return out;
}

// A ribbon folded back at both ends into notched tails; drawn flat, then arched.
Canvas popupRibbon(const Fonts&) {
    constexpr int kW = 480, kH = 110;
    constexpr float kArch = 9;
    // The band starts at y 18, twice the arch's lift of 9, so raising it loses nothing at the top.
    const Rect band{60, 18, 360, 66};
    constexpr float kTailTop = 42, kTailBottom = 100, kTailOuter = 8, kTailInner = 86, kNotch = 24;
    const float bandBottom = band.y + band.h;
    // The tail runs 26 pixels in behind the band, from x 60 to 86, and the fold covers that same
    // stretch below the band. The last corner is the notch, 24 pixels in at half the tail's
    // height.
    const std::vector<Vec> leftTail = {{kTailOuter, kTailTop},
                                       {kTailInner, kTailTop},
                                       {kTailInner, kTailBottom},
                                       {kTailOuter, kTailBottom},
                                       {kTailOuter + kNotch, (kTailTop + kTailBottom) / 2}};
    // Where the band turns under into its tail.
    const std::vector<Vec> leftFold = {
        {band.x, bandBottom}, {kTailInner, bandBottom}, {kTailInner, kTailBottom}};
    // Reflects about the middle of the canvas, so (8, 42) becomes (472, 42). The corners then run
    // round the other way, and sdPolygon has to give the same sign for both directions.
    const auto mirrored = [](const std::vector<Vec>& left) {
        std::vector<Vec> right;
        for (const Vec v : left)
            right.push_back({kW - v.x, v.y});
        return right;
    };
    const std::vector<Vec> rightTail = mirrored(leftTail), rightFold = mirrored(leftFold);

    Canvas flat(kW, kH);
    const Mask tails = shapeMask(
        kW, kH, [&](Vec p) { return unionOf(sdPolygon(p, leftTail), sdPolygon(p, rightTail)) - 1; });
    const Mask folds =
        shapeMask(kW, kH, [&](Vec p) { return unionOf(sdPolygon(p, leftFold), sdPolygon(p, rightFold)); });
    const Mask bandM = roundRectMask(kW, kH, band, 8);
    // Tails, folds and band are painted from back to front. The band hides the inner ends of the
    // tails, and the dark folds show only beneath it.
    fill(flat, tails, verticalGradient(kTailTop, kTailBottom, rgb(0x5A3DC8), rgb(0x3F2799)));
    fill(flat, folds, rgb(0x26166E));
    fill(flat, bandM,
         verticalGradient(band.y, bandBottom,
                          {{0, rgb(0xA27CFF)}, {0.5f, rgb(0x7450F0)}, {1, rgb(0x5A38D6)}}));
    innerHighlight(flat, bandM, rgb(0xFFFFFF, 0.5f), 5);
    fill(flat, subtract(bandM, shifted(bandM, 0, -3)), rgb(0x2A1780, 0.5f));
    // Stitching just inside the long edges.
    constexpr float kDash = 10, kPeriod = 17, kStitchInset = 8, kStitchEnds = 12;
    const Mask stitches = shapeMask(kW, kH, [&](Vec p) {
        // Ends the stitching 12 pixels short of either end, at x 72 and x 408. It also keeps the
        // fmod below from seeing a negative number, whose remainder would be negative too.
        if (p.x < band.x + kStitchEnds || p.x > band.x + band.w - kStitchEnds) return 1e9f;
        const float inPeriod = std::fmod(p.x - band.x - kStitchEnds, kPeriod);
        // Negative for the first 10 pixels of each 17: at x 77 the place in the period is 5,
        // giving -5, a stitch; at x 85 it is 13, giving 3, a gap.
        const float dash = std::max(inPeriod - kDash, -inPeriod);
        const float row =
            std::min(std::fabs(p.y - (band.y + kStitchInset)), std::fabs(p.y - (bandBottom - kStitchInset))) -
            1;
        return std::max(row, dash);
    });
    fill(flat, stitches, rgb(0xFFFFFF, 0.4f));

    const Canvas ribbon = arched(flat, kArch);
    Canvas c(kW, kH);
    // The shadow is taken from the bent ribbon's own alpha, so it follows the arch. Laid under the
    // flat picture, it would have been bent and resampled along with it.
    dropShadow(c, alphaOf(ribbon), rgb(0x140A3A, 0.35f), 6, 0, 4);
    over(c, ribbon, 0, 0);
    return c;
}

// --- The lesson overlay ----------------------------------------------------------------------------

// A warm halo laid under what the lesson asks the player to tap.
Canvas tutorialGlow(const Fonts&) {
    constexpr int kSize = 160;
    constexpr Vec kCentre{80, 80};
    Canvas c(kSize, kSize);
    // The disc ends at radius 79 and the gradient reaches full transparency at 80, so the halo has
    // practically faded out where the mask stops and shows no rim.
    const Mask disc = shapeMask(kSize, kSize, [&](Vec p) { return sdCircle(p, kCentre, kSize * 0.5f - 1); });
    fill(c, disc,
         radialGradient(kCentre, kSize * 0.5f,
                        {{0, rgb(0xFFF6C0, 0.95f)}, {0.5f, rgb(0xFFE066, 0.8f)}, {1, rgb(0xFFC83C, 0)}}));
    return c;
}

// A hand pointing straight down with its index finger, its tip at the bottom middle of the picture.
Canvas tutorialHand(const Fonts&) {
    constexpr int kSize = 128;
    constexpr float kOutline = 4;
    const Rect fist{36, 26, 66, 54}, cuff{44, 4, 54, 24};
    // The finger ends at y 111 + 12 = 123, and the outline brings it to 127 on a canvas of 128. A
    // longer or thicker finger would be cut off.
    constexpr Vec kFingerTop{56, 66}, kFingerTip{56, 111};
    constexpr float kFinger = 12;
    // Centred close to the fist's lower edge at y 80, so their lower parts bulge out of it as the
    // curled fingers.
    constexpr Vec kKnuckles[] = {{73, 79}, {87, 77}, {99, 70}};
    constexpr float kKnuckle = 10;
    constexpr Vec kThumbBase{42, 44}, kThumbTip{30, 64};
    constexpr float kThumb = 10;
    const auto sdHand = [&](Vec p) {
        float d = unionOf(sdRoundRect(p, fist, 20), sdSegment(p, kFingerTop, kFingerTip) - kFinger);
        for (Vec k : kKnuckles)
            d = unionOf(d, sdCircle(p, k, kKnuckle));
        return unionOf(d, sdSegment(p, kThumbBase, kThumbTip) - kThumb);
    };
    Canvas c(kSize, kSize);
    const Mask outline = shapeMask(kSize, kSize, [&](Vec p) { return sdHand(p) - kOutline; });
    dropShadow(c, outline, rgb(0x0B1430, 0.35f), 4, 2, 3);
    fill(c, outline, rgb(0x2B2F45));
    fill(c, shapeMask(kSize, kSize, sdHand), verticalGradient(20, 120, rgb(0xFFE8D2), rgb(0xF4C39C)));
    // The curled fingers part along short creases.
    const std::vector<Vec> creases[] = {{{80, 62}, {80, 74}}, {{93, 60}, {93, 70}}};
    for (const std::vector<Vec>& crease : creases)
        fill(c, polylineMask(kSize, kSize, crease, 3), rgb(0xC98F6A));
    const Mask sleeve = shapeMask(kSize, kSize, [&](Vec p) { return sdRoundRect(p, cuff, 6); });
    // The cuff has an outline of its own, painted over the finished hand. It overlaps the fist
    // from y 26 to 28, and painting it last lets the sleeve close over the wrist.
    fill(c, shapeMask(kSize, kSize, [&](Vec p) { return sdRoundRect(p, cuff, 6) - kOutline; }),
         rgb(0x2B2F45));
    fill(c, sleeve, verticalGradient(cuff.y, cuff.y + cuff.h, rgb(0x6FB4FF), rgb(0x2F7BE8)));
    return c;
}

Canvas dim(const Fonts&) {
    // One even, opaque colour, so a few pixels are enough to be stretched to any size; how dark
    // the dimming looks depends on the opacity it is drawn with.
    Canvas c(8, 8);
    fillAll(c, [](float, float) { return rgb(0x000000); });
    return c;
}

}  // namespace

// Pairs each file name with the function that draws it; nothing is drawn here. drawAll refuses a
// name used twice in any family and calls these functions later from several threads, so they must
// not share state that changes.
Family roundArt() {
    return {
        {"item_1", undoIcon},
        {"item_2", hintIcon},
        {"item_3", shuffleIcon},
        {"item_4", continueIcon},
        {"item_button", itemButton},
        {"count_badge", countBadge},
        {"star", star},
        {"star_slot", starSlot},
        {"gauge_frame", gaugeFrame},
        {"gauge_fill", gaugeFill},
        {"icon_home", homeIcon},
        {"icon_retry", retryIcon},
        {"icon_next", nextIcon},
        {"icon_option", optionIcon},
        {"icon_close", closeIcon},
        {"icon_lock", lockIcon},
        {"icon_auto", autoIcon},
        {"icon_ad", adIcon},
        {"icon_leaderboard", leaderboardIcon},
        {"icon_achievement", achievementIcon},
        {"icon_share", shareIcon},
        {"icon_gift", gift},
        {"star_box", starBox},
        {"popup_ribbon", popupRibbon},
        {"chapter_card", chapterCard},
        {"chapter_cover", chapterCover},
        {"dim", dim},
        {"tutorial_glow", tutorialGlow},
        {"tutorial_hand", tutorialHand},
    };
}

}  // namespace artgen
