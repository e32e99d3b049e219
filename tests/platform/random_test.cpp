#include "platform/random.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace qv {
namespace {

std::vector<int> Draws(Random& r, int count, int bound = 1'000'000) {
    std::vector<int> out;
    for (int i = 0; i < count; ++i)
        out.push_back(r.Next(bound));
    return out;
}

class RandomTest : public ::testing::Test {
  protected:
    void TearDown() override { Random::SetGlobalSeed(std::nullopt); }
};

TEST_F(RandomTest, SameSeedRepeatsAndOtherSeedsDiffer) {
    Random a(7), b(7), c(8);
    std::vector<int> first = Draws(a, 100);
    EXPECT_EQ(first, Draws(b, 100));
    EXPECT_NE(first, Draws(c, 100));
}

TEST_F(RandomTest, NextStaysBelowItsBoundAndReachesTheTop) {
    Random r(1);
    for (int bound : {1, 2, 7, 1000, INT_MAX}) {
        int highest = 0;
        for (int i = 0; i < 20'000; ++i) {
            int v = r.Next(bound);
            ASSERT_GE(v, 0) << bound;
            ASSERT_LT(v, bound) << bound;
            highest = std::max(highest, v);
        }
        // The upper part of the range is drawn too, not only small values.
        EXPECT_GE(highest, bound - 1 - bound / 100) << bound;
    }
}

TEST_F(RandomTest, DegenerateBoundsAndRanges) {
    Random r(2);
    EXPECT_EQ(r.Next(0), 0);
    EXPECT_EQ(r.Next(-5), 0);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, -3), 5);
    for (int i = 0; i < 1000; ++i) {
        int v = r.Range(-3, 3);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 3);
        // The widest range must not overflow.
        ASSERT_LT(r.Range(INT_MIN, INT_MAX), INT_MAX);
        float f = r.Value();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST_F(RandomTest, GlobalSeedRepeatsARunOfGenerators) {
    auto run = [] {
        std::vector<std::vector<int>> sequences;
        for (int g = 0; g < 3; ++g) {
            Random r;
            sequences.push_back(Draws(r, 20));
        }
        return sequences;
    };
    Random::SetGlobalSeed(42);
    auto first = run();
    Random::SetGlobalSeed(42);
    EXPECT_EQ(run(), first);
    // Generators of one run differ from one another, and another seed gives another run.
    EXPECT_NE(first[0], first[1]);
    EXPECT_NE(first[1], first[2]);
    Random::SetGlobalSeed(43);
    EXPECT_NE(run(), first);
}

TEST_F(RandomTest, DrawsAreUniform) {
    Random r(12345);
    constexpr int kBuckets = 10, kDraws = 100'000;
    std::vector<int> counts(kBuckets);
    for (int i = 0; i < kDraws; ++i)
        ++counts[r.Next(kBuckets)];
    double chiSquare = 0;
    for (int c : counts) {
        double expected = static_cast<double>(kDraws) / kBuckets;
        chiSquare += (c - expected) * (c - expected) / expected;
    }
    EXPECT_LT(chiSquare, 27.88);  // 9 degrees of freedom, p = 0.001

    // A bound near 2^32 / 2.67 is where a plain modulo is most lopsided: it would put 56% of the draws in
    // the lower half.
    constexpr int kWide = 0x60000000;
    int lowerHalf = 0;
    for (int i = 0; i < kDraws; ++i)
        lowerHalf += r.Next(kWide) < kWide / 2;
    EXPECT_NEAR(static_cast<double>(lowerHalf) / kDraws, 0.5, 0.01);
}

}  // namespace
}  // namespace qv
