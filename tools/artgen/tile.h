// The game's picture tile: a cream face with an emoji on it, standing on a darker lip that gives it
// thickness. Shared by every picture that shows tiles.
#pragma once

#include <string>

#include "canvas.h"
#include "fonts.h"

namespace artgen {

// A tile `size` pixels wide; the picture is taller than wide by the lip. Transparent around it.
Canvas tileImage(const Fonts& fonts, const std::string& emoji, int size);

}  // namespace artgen
