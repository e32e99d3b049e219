#pragma once
// How a sheet of equal pictures is laid out, shared by the art generator that draws it and the game that
// cuts it: `count` cells of w x h pixels, `columns` to a row, each ringed by kPadding pixels that repeat
// its own edge. A picture's edge then filters as it would at the edge of a texture of its own, never
// reading its neighbour.

namespace qv {

struct SheetGrid {
    static constexpr int kPadding = 2;

    struct Cell {
        int x, y, w, h;
    };

    int count = 0, columns = 1, w = 0, h = 0;

    constexpr int rows() const { return (count + columns - 1) / columns; }
    constexpr int width() const { return columns * (w + 2 * kPadding); }
    constexpr int height() const { return rows() * (h + 2 * kPadding); }
    constexpr Cell cell(int index) const {
        return {(index % columns) * (w + 2 * kPadding) + kPadding,
                (index / columns) * (h + 2 * kPadding) + kPadding, w, h};
    }

    // The grid of `count` cells, `columns` to a row, that a sheet of this size holds; w == 0 when the size is
    // not one such grid makes.
    static constexpr SheetGrid Fitting(int sheetW, int sheetH, int count, int columns) {
        const SheetGrid shape{count, columns, 1, 1};
        const int cellW = sheetW / columns, cellH = sheetH / shape.rows();
        const SheetGrid grid{count, columns, cellW - 2 * kPadding, cellH - 2 * kPadding};
        if (grid.w <= 0 || grid.h <= 0 || grid.width() != sheetW || grid.height() != sheetH) return {};
        return grid;
    }
};

// The tile faces of a skin: one sheet per skin, the tile types in order.
constexpr int kTileSheetColumns = 6;

}  // namespace qv
