// Full-screen backgrounds: a vertical gradient with a soft central glow, a faint scatter of tile
// outlines and a vignette. Each style's seed lays the outlines out its own way.
#pragma once

#include <cstdint>
#include <vector>

#include "canvas.h"
#include "draw.h"

namespace artgen {

struct BackdropStyle {
    std::vector<Stop> sky;  // top to bottom
    Color outline;          // at full strength; each outline fades it by its own amount
    Color glow;
    Color vignette;
    std::uint32_t seed;
};

// An opaque `w` x `h` background.
Canvas backdrop(int w, int h, const BackdropStyle& style);

}  // namespace artgen
