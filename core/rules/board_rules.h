#pragma once
// The board's fixed sizes and how its cells are numbered. Cells follow the stage record: 90 * (layer - 1) +
// position for the regular layers, then 1260 + special index.

namespace qv::rules {

constexpr int kLayerCount = 14;  // regular layers, layer 1 at the bottom
constexpr int kGridColumns = 9;  // position p of a layer stands at column p % 9 and row p / 9, row 0 on top
constexpr int kGridRows = 10;
constexpr int kLayerLength = kGridColumns * kGridRows;
constexpr int kPileCount = 9;             // the special layer: piles below the grid, left to right,
constexpr int kPileHeight = kLayerCount;  // one tile on each layer
constexpr int kSpecialLength = kPileCount * kPileHeight;
constexpr int kSpecialOffset = kLayerCount * kLayerLength;   // the first special cell
constexpr int kCellCount = kSpecialOffset + kSpecialLength;  // 1386
constexpr int kQueueLength = 7;
constexpr int kMatchCount = 3;  // tiles of one type that match
constexpr int kTypeCount = 34;  // picture types, numbered 0..33

constexpr int RegularCell(int layer, int position) {
    return (layer - 1) * kLayerLength + position;
}
constexpr int SpecialCell(int special) {
    return kSpecialOffset + special;
}
// 1..14; within a pile the special tiles climb one layer each.
constexpr int CellLayer(int cell) {
    if (cell < kSpecialOffset) return cell / kLayerLength + 1;
    return (cell - kSpecialOffset) % kPileHeight + 1;
}
// A special tile's number: within each pile the numbers fall from 103 to 90 as the layers climb.
constexpr int SpecialTileNumber(int special) {
    return 103 - special % kPileHeight;
}

}  // namespace qv::rules
