#include "platform/physics2d.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/ui.h"

namespace qv {
namespace {

// Groups no other suite uses, so colliders of scenes that other tests leave behind never show up.
constexpr int kGroup = 9001;
constexpr int kOtherGroup = 9002;

class Physics2DTest : public ::testing::Test {
  protected:
    Physics2DTest() : board_("Board") { board_.Add<Camera>(); }

    BoxCollider& AddBox(Element& parent, Vec2 position, Vec2 size, int group = kGroup) {
        Element& e = parent.AddChild("Box" + std::to_string(parent.childCount()));
        e.rect.anchoredPosition = position;
        auto& c = e.Add<BoxCollider>();
        c.SetSize(size);
        c.SetLayer(group);
        return c;
    }

    std::set<const BoxCollider*> Found(Vec2 center, Vec2 half, int group = kGroup) {
        auto hits = Physics2D::Get().OverlapBox(center, half, group);
        return {hits.begin(), hits.end()};
    }

    Element board_;
};

TEST_F(Physics2DTest, OverlapIsStrictAndTouchingIsNot) {
    // A tile of side 1 at the origin, queried as the cover rule does: a box of half the tile's size,
    // which reaches the tile while the centres are less than 0.75 apart.
    const BoxCollider& tile = AddBox(board_, {0, 0}, {1, 1});
    struct Case {
        Vec2 center;
        bool found;
    } cases[] = {
        {{0, 0}, true},          {{0.74f, 0}, true},   {{0.75f, 0}, false},     {{-0.75f, 0}, false},
        {{0, 0.749f}, true},     {{0, -0.75f}, false}, {{0.75f, 0.75f}, false}, {{0.74f, -0.74f}, true},
        {{0.74f, 0.76f}, false}, {{3, 3}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Found(c.center, {0.25f, 0.25f}).count(&tile), c.found ? 1u : 0u)
            << "query at " << c.center.x << ", " << c.center.y;
    }
}

TEST_F(Physics2DTest, TilesThatTouchThroughScaledParentsStayTouching) {
    // A row of tiles of side 0.1 under a scaled layer: their places pick up rounding (0.1 is not exact in
    // binary), yet neighbours that only share an edge must not overlap.
    Element& layer = board_.AddChild("Layer");
    layer.rect.anchoredPosition = {-0.3f, 0.7f};
    layer.localScale = {0.7f, 0.7f};
    std::vector<BoxCollider*> row;
    for (int i = 0; i < 10; ++i)
        row.push_back(&AddBox(layer, {0.1f * static_cast<float>(i), 0}, {0.1f, 0.1f}));
    for (int i = 0; i < 10; ++i) {
        const Rect2 r = row[i]->WorldRect();
        const auto hits = Found(r.center, r.halfExtents);
        EXPECT_EQ(hits, std::set<const BoxCollider*>{row[i]}) << "tile " << i;
    }
}

TEST_F(Physics2DTest, OnlyEnabledCollidersOfTheAskedGroup) {
    BoxCollider& a = AddBox(board_, {0, 0}, {1, 1});
    BoxCollider& b = AddBox(board_, {0.2f, 0}, {1, 1}, kOtherGroup);
    EXPECT_EQ(Found({0, 0}, {0.5f, 0.5f}), std::set<const BoxCollider*>{&a});
    EXPECT_EQ(Found({0, 0}, {0.5f, 0.5f}, kOtherGroup), std::set<const BoxCollider*>{&b});

    a.SetEnabled(false);
    EXPECT_TRUE(Found({0, 0}, {0.5f, 0.5f}).empty());
    a.SetEnabled(true);
    EXPECT_EQ(Found({0, 0}, {0.5f, 0.5f}).size(), 1u);

    // A collider moved to the other group leaves this one.
    a.SetLayer(kOtherGroup);
    EXPECT_TRUE(Found({0, 0}, {0.5f, 0.5f}).empty());
    EXPECT_EQ(Found({0, 0}, {0.5f, 0.5f}, kOtherGroup).size(), 2u);
}

TEST_F(Physics2DTest, ChangedOffsetAndSizeCountAtOnce) {
    BoxCollider& c = AddBox(board_, {0, 0}, {1, 1});
    c.SetOffset({5, 0});
    EXPECT_TRUE(Found({0, 0}, {0.1f, 0.1f}).empty());
    EXPECT_EQ(Found({5, 0}, {0.1f, 0.1f}).size(), 1u);
    c.SetSize({20, 1});
    EXPECT_EQ(Found({-4, 0}, {0.1f, 0.1f}).size(), 1u);
}

TEST_F(Physics2DTest, MovedCollidersAreFoundAtTheirNewPlace) {
    BoxCollider& c = AddBox(board_, {0, 0}, {1, 1});
    ASSERT_EQ(Found({0, 0}, {0.1f, 0.1f}).size(), 1u);
    c.element()->rect.anchoredPosition = {4, -2};
    Physics2D::Get().MarkMoved(&c);
    EXPECT_TRUE(Found({0, 0}, {0.1f, 0.1f}).empty());
    EXPECT_EQ(Found({4, -2}, {0.1f, 0.1f}).size(), 1u);

    // The board's slide-in: a whole layer moves at once.
    Element& layer = board_.AddChild("Layer");
    std::vector<BoxCollider*> tiles;
    for (int i = 0; i < 30; ++i)
        tiles.push_back(&AddBox(layer, {static_cast<float>(i), 10}, {1, 1}));
    ASSERT_EQ(Found({7, 10}, {0.1f, 0.1f}).size(), 1u);
    layer.rect.anchoredPosition = {0, -20};
    Physics2D::Get().MarkAllMoved();
    EXPECT_TRUE(Found({7, 10}, {0.1f, 0.1f}).empty());
    EXPECT_EQ(Found({7, -10}, {0.1f, 0.1f}), std::set<const BoxCollider*>{tiles[7]});
}

TEST_F(Physics2DTest, DestroyedCollidersAreGone) {
    AddBox(board_, {0, 0}, {1, 1});
    const size_t before = Physics2D::Get().colliderCount();
    ASSERT_EQ(Found({0, 0}, {0.1f, 0.1f}).size(), 1u);
    board_.child(0)->Detach();
    EXPECT_EQ(Physics2D::Get().colliderCount(), before - 1);
    EXPECT_TRUE(Found({0, 0}, {0.1f, 0.1f}).empty());
}

TEST_F(Physics2DTest, WorldRectMatchesTheLaidOutPlaceInCameraSpace) {
    // A tile two levels down, with a stretched parent, pivots off centre and scales: the rectangle taken
    // without layout must be where layout draws it, in the camera root's units.
    board_.rect.anchoredPosition = {1.5f, -2};  // where the camera looks; world units do not move with it
    Element& layer = board_.AddChild("Layer");
    layer.rect.anchoredPosition = {-2, 3};
    layer.rect.sizeDelta = {6, 8};
    layer.rect.pivot = {0, 1};
    layer.localScale = {0.5f, 2};
    Element& row = layer.AddChild("Row");
    row.rect.anchorMin = {0, 0};
    row.rect.anchorMax = {1, 0.25f};
    row.rect.sizeDelta = {-1, 0};
    row.rect.anchoredPosition = {0.5f, 1};
    Element& tile = row.AddChild("Tile");
    tile.rect.anchorMin = tile.rect.anchorMax = {1, 0.5f};
    tile.rect.pivot = {0.25f, 0.5f};
    tile.rect.anchoredPosition = {-1, 0.25f};
    tile.localScale = {1.5f, 1.5f};
    auto& box = tile.Add<BoxCollider>();
    box.SetOffset({0.2f, -0.1f});
    box.SetSize({0.8f, 0.6f});

    LayoutRoot(board_, {720, 1280});
    const Affine& world = board_.toScreen();
    const Vec2 center = world.Inverse(tile.toScreen().Apply(box.offset()));
    const Vec2 corner = world.Inverse(tile.toScreen().Apply(box.offset() + box.size() * 0.5f));
    const Rect2 r = box.WorldRect();
    EXPECT_NEAR(r.center.x, center.x, 1e-4f);
    EXPECT_NEAR(r.center.y, center.y, 1e-4f);
    EXPECT_NEAR(r.halfExtents.x, std::fabs(corner.x - center.x), 1e-4f);
    EXPECT_NEAR(r.halfExtents.y, std::fabs(corner.y - center.y), 1e-4f);
}

TEST_F(Physics2DTest, BadNumbersFindNothingAndHarmNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    BoxCollider& good = AddBox(board_, {0, 0}, {1, 1});
    AddBox(board_, {nan, 0}, {1, 1});
    AddBox(board_, {0, 0}, {inf, 1});
    AddBox(board_, {3e38f, -3e38f}, {1e38f, 1e38f});
    EXPECT_TRUE(Found({nan, 0}, {1, 1}).empty());
    EXPECT_TRUE(Found({0, 0}, {inf, 1}).empty());
    EXPECT_EQ(Found({0, 0}, {0.1f, 0.1f}), std::set<const BoxCollider*>{&good});
    // Negative half-extents mean the same box.
    EXPECT_EQ(Found({0, 0}, {-0.1f, -0.1f}), std::set<const BoxCollider*>{&good});
}

// The grid against a plain scan, through adds, moves, toggles, group changes and removals, with sizes
// from specks to boxes that cover the whole field.
TEST_F(Physics2DTest, AgreesWithAPlainScan) {
    Random rng(20240611);
    auto between = [&](float lo, float hi) { return lo + (hi - lo) * rng.Value(); };
    auto randomSize = [&]() -> Vec2 {
        switch (rng.Next(10)) {
            case 0:
                return {between(0, 0.05f), between(0, 0.05f)};
            case 1:
                return {between(5, 40), between(5, 40)};
            default:
                return {between(0.2f, 2), between(0.2f, 2)};
        }
    };
    std::vector<Element*> groups;
    for (int g = 0; g < 3; ++g) {
        Element& e = board_.AddChild("Group" + std::to_string(g));
        e.rect.anchoredPosition = {between(-2, 2), between(-2, 2)};
        e.localScale = {between(0.5f, 2), between(0.5f, 2)};
        groups.push_back(&e);
    }
    std::vector<BoxCollider*> boxes;
    auto addRandom = [&] {
        Element& parent = *groups[rng.Next(3)];
        boxes.push_back(&AddBox(parent, {between(-10, 10), between(-10, 10)}, randomSize(),
                                rng.Next(4) == 0 ? kOtherGroup : kGroup));
    };
    for (int i = 0; i < 300; ++i)
        addRandom();

    std::vector<BoxCollider*> found;
    auto check = [&](int round) {
        for (int q = 0; q < 200; ++q) {
            const Vec2 center{between(-15, 15), between(-15, 15)};
            const Vec2 half = rng.Next(20) == 0 ? Vec2{between(10, 50), between(10, 50)}
                                                : Vec2{between(0, 1.5f), between(0, 1.5f)};
            const int group = rng.Next(4) == 0 ? kOtherGroup : kGroup;
            Physics2D::Get().OverlapBox(center, half, group, found);
            std::set<BoxCollider*> expected;
            for (BoxCollider* b : boxes)
                if (b->enabled() && b->layer() == group && b->WorldRect().Overlaps({center, half}))
                    expected.insert(b);
            ASSERT_EQ(std::set<BoxCollider*>(found.begin(), found.end()), expected)
                << "round " << round << ", query " << q;
            ASSERT_EQ(found.size(), expected.size()) << "a collider was reported twice";
        }
    };
    check(0);
    for (int round = 1; round <= 20; ++round) {
        // A few changes at a time, as a round of play makes them, so the grid is patched rather than rebuilt.
        for (int change = 0; change < 10; ++change) {
            BoxCollider* b = boxes[rng.Next(static_cast<int>(boxes.size()))];
            switch (rng.Next(6)) {
                case 0:
                    b->SetEnabled(!b->enabled());
                    break;
                case 1:
                    b->SetSize(randomSize());
                    break;
                case 2:
                    b->SetOffset({between(-1, 1), between(-1, 1)});
                    break;
                case 3:
                    b->SetLayer(b->layer() == kGroup ? kOtherGroup : kGroup);
                    break;
                case 4:
                    b->element()->rect.anchoredPosition = {between(-10, 10), between(-10, 10)};
                    Physics2D::Get().MarkMoved(b);
                    break;
                default:
                    boxes.erase(std::find(boxes.begin(), boxes.end(), b));
                    b->element()->Detach();
                    addRandom();
                    break;
            }
        }
        if (round % 7 == 0) {
            groups[rng.Next(3)]->rect.anchoredPosition = {between(-3, 3), between(-3, 3)};
            Physics2D::Get().MarkAllMoved();
        }
        check(round);
    }
}

}  // namespace
}  // namespace qv
