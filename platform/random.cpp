#include "platform/random.h"

#include <chrono>

namespace qv {
namespace {

std::optional<uint64_t> globalSeed;
uint64_t createdSinceSeed = 0;

// splitmix64: spreads any seed, even 0 or a clock reading, over the whole state.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t DefaultSeed() {
    uint64_t count = createdSinceSeed++;
    if (globalSeed) return *globalSeed ^ SplitMix(count);
    // The count keeps generators made within one clock tick apart.
    auto ticks = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return ticks ^ SplitMix(count);
}

}  // namespace

Random::Random() : Random(DefaultSeed()) {}

Random::Random(uint64_t seed) {
    state_ = SplitMix(seed);
    increment_ = SplitMix(seed) | 1;  // the stream increment must be odd
}

void Random::SetGlobalSeed(std::optional<uint64_t> seed) {
    globalSeed = seed;
    createdSinceSeed = 0;
}

uint32_t Random::NextBits() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ull + increment_;
    auto xorShifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
    auto rot = static_cast<uint32_t>(old >> 59);
    return (xorShifted >> rot) | (xorShifted << ((32 - rot) & 31));
}

// Lemire's multiply-and-reject: unbiased for every bound, and almost never draws twice.
uint32_t Random::Below(uint32_t bound) {
    uint64_t m = uint64_t{NextBits()} * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = uint64_t{NextBits()} * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

int Random::Next(int bound) {
    if (bound <= 0) return 0;
    return static_cast<int>(Below(static_cast<uint32_t>(bound)));
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    auto span = static_cast<uint32_t>(int64_t{maxExclusive} - minInclusive);
    return static_cast<int>(int64_t{minInclusive} + Below(span));
}

float Random::Value() {
    return static_cast<float>(NextBits() >> 8) * 0x1.0p-24f;  // 24 bits: every value exact, never 1
}

}  // namespace qv
