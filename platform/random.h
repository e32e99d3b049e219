#pragma once
// The pseudo-random generator each manager owns: uniform integers below a bound.

#include <cstdint>
#include <optional>

namespace qv {

// PCG32 (XSH RR): small, fast and good enough for dealing tiles and picking rewards; not for secrets.
// Generators are made and used on the main thread, like everything else in the game.
class Random {
  public:
    // Seeded from the clock, unless a global seed is set: then seeded from it and the number of generators
    // made since it was set, so a run with the same seed repeats exactly.
    Random();
    explicit Random(uint64_t seed);

    int Next(int bound);                            // uniform in [0, bound); bound <= 0 gives 0
    int Range(int minInclusive, int maxExclusive);  // uniform in [min, max); an empty range gives min
    float Value();                                  // uniform in [0, 1)

    // `--seed N`: every generator made afterwards is seeded deterministically. Setting it (again) restarts
    // the creation count; nullopt goes back to clock seeds.
    static void SetGlobalSeed(std::optional<uint64_t> seed);

  private:
    uint32_t NextBits();
    uint32_t Below(uint32_t bound);

    uint64_t state_ = 0;
    uint64_t increment_ = 0;
};

}  // namespace qv
