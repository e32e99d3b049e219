#include "sheet.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

Canvas sheet(const std::vector<Canvas>& cells, const qv::SheetGrid& grid) {
    if (static_cast<int>(cells.size()) != grid.count) throw std::runtime_error("a sheet's cells miscounted");
    Canvas out(grid.width(), grid.height());
    constexpr int pad = qv::SheetGrid::kPadding;
    for (int i = 0; i < grid.count; ++i) {
        const Canvas& cell = cells[static_cast<size_t>(i)];
        if (cell.w != grid.w || cell.h != grid.h) throw std::runtime_error("a sheet's cell has another size");
        const qv::SheetGrid::Cell at = grid.cell(i);
        // The padding repeats the nearest edge pixel: what clamping at a texture's edge would read.
        for (int y = -pad; y < cell.h + pad; ++y)
            for (int x = -pad; x < cell.w + pad; ++x)
                out.at(at.x + x, at.y + y) =
                    cell.at(std::clamp(x, 0, cell.w - 1), std::clamp(y, 0, cell.h - 1));
    }
    return out;
}

}  // namespace artgen
