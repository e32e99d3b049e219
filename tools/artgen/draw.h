// Drawing primitives on top of canvas.h: shapes as signed distances turned into anti-aliased masks,
// gradients as paints, and the composite effects every picture uses (drop shadows, strokes).
#pragma once

#include <algorithm>
#include <vector>

#include "canvas.h"

namespace artgen {

struct Vec {
    float x = 0, y = 0;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    Rect inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d}; }
    Rect moved(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
};

// Signed distances: negative inside, in pixels.
float sdRoundRect(Vec p, Rect r, float radius);
float sdSegment(Vec p, Vec a, Vec b);
// A four-pointed twinkle reaching `radius` along each axis. Not an exact distance away from the
// edge, but exact enough for a one-pixel anti-aliased rim.
float sdSparkle(Vec p, Vec centre, float radius);

// Turns a signed distance into coverage with a one-pixel anti-aliased edge.
template <typename Sdf>
Mask shapeMask(int w, int h, Sdf sdf) {
    Mask m(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            m.at(x, y) = std::clamp(0.5f - sdf(Vec{x + 0.5f, y + 0.5f}), 0.0f, 1.0f);
    }
    return m;
}

Mask roundRectMask(int w, int h, Rect r, float radius);
// A band of `width` pixels just inside the rounded rectangle's edge.
Mask roundRectStroke(int w, int h, Rect r, float radius, float width);
// A polyline with round joins and caps, `width` pixels thick.
Mask polylineMask(int w, int h, const std::vector<Vec>& points, float width);

struct Stop {
    float at;
    Color color;
};
// Interpolates a list of stops sorted by `at` (0..1); clamps outside.
Color sampleStops(const std::vector<Stop>& stops, float t);
// Top-to-bottom gradient between rows y0 and y1.
Paint verticalGradient(float y0, float y1, std::vector<Stop> stops);
Paint verticalGradient(float y0, float y1, Color top, Color bottom);
// Gradient from a centre outwards, reaching the last stop at `radius`.
Paint radialGradient(Vec centre, float radius, std::vector<Stop> stops);

// Soft shadow of `shape`, blurred by `blur` pixels and offset by (dx, dy).
void dropShadow(Canvas& dst, const Mask& shape, Color color, int blur, int dx, int dy);
// Shading just inside the top edge of `shape`, as if lit from above: a band `depth` pixels deep.
void innerHighlight(Canvas& dst, const Mask& shape, Color color, int depth);

}  // namespace artgen
