#include "tools/stagegen/shapes.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "core/rules/cover_graph.h"
#include "platform/random.h"

namespace qv::stagegen {
namespace {

using rules::CellLayer;
using rules::CellSet;
using rules::CoverGraph;
using rules::kLayerLength;
using rules::kSpecialOffset;

constexpr int kColumns = rules::kGridColumns;
constexpr int kRows = rules::kGridRows;
constexpr int kPiles = rules::kPileCount;
constexpr int kPileHeight = rules::kPileHeight;
constexpr double kCentreX = 4.0;
constexpr double kCentreY = 4.5;

// Letters drawn on the 9 x 10 grid, each symmetric about its middle column.
struct Glyph {
    char letter;
    std::string_view rows[kRows];
};
constexpr Glyph kGlyphs[] = {
    {'H',
     {"11.....11", "11.....11", "11.....11", "11.....11", "111111111", "111111111", "11.....11", "11.....11",
      "11.....11", "11.....11"}},
    {'T',
     {"111111111", "111111111", "...111...", "...111...", "...111...", "...111...", "...111...", "...111...",
      "...111...", "...111..."}},
    {'U',
     {"11.....11", "11.....11", "11.....11", "11.....11", "11.....11", "11.....11", "11.....11", "111...111",
      ".1111111.", "..11111.."}},
    {'X',
     {"11.....11", "111...111", ".111.111.", "..11111..", "...111...", "...111...", "..11111..", ".111.111.",
      "111...111", "11.....11"}},
    {'A',
     {"...111...", "..11111..", ".111.111.", "111...111", "11.....11", "111111111", "111111111", "11.....11",
      "11.....11", "11.....11"}},
    {'Y',
     {"11.....11", "111...111", ".111.111.", "..11111..", "...111...", "...111...", "...111...", "...111...",
      "...111...", "...111..."}},
    {'M',
     {"11.....11", "111...111", "1111.1111", "111111111", "11.111.11", "11..1..11", "11.....11", "11.....11",
      "11.....11", "11.....11"}},
    {'V',
     {"11.....11", "11.....11", "11.....11", "111...111", ".11...11.", ".111.111.", "..11.11..", "..11111..",
      "...111...", "....1...."}},
};

const Glyph& GlyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter) return glyph;
    return kGlyphs[0];
}

bool GlyphAt(const Glyph& glyph, int col, int row) {
    return col >= 0 && col < kColumns && row >= 0 && row < kRows && glyph.rows[row][col] == '1';
}

// Whether the figure holds the point (dx, dy), measured in cells from the board's centre at scale 1.
bool FigureHolds(const ShapeSpec& plan, double dx, double dy) {
    const double ax = std::abs(dx), ay = std::abs(dy);
    const bool block = ax <= 4.2 && ay <= 4.7;
    switch (plan.figure) {
        case Figure::kBlock:
            return block;
        case Figure::kDiamond:
            return ax / 4.6 + ay / 5.1 <= 1.0;
        case Figure::kEllipse:
            return (dx / 4.4) * (dx / 4.4) + (dy / 4.9) * (dy / 4.9) <= 1.0;
        case Figure::kFrame:
            return block && !(ax <= 1.3 && ay <= 1.8);
        case Figure::kCross:
            return block && (ax <= 1.6 || ay <= 1.6);
        case Figure::kTwin:
            return ay <= 4.7 && std::abs(ax - 2.6) <= 1.6;
        case Figure::kBars:
            return block && std::fmod(dy + 4.7 + 30.0, 3.0) < 2.2;
        case Figure::kLetter: {
            // A half-offset point needs all the glyph cells around it, so upper layers follow the strokes.
            const Glyph& glyph = GlyphOf(plan.letter);
            const double gx = dx + kCentreX, gy = dy + kCentreY;
            const int x0 = static_cast<int>(std::floor(gx + 1e-9)),
                      y0 = static_cast<int>(std::floor(gy + 1e-9));
            const int x1 = static_cast<int>(std::ceil(gx - 1e-9)),
                      y1 = static_cast<int>(std::ceil(gy - 1e-9));
            return GlyphAt(glyph, x0, y0) && GlyphAt(glyph, x1, y0) && GlyphAt(glyph, x0, y1) &&
                   GlyphAt(glyph, x1, y1);
        }
    }
    return false;
}

int RegularColumn(int cell) {
    return cell % kLayerLength % kColumns;
}
int RegularRow(int cell) {
    return cell % kLayerLength / kColumns;
}
// Even layers rest half a cell right and down; their last column and row have no mirror partner.
bool InMirrorDomain(int cell) {
    if (CellLayer(cell) % 2 == 1) return true;
    return RegularColumn(cell) < kColumns - 1 && RegularRow(cell) < kRows - 1;
}

bool IsFree(const CellSet& cells, int cell) {
    for (int above : CoverGraph::Get().Above(cell))
        if (cells.Test(above)) return false;
    return true;
}

int TopLayer(const CellSet& cells) {
    int top = 0;
    cells.ForEach([&](int cell) { top = std::max(top, CellLayer(cell)); });
    return top;
}

}  // namespace

int MirrorCell(int cell) {
    if (cell >= kSpecialOffset) {
        const int special = cell - kSpecialOffset;
        return kSpecialOffset + (kPiles - 1 - special / kPileHeight) * kPileHeight + special % kPileHeight;
    }
    if (!InMirrorDomain(cell)) return -1;
    const int layerStart = cell - cell % kLayerLength;
    const int width = CellLayer(cell) % 2 == 1 ? kColumns : kColumns - 1;
    return layerStart + RegularRow(cell) * kColumns + (width - 1 - RegularColumn(cell));
}

bool Floats(const CellSet& cells, int cell) {
    const int layer = CellLayer(cell);
    if (layer == 1) return false;
    for (int below : CoverGraph::Get().Below(cell))
        if (CellLayer(below) == layer - 1 && cells.Test(below)) return false;
    return true;
}

CellSet BuildShape(const ShapeSpec& plan, double scale) {
    CellSet cells;
    for (int layer = 1; layer <= plan.layers; ++layer) {
        // The figures span about 4.5 cells from the centre at scale 1.
        const double factor = scale - plan.step * (layer - 1) / 4.5;
        if (factor <= 0.05) break;
        const double shift = (layer - 1) % 2 == 1 ? 0.5 : 0.0;
        for (int position = 0; position < kLayerLength; ++position) {
            const int cell = rules::RegularCell(layer, position);
            if (!InMirrorDomain(cell)) continue;
            const double dx = (RegularColumn(cell) + shift - kCentreX) / factor;
            double dy = (RegularRow(cell) + shift - kCentreY) / factor;
            if (!FigureHolds(plan, dx, dy)) continue;
            if (plan.upright && !FigureHolds(plan, dx, -dy)) continue;
            if (!Floats(cells, cell)) cells.Set(cell);
        }
    }
    return cells;
}

void AddPiles(CellSet& cells, const int (&heights)[9]) {
    for (int pile = 0; pile < kPiles; ++pile)
        for (int level = 0; level < std::min(heights[pile], kPileHeight); ++level)
            cells.Set(rules::SpecialCell(pile * kPileHeight + level));
}

void TrimTo(CellSet& cells, int target, Random& rand) {
    int count = cells.Count();
    while (count > 0 && (count > target || count % 3 != 0)) {
        // Wear the figure down from its outer rim, lowest layer first, so it keeps its height and outline:
        // the free tiles of the lowest layer that has any, farthest from the centre, as mirror pairs and
        // lone middle tiles.
        std::vector<int> pairs, singles;
        int bestLayer = rules::kLayerCount + 1;
        double bestDistance = -1;
        cells.ForEach([&](int cell) {
            if (!IsFree(cells, cell)) return;
            const int mirror = MirrorCell(cell);
            if (mirror >= 0 && mirror < cell) return;
            const int layer = CellLayer(cell);
            const double dx = rules::CellX(cell), dy = rules::CellY(cell);
            const double distance = std::round(std::sqrt(dx * dx + dy * dy) / 18.0);
            if (layer > bestLayer || (layer == bestLayer && distance < bestDistance)) return;
            if (layer < bestLayer || distance > bestDistance) {
                bestLayer = layer;
                bestDistance = distance;
                pairs.clear();
                singles.clear();
            }
            (mirror == cell || mirror < 0 ? singles : pairs).push_back(cell);
        });
        const int excess = count - target;
        const bool takeSingle =
            !singles.empty() && (pairs.empty() || excess == 1 || (excess <= 0 && count % 3 == 1));
        if (takeSingle) {
            cells.Reset(singles[rand.Next(static_cast<int>(singles.size()))]);
            --count;
        } else if (!pairs.empty()) {
            const int cell = pairs[rand.Next(static_cast<int>(pairs.size()))];
            cells.Reset(cell);
            cells.Reset(MirrorCell(cell));
            count -= 2;
        } else {
            return;
        }
    }
}

namespace {

// The smallest scale whose figure reaches `target` tiles, trimmed to it.
CellSet FitShape(const ShapeSpec& plan, int target, Random& rand) {
    // Letters and frames past the full grid would thin their strokes to single tiles.
    const bool strokes = plan.figure == Figure::kLetter || plan.figure == Figure::kFrame;
    const int steps = strokes ? 35 : 50;  // scales 0.3 + 0.02 * step
    auto scaleOf = [](int step) { return 0.3 + 0.02 * step; };
    auto fits = [&](const CellSet& shape, bool needHeight) {
        return shape.Count() >= target && (!needHeight || TopLayer(shape) >= plan.layers);
    };
    // The tile count grows with the scale, so the smallest scale that fits is found by bisection: first
    // asking for the planned height too, then, when the figure cannot be that tall, for the count alone.
    for (bool needHeight : {true, false}) {
        if (!fits(BuildShape(plan, scaleOf(steps)), needHeight)) continue;
        int low = 0, high = steps;
        while (low < high) {
            const int mid = (low + high) / 2;
            if (fits(BuildShape(plan, scaleOf(mid)), needHeight))
                high = mid;
            else
                low = mid + 1;
        }
        CellSet shape = BuildShape(plan, scaleOf(low));
        TrimTo(shape, target, rand);
        return shape;
    }
    CellSet shape = BuildShape(plan, scaleOf(steps));
    TrimTo(shape, target, rand);
    return shape;
}

}  // namespace

int OpenCount(const CellSet& cells) {
    int open = 0;
    cells.ForEach([&](int cell) { open += IsFree(cells, cell) ? 1 : 0; });
    return open;
}

CellSet ShapeWithCount(const ShapeSpec& plan, int target, Random& rand) {
    // A figure much taller than the count allows ends up a steep tower with one or two tiles to start
    // from; lower it until enough tiles lie open.
    const int leastOpen = 4 + target / 20;
    ShapeSpec lowered = plan;
    CellSet shape = FitShape(lowered, target, rand);
    while (lowered.layers > 2 && OpenCount(shape) < leastOpen) {
        --lowered.layers;
        shape = FitShape(lowered, target, rand);
    }
    return shape;
}

}  // namespace qv::stagegen
