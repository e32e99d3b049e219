/*
 * Evaluates shapes as distance functions at pixel centres and turns them into coverage masks,
 * which fill() then paints through. The mask builders hand lambdas to shapeMask, where a centre
 * lying exactly on an edge gets half coverage. Gradients are closures that map a pixel position to
 * a parameter for sampleStops. The shadow and highlight effects derive new masks from a shape by
 * blurring, shifting and subtracting.
 */
#include "draw.h"

#include <cmath>

namespace artgen {

float sdRoundRect(Vec p, Rect r, float radius) {
    const float hx = r.w * 0.5f, hy = r.h * 0.5f;
    // Folds the point into one quadrant, measured from the corner arc's centre. For a 100 x 100
    // rectangle at the origin with radius 20, (100, 50) gives qx 20 and qy -30, hence distance 0.
    const float qx = std::fabs(p.x - (r.x + hx)) - hx + radius;
    const float qy = std::fabs(p.y - (r.y + hy)) - hy + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float sdSegment(Vec p, Vec a, Vec b) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float len2 = bx * bx + by * by;
    // Clamping to the end points makes the caps round; a zero-length segment measures the distance
    // to `a`.
    const float t = len2 > 0 ? std::clamp((px * bx + py * by) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - bx * t, py - by * t);
}

float sdSparkle(Vec p, Vec centre, float radius) {
    // A superellipse with an exponent below one pinches into four points.
    constexpr float kPinch = 0.6f;
    const float qx = std::fabs(p.x - centre.x) / radius, qy = std::fabs(p.y - centre.y) / radius;
    const float f = std::pow(std::pow(qx, kPinch) + std::pow(qy, kPinch), 1.0f / kPinch);
    return (f - 1.0f) * radius * 0.5f;
}

Mask roundRectMask(int w, int h, Rect r, float radius) {
    return shapeMask(w, h, [&](Vec p) { return sdRoundRect(p, r, radius); });
}

Mask roundRectStroke(int w, int h, Rect r, float radius, float width) {
    const float half = width * 0.5f;
    // With width 6, distances 0 and -6 both map to 0 and -3 maps to -3, so the band lies wholly
    // inside the edge.
    return shapeMask(w, h, [&](Vec p) { return std::fabs(sdRoundRect(p, r, radius) + half) - half; });
}

Mask polylineMask(int w, int h, const std::vector<Vec>& points, float width) {
    return shapeMask(w, h, [&](Vec p) {
        // Fewer than two points leave this huge distance, and so an empty mask.
        float d = 1e9f;
        for (size_t i = 1; i < points.size(); ++i)
            d = std::min(d, sdSegment(p, points[i - 1], points[i]));
        return d - width * 0.5f;
    });
}

Color sampleStops(const std::vector<Stop>& stops, float t) {
    // `stops` must not be empty. Two stops at the same position make a hard colour change there.
    if (t <= stops.front().at) return stops.front().color;
    for (size_t i = 1; i < stops.size(); ++i) {
        if (t <= stops[i].at) {
            const float span = stops[i].at - stops[i - 1].at;
            return mix(stops[i - 1].color, stops[i].color, span > 0 ? (t - stops[i - 1].at) / span : 1.0f);
        }
    }
    return stops.back().color;
}

Paint verticalGradient(float y0, float y1, std::vector<Stop> stops) {
    // The closure owns the stops, so the paint can outlive the caller's list; y0 and y1 must
    // differ.
    return [y0, y1, stops = std::move(stops)](float, float y) {
        return sampleStops(stops, (y - y0) / (y1 - y0));
    };
}

Paint verticalGradient(float y0, float y1, Color top, Color bottom) {
    return verticalGradient(y0, y1, {{0, top}, {1, bottom}});
}

Paint radialGradient(Vec centre, float radius, std::vector<Stop> stops) {
    return [centre, radius, stops = std::move(stops)](float x, float y) {
        return sampleStops(stops, std::hypot(x - centre.x, y - centre.y) / radius);
    };
}

void dropShadow(Canvas& dst, const Mask& shape, Color color, int blur, int dx, int dy) {
    // Call this before filling the shape, or the shadow is composited over it.
    fill(dst, blurred(shape, blur), color, dx, dy);
}

void innerHighlight(Canvas& dst, const Mask& shape, Color color, int depth) {
    // The shape minus itself moved down leaves a crescent along the top edge; blurring softens it
    // and the final intersection keeps it inside the shape.
    const Mask band = subtract(shape, shifted(shape, 0, depth));
    fill(dst, intersect(blurred(band, std::max(1, depth / 2)), shape), color);
}

}  // namespace artgen
