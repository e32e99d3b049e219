// Faint repeating figures laid over a surface: the walls' textures and the patterns' previews.
#pragma once

#include "draw.h"

namespace artgen {

enum class Motif { Dots, Stripes, Grid, Waves, Diamonds, Rings, Checks, Sparkles, Bubbles, Zigzag };

// The motif's signed distance at `p` (negative inside its figure), repeating every `pitch` pixels; rings
// are centred on `centre`.
float motifDistance(Motif motif, float pitch, Vec p, Vec centre);

}  // namespace artgen
