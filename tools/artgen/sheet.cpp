#include "sheet.h"

#include <algorithm>
#include <stdexcept>

namespace artgen {

namespace {

// Copies `picture` to `at` in `out`, the padding around it repeating the nearest edge pixel: what clamping at
// a texture's edge would read.
void place(Canvas& out, const Canvas& picture, const qv::SheetGrid::Cell& at) {
    if (picture.w != at.w || picture.h != at.h)
        throw std::runtime_error("a sheet's picture has another size");
    constexpr int pad = qv::SheetGrid::kPadding;
    for (int y = -pad; y < picture.h + pad; ++y)
        for (int x = -pad; x < picture.w + pad; ++x)
            out.at(at.x + x, at.y + y) =
                picture.at(std::clamp(x, 0, picture.w - 1), std::clamp(y, 0, picture.h - 1));
}

}  // namespace

Canvas skinSheet(const std::vector<Canvas>& faces, const Canvas& cover, const Canvas& shadow,
                 const qv::SkinSheet& layout) {
    if (static_cast<int>(faces.size()) != layout.faces())
        throw std::runtime_error("a sheet's faces miscounted");
    Canvas out(layout.width(), layout.height());
    for (int type = 0; type < layout.faces(); ++type)
        place(out, faces[static_cast<size_t>(type)], layout.face(type));
    place(out, cover, layout.cover());
    place(out, shadow, layout.shadow());
    return out;
}

}  // namespace artgen
