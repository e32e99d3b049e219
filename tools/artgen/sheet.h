// Pictures of one size packed into one sheet, so the game draws them from one texture.
#pragma once

#include <vector>

#include "canvas.h"
#include "platform/sheet_grid.h"

namespace artgen {

// `cells` (each grid.w x grid.h, grid.count of them) laid out by `grid`, each ringed by copies of its own
// edge pixels.
Canvas sheet(const std::vector<Canvas>& cells, const qv::SheetGrid& grid);

}  // namespace artgen
