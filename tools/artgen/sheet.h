// The pictures of a tile skin packed into one sheet, so the game draws a board from one texture.
#pragma once

#include <vector>

#include "canvas.h"
#include "platform/sheet_grid.h"

namespace artgen {

// `faces` (layout.faces() of them) and then `cover` in the layout's grid, `shadow` under it, each the size
// the layout gives it and ringed by copies of its own edge pixels.
Canvas skinSheet(const std::vector<Canvas>& faces, const Canvas& cover, const Canvas& shadow,
                 const qv::SkinSheet& layout);

}  // namespace artgen
