// Which cells can lie over which, from the places the main scene gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "core/rules/cover_graph.h"

namespace qv::rules {
namespace {

std::set<int> BelowOnLayer(int cell, int layer) {
    std::set<int> positions;
    for (int below : CoverGraph::Get().Below(cell))
        if (below < kSpecialOffset && CellLayer(below) == layer) positions.insert(below % kLayerLength);
    return positions;
}

struct CoverCase {
    int layer, position, belowLayer;
    std::set<int> covered;  // positions of belowLayer
};

const CoverCase kCoverCases[] = {
    {2, 10, 1, {10, 11, 19, 20}},
    {2, 0, 1, {0, 1, 9, 10}},
    {2, 8, 1, {8, 17}},    // last column: p + 1 is the next row's first cell, far away
    {2, 81, 1, {81, 82}},  // bottom row
    {2, 89, 1, {89}},
    {3, 40, 1, {40}},
    {3, 40, 2, {30, 31, 39, 40}},
    {13, 40, 12, {30, 31, 39, 40}},
    {14, 40, 13, {40, 41, 49, 50}},
    {4, 40, 2, {40}},
};

TEST(CoverGraph, RegularTilesCoverTheCellsTheirBoxesOverlap) {
    for (const CoverCase& c : kCoverCases) {
        const int cell = RegularCell(c.layer, c.position);
        EXPECT_EQ(BelowOnLayer(cell, c.belowLayer), c.covered)
            << "layer " << c.layer << " pos " << c.position;
        for (int p : c.covered) {
            const auto above = CoverGraph::Get().Above(RegularCell(c.belowLayer, p));
            EXPECT_NE(std::find(above.begin(), above.end(), cell), above.end()) << p;
        }
    }
}

TEST(CoverGraph, LayerOneCoversNothingAndLayerFourteenIsNeverCovered) {
    for (int p = 0; p < kLayerLength; ++p) {
        EXPECT_TRUE(CoverGraph::Get().Below(RegularCell(1, p)).empty());
        EXPECT_TRUE(CoverGraph::Get().Above(RegularCell(14, p)).empty());
    }
}

TEST(CoverGraph, SpecialPilesStackOnlyOnThemselves) {
    // Pile 2, layer 5: covered by the nine tiles above it in its pile, covering the four below.
    const int cell = SpecialCell(2 * 14 + 4);
    std::vector<int> above(CoverGraph::Get().Above(cell).begin(), CoverGraph::Get().Above(cell).end());
    std::vector<int> below(CoverGraph::Get().Below(cell).begin(), CoverGraph::Get().Below(cell).end());
    std::vector<int> expectedAbove, expectedBelow;
    for (int s = 2 * 14 + 5; s < 3 * 14; ++s)
        expectedAbove.push_back(SpecialCell(s));
    for (int s = 2 * 14; s < 2 * 14 + 4; ++s)
        expectedBelow.push_back(SpecialCell(s));
    EXPECT_EQ(above, expectedAbove);
    EXPECT_EQ(below, expectedBelow);
    // The piles stand below the grid, clear of its lowest row on every layer.
    for (int s = 0; s < kSpecialLength; ++s)
        for (int other : CoverGraph::Get().Above(SpecialCell(s)))
            EXPECT_GE(other, kSpecialOffset);
}

}  // namespace
}  // namespace qv::rules
