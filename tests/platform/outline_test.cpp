#include "platform/sdl/outline.h"

#include <gtest/gtest.h>

namespace qv::sdl {
namespace {

constexpr int kN = 9;

// A kN x kN alpha plane: opaque inside a one-pixel edge of `edge`, its corners `corner`, with `middle` in the
// middle.
std::vector<Uint8> Plane(Uint8 edge, Uint8 corner, Uint8 middle = 255) {
    std::vector<Uint8> a(kN * kN, 255);
    for (int i = 0; i < kN; ++i)
        a[i] = a[(kN - 1) * kN + i] = a[i * kN] = a[i * kN + kN - 1] = edge;
    a[0] = a[kN - 1] = a[(kN - 1) * kN] = a[kN * kN - 1] = corner;
    a[kN / 2 * kN + kN / 2] = middle;
    return a;
}

TEST(OutlineTest, OnlyAPictureSolidInsideItsOutlineHasOneAndLikeOutlinesMatch) {
    const SDL_Rect whole{0, 0, kN, kN};
    const size_t rounded = OutlineOf(Plane(128, 0), kN, whole);
    EXPECT_NE(rounded, 0u);
    EXPECT_EQ(OutlineOf(Plane(128, 0), kN, whole), rounded);
    EXPECT_NE(OutlineOf(Plane(255, 255), kN, whole), 0u);       // a square
    EXPECT_NE(OutlineOf(Plane(255, 255), kN, whole), rounded);  // is another outline
    // and the one an opaque picture of that size is given unread.
    EXPECT_EQ(OutlineOf(Plane(255, 255), kN, whole), SolidOutline(kN, kN));
    EXPECT_NE(SolidOutline(kN, kN), SolidOutline(kN, kN + 1));
    EXPECT_NE(OutlineOf(Plane(128, 0, 0), kN, whole), 0u);    // a hole: an outline inside too
    EXPECT_EQ(OutlineOf(Plane(128, 0, 200), kN, whole), 0u);  // see-through inside
    EXPECT_EQ(OutlineOf(std::vector<Uint8>(kN * kN, 0), kN, whole), 0u);
    // A part of a wider plane is read as a picture of its own.
    std::vector<Uint8> wide(2 * kN * kN, 0);
    const std::vector<Uint8> tile = Plane(128, 0);
    for (int y = 0; y < kN; ++y)
        for (int x = 0; x < kN; ++x)
            wide[y * 2 * kN + kN + x] = tile[y * kN + x];
    EXPECT_EQ(OutlineOf(wide, 2 * kN, {kN, 0, kN, kN}), rounded);
}

}  // namespace
}  // namespace qv::sdl
