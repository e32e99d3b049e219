/*
 * Turns a stage record into a dealt board. The cell number is the shared key: layer and position
 * follow from it alone, CanCover compares two such places, and CoverGraph keeps the result for
 * every pair. ParseRecord yields the layout that Deal fills with types. The order of draws from
 * the Random matters, since an added or dropped draw shifts those that follow.
 */
#include "tools/model/board_model.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "platform/random.h"

namespace qv::model {
namespace {

constexpr int kCellSpacing = 72;
constexpr int kGridLeft = -306;
constexpr int kGridTop = 342;
constexpr int kLayerShift = 36;  // layers 2, 4, ... rest half a cell right and down
constexpr int kPileLeft = -312;
constexpr int kPileSpacing = 78;
constexpr int kPileBottom = -470;
constexpr int kPileStep = 4;
constexpr int kPileHeight = 14;
// Overlap of a 72-unit check box with the half-size query rectangle: |d| < 0.75 * 72.
constexpr int kCoverReach = kCellSpacing * 3 / 4;

}  // namespace

int CellLayer(int cell) {
    if (cell < kSpecialOffset) return cell / kLayerLength + 1;
    // Cell 1275 is special index 15, so 15 % 14 + 1 puts it on layer 2 of the second pile.
    return (cell - kSpecialOffset) % kPileHeight + 1;
}

int CellX(int cell) {
    if (cell < kSpecialOffset) {
        const int layerIndex = cell / kLayerLength;
        return kGridLeft + kCellSpacing * (cell % kLayerLength % 9) + (layerIndex % 2 == 1 ? kLayerShift : 0);
    }
    return kPileLeft + kPileSpacing * ((cell - kSpecialOffset) / kPileHeight);
}

int CellY(int cell) {
    if (cell < kSpecialOffset) {
        const int layerIndex = cell / kLayerLength;
        return kGridTop - kCellSpacing * (cell % kLayerLength / 9) - (layerIndex % 2 == 1 ? kLayerShift : 0);
    }
    return kPileBottom + kPileStep * ((cell - kSpecialOffset) % kPileHeight);
}

int CellSet::Count() const {
    int n = 0;
    for (uint64_t w : words_)
        n += std::popcount(w);
    return n;
}

bool CanCover(int upper, int lower) {
    // A cell one layer up sits 36 off on both axes and covers, while a neighbour two layers up is
    // 72 off and does not: the reach is 54, itself excluded.
    return CellLayer(upper) > CellLayer(lower) && std::abs(CellX(upper) - CellX(lower)) < kCoverReach &&
           std::abs(CellY(upper) - CellY(lower)) < kCoverReach;
}

const CoverGraph& CoverGraph::Get() {
    static const CoverGraph graph;
    return graph;
}

CoverGraph::CoverGraph() {
    for (int a = 0; a < kCellCount; ++a) {
        // The lists of all cells lie end to end, so a cell's list stops where the next one starts,
        // and an empty list has two equal starts. The extra entry after the loop closes the last
        // cell's list.
        aboveStart_[a] = static_cast<int>(above_.size());
        belowStart_[a] = static_cast<int>(below_.size());
        for (int b = 0; b < kCellCount; ++b) {
            if (CanCover(b, a)) above_.push_back(b);
            if (CanCover(a, b)) below_.push_back(b);
        }
    }
    aboveStart_[kCellCount] = static_cast<int>(above_.size());
    belowStart_[kCellCount] = static_cast<int>(below_.size());
}

std::span<const int> CoverGraph::Above(int cell) const {
    return std::span<const int>(above_).subspan(aboveStart_[cell], aboveStart_[cell + 1] - aboveStart_[cell]);
}

std::span<const int> CoverGraph::Below(int cell) const {
    return std::span<const int>(below_).subspan(belowStart_[cell], belowStart_[cell + 1] - belowStart_[cell]);
}

ParsedLayout ParseRecord(std::string_view record) {
    if (record.size() != kRecordLength)
        return {std::nullopt, "stage record has " + std::to_string(record.size()) + " characters, expected " +
                                  std::to_string(kRecordLength)};
    StageLayout layout;
    for (int i = 0; i < kCellCount; ++i)
        if (record[i] == '1') layout.cells.Set(i);
    // "A" is 65 and gives 1, "C" gives 3. The unsigned cast makes bytes above 127 clamp to 34
    // instead of 1.
    layout.typeCount = std::clamp(static_cast<unsigned char>(record.back()) - 64, 1, kTypeCount);
    return {layout, {}};
}

void Shuffle(std::vector<int>& list, Random& rand) {
    for (size_t n = list.size(); n >= 2; --n) {
        const size_t k = static_cast<size_t>(rand.Next(static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
}

std::vector<int> MakeDealingList(int tileCount, int typeCount, int stageNum, Random& rand) {
    std::vector<int> pool(kTypeCount);
    std::iota(pool.begin(), pool.end(), 0);
    Shuffle(pool, rand);
    Shuffle(pool, rand);

    const int v = rand.Next(5);
    int w = rand.Next(5);
    // The two opening types must differ, so a clash steps on: 2 and 2 become 2 and 3, 4 and 4
    // become 4 and 0.
    if (w == v) w = v == 4 ? 0 : v + 1;
    std::erase(pool, v);
    std::erase(pool, w);

    // Stage 0 has a fixed list of 24, but returns only after the draws above, so they are spent
    // for this stage too.
    if (stageNum == 0) {
        std::vector<int> list(9, 0);
        list.insert(list.end(), 9, 2);
        list.insert(list.end(), 6, 25);
        return list;
    }
    std::vector<int> list{v, v, v, w, w, w};
    // Type counts of 33 and 34 would run past the pool; the game keeps the cycle inside it.
    const int cycle = std::min(typeCount, static_cast<int>(pool.size()));
    int k = 0;
    // Starts at 2 because v and w already fill two threes. With 24 tiles and a typeCount of 3, six
    // threes follow, from pool entries 0, 1, 2, 0, 1, 2.
    for (int triple = 2; triple < tileCount / 3; ++triple) {
        list.insert(list.end(), 3, pool[k]);
        k = k + 1 >= cycle ? 0 : k + 1;
    }
    return list;
}

DealtBoard Deal(const StageLayout& layout, int stageNum, Random& rand) {
    DealtBoard board;
    board.cells = layout.cells;
    board.tileCount = layout.cells.Count();
    std::vector<int> list = MakeDealingList(board.tileCount, layout.typeCount, stageNum, rand);
    Shuffle(list, rand);
    Shuffle(list, rand);

    // Cell order is the game's dealing order: layers bottom to top, then the special cells.
    board.types.fill(-1);
    // The list holds whole threes and at least six entries: 25 tiles get a list of 24, and the
    // last cell then takes type 0.
    size_t next = 0;
    layout.cells.ForEach(
        [&](int cell) { board.types[cell] = static_cast<int8_t>(next < list.size() ? list[next++] : 0); });
    return board;
}

}  // namespace qv::model
