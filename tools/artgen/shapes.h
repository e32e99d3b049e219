// More signed-distance shapes for icons and badges, on top of draw.h: circles, polygons, stars,
// hearts, and the point lists that trace arcs, curves and arrowheads.
#pragma once

#include <algorithm>
#include <vector>

#include "draw.h"

namespace artgen {

float sdCircle(Vec p, Vec centre, float radius);
// Any simple polygon, convex or not, its corners in order.
float sdPolygon(Vec p, const std::vector<Vec>& corners);
// A stroke along `points`, `width` pixels thick with round joins and caps.
float sdPolyline(Vec p, const std::vector<Vec>& points, float width);
// Close to the true distance near the rim, which is all an anti-aliased edge needs.
float sdEllipse(Vec p, Vec centre, float rx, float ry);
// A heart `width` pixels wide whose lobes and point are centred on `centre`.
float sdHeart(Vec p, Vec centre, float width);

// Distance shapes combined: the union and the first shape with the second cut away.
inline float unionOf(float a, float b) {
    return std::min(a, b);
}
inline float cutOut(float a, float b) {
    return std::max(a, -b);
}

// The ten corners of a five-pointed star with a point straight up.
std::vector<Vec> starCorners(Vec centre, float outer, float inner);
// Points along a circle from `fromDegrees` to `toDegrees`; 0 is to the right and angles grow
// clockwise on screen (y points down).
std::vector<Vec> arcPoints(Vec centre, float radius, float fromDegrees, float toDegrees);
// Points along a cubic Bézier curve.
std::vector<Vec> curvePoints(Vec a, Vec b, Vec c, Vec d);
// A point on the circle at `degrees`, with the angle convention of arcPoints.
Vec onCircle(Vec centre, float radius, float degrees);
// An arrowhead pointing along `degrees` with its tip at `tip`, `length` long and `width` wide.
std::vector<Vec> arrowhead(Vec tip, float degrees, float length, float width);
// `p` turned by `degrees` about `centre`. Measuring a shape at the turned point turns the shape the
// other way.
Vec turned(Vec p, Vec centre, float degrees);
// Moves `p` by `distance` along the direction at `degrees` (arcPoints' convention).
Vec along(Vec p, float degrees, float distance);

}  // namespace artgen
