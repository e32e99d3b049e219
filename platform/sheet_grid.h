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

// A skin's sheet holds every picture a tile is drawn with, so a board of tiles, each with its shadow under it
// and perhaps its cover over it, is drawn from one texture in one batch: in the grid, the faces of the tile
// types in order and then the cover (a face's size); under the grid, the shadow, kShadowMargin larger than a
// face on every side, ringed by padding as a cell is.
struct SkinSheet {
    static constexpr int kShadowMargin = 4;

    SheetGrid grid;  // the faces and the cover; w == 0: the size of no skin's sheet

    constexpr int faces() const { return grid.count - 1; }
    constexpr SheetGrid::Cell face(int type) const { return grid.cell(type); }
    constexpr SheetGrid::Cell cover() const { return grid.cell(grid.count - 1); }
    constexpr SheetGrid::Cell shadow() const {
        return {SheetGrid::kPadding, grid.height() + SheetGrid::kPadding, grid.w + 2 * kShadowMargin,
                grid.h + 2 * kShadowMargin};
    }
    constexpr int width() const {
        const int shadowWidth = shadow().w + 2 * SheetGrid::kPadding;
        return grid.width() > shadowWidth ? grid.width() : shadowWidth;
    }
    constexpr int height() const { return grid.height() + shadow().h + 2 * SheetGrid::kPadding; }

    static constexpr SkinSheet Of(int faces, int faceW, int faceH) {
        return {{faces + 1, kTileSheetColumns, faceW, faceH}};
    }
    // The layout of a sheet of this size with `faces` faces; grid.w == 0 when no face size makes it.
    static constexpr SkinSheet Fitting(int sheetW, int sheetH, int faces) {
        constexpr int pad = SheetGrid::kPadding;
        const int rows = Of(faces, 1, 1).grid.rows();
        // The grid's rows and the shadow's row are each a face's height and their padding tall; the shadow's
        // row is taller by its margins.
        const int faceW = sheetW / kTileSheetColumns - 2 * pad;
        const int faceH = (sheetH - 2 * pad * (rows + 1) - 2 * kShadowMargin) / (rows + 1);
        const SkinSheet sheet = Of(faces, faceW, faceH);
        if (faceW <= 0 || faceH <= 0 || sheet.width() != sheetW || sheet.height() != sheetH) return {};
        return sheet;
    }
};

}  // namespace qv
