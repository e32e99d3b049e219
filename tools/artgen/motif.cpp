/*
 * Measures how far a point lies from a repeating figure, negative inside it. Most motifs fold the
 * point into a single repeat of `pitch` pixels and measure one simple shape there; rings fold the
 * distance from `centre` instead of a coordinate. No state is kept between calls, so points can be
 * asked for in any order.
 */
#include "motif.h"

#include <algorithm>
#include <cmath>

namespace artgen {

float motifDistance(Motif motif, float pitch, Vec p, Vec centre) {
    const float half = pitch * 0.5f;
    // The offset from the middle of the repeat a coordinate falls in.
    const auto cell = [&](float v) { return v - std::floor(v / pitch) * pitch - half; };
    // Rows of a diamond lattice: every second row shifted by half a step.
    const float row = std::floor(p.y / pitch);
    // Even rows give 0 and odd rows half a pitch. Odd rows above y 0 give minus half a pitch,
    // which lands on the same lattice since it repeats every pitch.
    const float shift = std::fmod(row, 2.0f) * half;
    switch (motif) {
        case Motif::Dots:
            return std::hypot(cell(p.x + shift), p.y - (row + 0.5f) * pitch) - pitch * 0.08f;
        case Motif::Stripes:
            return std::fabs(cell((p.x + p.y) * 0.7071f)) - pitch * 0.16f;
        case Motif::Grid:
            return std::min(std::fabs(cell(p.x)), std::fabs(cell(p.y))) - 1.0f;
        case Motif::Waves:
            return std::fabs(cell(p.y + std::sin(p.x / pitch * 3.14159f) * pitch * 0.2f)) - 1.5f;
        case Motif::Diamonds:
            return std::fabs(std::fabs(cell(p.x)) + std::fabs(cell(p.y)) - half * 0.8f) - 1.2f;
        case Motif::Rings:
            return std::fabs(cell(std::hypot(p.x - centre.x, p.y - centre.y))) - 2.0f;
        case Motif::Checks: {
            const int cx = static_cast<int>(std::floor(p.x / pitch)), cy = static_cast<int>(row);
            // Only the sign carries meaning here: the value is not a real distance.
            return (cx + cy) % 2 == 0 ? -1.0f : 1.0f;
        }
        case Motif::Sparkles: {
            const float column = std::floor((p.x + shift) / pitch);
            return sdSparkle(p, {column * pitch + half - shift, row * pitch + half}, pitch * 0.09f);
        }
        case Motif::Bubbles: {
            const float radius = pitch * (0.18f + 0.1f * std::fmod(row, 3.0f));
            return std::fabs(std::hypot(cell(p.x + shift), p.y - (row + 0.5f) * pitch) - radius) - 1.5f;
        }
        case Motif::Zigzag:
            return std::fabs(cell(p.y + std::fabs(cell(p.x)) * 0.8f)) - 1.5f;
    }
    return 1.0f;
}

}  // namespace artgen
