#pragma once
// The board of one stage as plain data, for the solver and the stage generator: which cells hold a tile,
// which cells lie over which, and the deal of picture types the game itself would make.

#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {
class Random;
}

namespace qv::model {

constexpr int kLayerCount = 14;
constexpr int kLayerLength = 90;
constexpr int kSpecialLength = 126;
constexpr int kSpecialOffset = kLayerCount * kLayerLength;   // first special cell
constexpr int kCellCount = kSpecialOffset + kSpecialLength;  // 1386: one per record character but the last
constexpr int kRecordLength = kCellCount + 1;
constexpr int kTypeCount = 34;

// Cells are numbered like the record: 90 * (layer - 1) + position, then 1260 + special index.
constexpr int RegularCell(int layer, int position) {
    return (layer - 1) * kLayerLength + position;
}
constexpr int SpecialCell(int special) {
    return kSpecialOffset + special;
}
int CellLayer(int cell);  // 1..14
int CellX(int cell);      // centre in board units, x to the right
int CellY(int cell);      // centre in board units, y upwards

// A set of cells as 64-bit words, cheap to copy and to hash.
class CellSet {
  public:
    static constexpr int kWords = (kCellCount + 63) / 64;

    bool Test(int cell) const { return (words_[cell >> 6] >> (cell & 63)) & 1u; }
    void Set(int cell) { words_[cell >> 6] |= uint64_t{1} << (cell & 63); }
    void Reset(int cell) { words_[cell >> 6] &= ~(uint64_t{1} << (cell & 63)); }
    int Count() const;
    const std::array<uint64_t, kWords>& Words() const { return words_; }
    bool operator==(const CellSet&) const = default;

    template <typename F>
    void ForEach(F&& f) const {
        for (int w = 0; w < kWords; ++w)
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                f(w * 64 + std::countr_zero(bits));
    }

  private:
    std::array<uint64_t, kWords> words_{};
};

// Who may lie over whom, from the cells' places: B covers A when B's layer is higher and their 72-unit
// check boxes overlap A's half-size query rectangle. Built once; the lists never change.
class CoverGraph {
  public:
    static const CoverGraph& Get();
    std::span<const int> Above(int cell) const;  // the cells that can cover `cell`
    std::span<const int> Below(int cell) const;  // the cells `cell` can cover

  private:
    CoverGraph();
    std::vector<int> above_, below_;
    std::array<int, kCellCount + 1> aboveStart_{}, belowStart_{};
};

// The geometric rule itself, for any two cells.
bool CanCover(int upper, int lower);

struct StageLayout {
    CellSet cells;
    int typeCount = 1;  // clamped to 1..34, as the game reads it
};

struct ParsedLayout {
    std::optional<StageLayout> layout;
    std::string error;  // set when layout is empty
};

// A game record: 1387 characters, "1" marks a tile, the last character is the type count ("A" = 1).
ParsedLayout ParseRecord(std::string_view record);

struct DealtBoard {
    CellSet cells;
    std::array<int8_t, kCellCount> types{};  // -1 where no tile stands
    int tileCount = 0;
};

// One pass of the game's shuffle: for n from the length down to 2, swap entry Next(n) with entry n - 1.
void Shuffle(std::vector<int>& list, Random& rand);
// The types to deal before their final shuffle, drawing from `rand` exactly as the game does.
std::vector<int> MakeDealingList(int tileCount, int typeCount, int stageNum, Random& rand);
// The whole deal: the list, shuffled twice, given out layer by layer, then to the special cells.
DealtBoard Deal(const StageLayout& layout, int stageNum, Random& rand);

}  // namespace qv::model
