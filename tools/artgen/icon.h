// The look every small interface icon shares: a white shape fading to a soft grey at its foot over a faint
// shadow, so an icon tinted at run time still stands off a background of its own colour.
#pragma once

#include <algorithm>

#include "draw.h"

namespace artgen {

template <typename Sdf>
Canvas whiteIcon(int size, Sdf sdf) {
    const Color top = rgb(0xFFFFFF), foot = rgb(0xE3E8F1), shadow = rgb(0x14203A, 0.3f);
    Canvas c(size, size);
    const Mask shape = shapeMask(size, size, sdf);
    dropShadow(c, shape, shadow, std::max(2, size / 32), 0, std::max(2, size / 40));
    fill(c, shape, verticalGradient(0, static_cast<float>(size), top, foot));
    return c;
}

}  // namespace artgen
