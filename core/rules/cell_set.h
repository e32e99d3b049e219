#pragma once
// A set of board cells as 64-bit words, cheap to copy and to hash.

#include <array>
#include <bit>
#include <cstdint>

#include "core/rules/board_rules.h"

namespace qv::rules {

class CellSet {
  public:
    static constexpr int kWords = (kCellCount + 63) / 64;

    bool Test(int cell) const { return (words_[cell >> 6] >> (cell & 63)) & 1u; }
    void Set(int cell) { words_[cell >> 6] |= uint64_t{1} << (cell & 63); }
    void Reset(int cell) { words_[cell >> 6] &= ~(uint64_t{1} << (cell & 63)); }
    int Count() const {
        int n = 0;
        for (uint64_t w : words_)
            n += std::popcount(w);
        return n;
    }
    const std::array<uint64_t, kWords>& Words() const { return words_; }
    bool operator==(const CellSet&) const = default;

    // Cells in increasing order, which is the dealing order: layers bottom to top, then the special layer.
    template <typename F>
    void ForEach(F&& f) const {
        for (int w = 0; w < kWords; ++w)
            for (uint64_t bits = words_[w]; bits != 0; bits &= bits - 1)
                f(w * 64 + std::countr_zero(bits));
    }

  private:
    std::array<uint64_t, kWords> words_{};
};

}  // namespace qv::rules
