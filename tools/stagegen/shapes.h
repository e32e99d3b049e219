#pragma once
// Board shapes for generated stages: mirror-symmetric figures stacked layer on layer, with every tile
// resting on the layer below, trimmed to an exact tile count.

#include <cstdint>

#include "core/rules/cell_set.h"

namespace qv {
class Random;
}

namespace qv::stagegen {

enum class Figure { kBlock, kDiamond, kEllipse, kFrame, kCross, kTwin, kBars, kLetter };
constexpr int kFigureCount = 8;

struct ShapeSpec {
    Figure figure = Figure::kBlock;
    char letter = 'H';     // for kLetter
    int layers = 2;        // regular layers, from layer 1 up
    double step = 0.5;     // how far, in cells, each layer's outline moves in over the one below
    bool upright = false;  // also symmetric top to bottom (the chapter-end showpieces)
};

// The mirror image of a cell across the board's vertical centre line; -1 when it has none.
int MirrorCell(int cell);
// A tile floats when it stands on layer 2 or higher and lies over no tile of the layer right below.
bool Floats(const rules::CellSet& cells, int cell);
// The figure at `scale` (1 = the whole grid), without floating tiles.
rules::CellSet BuildShape(const ShapeSpec& plan, double scale);
// Piles of the special layer: pile p (0..8) gets heights[p] tiles from layer 1 up.
void AddPiles(rules::CellSet& cells, const int (&heights)[9]);
// Removes tiles nothing lies on, highest layers first and in mirror pairs, until the count is at most
// `target` and a multiple of 3. Symmetry and support survive.
void TrimTo(rules::CellSet& cells, int target, Random& rand);
// The tiles nothing lies on.
int OpenCount(const rules::CellSet& cells);
// The smallest scale whose figure reaches `target` tiles, trimmed to it (or the whole figure, trimmed to a
// multiple of 3, when even the full grid holds fewer); lowered by a layer or more when the figure would
// leave too few tiles open to start from.
rules::CellSet ShapeWithCount(const ShapeSpec& plan, int target, Random& rand);

}  // namespace qv::stagegen
