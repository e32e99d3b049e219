#include "shapes.h"

#include <cmath>
#include <numbers>

namespace artgen {

namespace {

// Enough points that the chords of a curve stay well under a tenth of a pixel from it.
constexpr int kCurveSteps = 64;

float radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

}  // namespace

float sdCircle(Vec p, Vec centre, float radius) {
    return std::hypot(p.x - centre.x, p.y - centre.y) - radius;
}

float sdPolygon(Vec p, const std::vector<Vec>& corners) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Vec a = corners[j], b = corners[i];
        d = std::min(d, sdSegment(p, a, b));
        // Even-odd rule: count the edges a ray to the right of p crosses.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            inside = !inside;
    }
    return inside ? -d : d;
}

float sdPolyline(Vec p, const std::vector<Vec>& points, float width) {
    float d = 1e9f;
    for (size_t i = 1; i < points.size(); ++i)
        d = std::min(d, sdSegment(p, points[i - 1], points[i]));
    return d - width * 0.5f;
}

float sdEllipse(Vec p, Vec centre, float rx, float ry) {
    return (std::hypot((p.x - centre.x) / rx, (p.y - centre.y) / ry) - 1.0f) * std::min(rx, ry);
}

float sdHeart(Vec p, Vec centre, float width) {
    // A square standing on its corner with a round lobe on each upper edge. Its half-diagonal h
    // makes the heart (1 + sqrt 2) h wide.
    const float h = width / (1.0f + std::numbers::sqrt2_v<float>);
    const float lobe = h / std::numbers::sqrt2_v<float>;
    // The heart's box runs from 1.207 h above the square's centre to h below it; centre that box.
    const Vec c{centre.x, centre.y + (1.207f * h - h) * 0.5f};
    const float dx = p.x - c.x, dy = p.y - c.y;
    const float u = (dx + dy) / std::numbers::sqrt2_v<float>, v = (dy - dx) / std::numbers::sqrt2_v<float>;
    const float side = h * std::numbers::sqrt2_v<float>;
    const float square = sdRoundRect({u, v}, Rect{-side * 0.5f, -side * 0.5f, side, side}, h * 0.12f);
    const float lobes = std::min(sdCircle(p, {c.x - h * 0.5f, c.y - h * 0.5f}, lobe),
                                 sdCircle(p, {c.x + h * 0.5f, c.y - h * 0.5f}, lobe));
    return std::min(square, lobes);
}

std::vector<Vec> starCorners(Vec centre, float outer, float inner) {
    std::vector<Vec> corners;
    for (int i = 0; i < 10; ++i)
        corners.push_back(onCircle(centre, i % 2 ? inner : outer, -90.0f + 36.0f * i));
    return corners;
}

std::vector<Vec> arcPoints(Vec centre, float radius, float fromDegrees, float toDegrees) {
    std::vector<Vec> points;
    for (int i = 0; i <= kCurveSteps; ++i)
        points.push_back(onCircle(centre, radius, fromDegrees + (toDegrees - fromDegrees) * i / kCurveSteps));
    return points;
}

std::vector<Vec> curvePoints(Vec a, Vec b, Vec c, Vec d) {
    std::vector<Vec> points;
    for (int i = 0; i <= kCurveSteps; ++i) {
        const float t = static_cast<float>(i) / kCurveSteps, s = 1 - t;
        const float wa = s * s * s, wb = 3 * s * s * t, wc = 3 * s * t * t, wd = t * t * t;
        points.push_back(
            {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y});
    }
    return points;
}

std::vector<Vec> arrowhead(Vec tip, float degrees, float length, float width) {
    const Vec base = along(tip, degrees + 180, length);
    return {tip, along(base, degrees + 90, width * 0.5f), along(base, degrees - 90, width * 0.5f)};
}

Vec turned(Vec p, Vec centre, float degrees) {
    const float cs = std::cos(radians(degrees)), sn = std::sin(radians(degrees));
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    return {centre.x + dx * cs - dy * sn, centre.y + dx * sn + dy * cs};
}

Vec onCircle(Vec centre, float radius, float degrees) {
    return along(centre, degrees, radius);
}

Vec along(Vec p, float degrees, float distance) {
    return {p.x + distance * std::cos(radians(degrees)), p.y + distance * std::sin(radians(degrees))};
}

}  // namespace artgen
