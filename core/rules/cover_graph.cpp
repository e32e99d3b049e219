/*
 * Turns cell numbers into board positions and works out from them which cells can lie over which.
 * CanCover compares the layers and the centres from CellX and CellY, and the CoverGraph
 * constructor asks it about every ordered pair. The answers go into two flat lists with arrays of
 * start offsets, from which Above and Below cut one cell's slice.
 */
#include "core/rules/cover_graph.h"

#include <cstdlib>

namespace qv::rules {
namespace {

constexpr int kCellSpacing = 72;
constexpr int kGridLeft = -306;
constexpr int kGridTop = 342;
constexpr int kLayerShift = 36;  // layers 2, 4, ... rest half a cell right and down
constexpr int kPileLeft = -312;
constexpr int kPileSpacing = 78;
constexpr int kPileBottom = -470;
constexpr int kPileStep = 4;  // each tile of a pile stands this much higher than the one below it
// Overlap of a 72-unit check box with the half-size query rectangle: |d| < 0.75 * 72.
constexpr int kCoverReach = kCellSpacing * 3 / 4;

int LayerShift(int cell) {
    return (CellLayer(cell) - 1) % 2 == 1 ? kLayerShift : 0;
}

}  // namespace

int CellX(int cell) {
    if (cell < kSpecialOffset)
        return kGridLeft + kCellSpacing * (cell % kLayerLength % kGridColumns) + LayerShift(cell);
    return kPileLeft + kPileSpacing * ((cell - kSpecialOffset) / kPileHeight);
}

int CellY(int cell) {
    if (cell < kSpecialOffset)
        return kGridTop - kCellSpacing * (cell % kLayerLength / kGridColumns) - LayerShift(cell);
    return kPileBottom + kPileStep * (CellLayer(cell) - 1);
}

bool CanCover(int upper, int lower) {
    // The strict layer test keeps a cell from covering itself. The reach is 54, so centres 36
    // apart on both axes overlap and grid neighbours 72 apart do not; within a pile, 13 layers
    // make 52 and still cover, 14 make 56 and do not.
    return CellLayer(upper) > CellLayer(lower) && std::abs(CellX(upper) - CellX(lower)) < kCoverReach &&
           std::abs(CellY(upper) - CellY(lower)) < kCoverReach;
}

const CoverGraph& CoverGraph::Get() {
    static const CoverGraph graph;
    return graph;
}

CoverGraph::CoverGraph() {
    for (int a = 0; a < kCellCount; ++a) {
        aboveStart_[a] = static_cast<int>(above_.size());
        belowStart_[a] = static_cast<int>(below_.size());
        for (int b = 0; b < kCellCount; ++b) {
            if (CanCover(b, a)) above_.push_back(b);
            if (CanCover(a, b)) below_.push_back(b);
        }
    }
    // The extra entry closes the last cell's slice, since a slice ends where the next one starts.
    aboveStart_[kCellCount] = static_cast<int>(above_.size());
    belowStart_[kCellCount] = static_cast<int>(below_.size());
}

std::span<const int> CoverGraph::Above(int cell) const {
    return std::span<const int>(above_).subspan(aboveStart_[cell], aboveStart_[cell + 1] - aboveStart_[cell]);
}

std::span<const int> CoverGraph::Below(int cell) const {
    return std::span<const int>(below_).subspan(belowStart_[cell], belowStart_[cell + 1] - belowStart_[cell]);
}

}  // namespace qv::rules
