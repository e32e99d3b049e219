// Layout below a reserved strip: a banner root reserves the top of the screen while it is shown, and the
// elements marked SafeArea are placed in what is left of their parent.

#include <gtest/gtest.h>

#include <vector>

#include "platform/element.h"
#include "platform/ui.h"

namespace qv {
namespace {

// The game's canvas lays out 720 x 1280 units on a 1440 x 2560 screen (2 pixels a unit); the banner's own
// canvas is 1440 units wide there (1 pixel a unit) and its strip 200 units high: the strip reserves 200
// pixels, which are 100 of the game's units.
constexpr Vec2 kScreen{1440, 2560};
constexpr float kStrip = 200;

class SafeAreaTest : public ::testing::Test {
  protected:
    SafeAreaTest() {
        game.Add<CanvasScaler>().referenceResolution = {720, 1280};
        banner.Add<CanvasScaler>().referenceResolution = {1440, 2560};
        strip.rect.anchorMin = {0, 1};
        strip.rect.anchorMax = {1, 1};
        strip.rect.pivot = {0.5f, 1};
        strip.rect.sizeDelta = {0, kStrip};
        strip.Add<ReservedStrip>();
    }
    // An element of the game's canvas, 100 x 100 units at this anchor, marked SafeArea or not.
    Element& Placed(Vec2 anchor, bool safe, Element* parent = nullptr) {
        Element& e = (parent ? *parent : game).AddChild("e");
        e.rect.anchorMin = e.rect.anchorMax = e.rect.pivot = anchor;
        if (safe) e.Add<SafeArea>();
        return e;
    }
    void Layout() { LayoutRoots({&game, &banner}, kScreen); }

    Element game{"Game"};
    Element banner{"Banner"};
    Element& strip = banner.AddChild("Strip");
};

TEST_F(SafeAreaTest, AnElementMovesByWhereItIsAnchoredInTheFreePart) {
    struct {
        const char* name;
        Vec2 anchor;
        float moved;  // screen pixels down
    } const cases[] = {
        {"top", {0.5f, 1}, kStrip},
        {"centre", {0.5f, 0.5f}, kStrip / 2},
        {"bottom", {0.5f, 0}, 0},
    };
    for (const auto& c : cases) {
        const Element& plain = Placed(c.anchor, false);
        const Element& safe = Placed(c.anchor, true);
        Layout();
        EXPECT_FLOAT_EQ(ReservedTop(), kStrip);
        EXPECT_FLOAT_EQ(safe.ScreenBounds().y - plain.ScreenBounds().y, c.moved) << c.name;
        EXPECT_EQ(safe.rect.anchoredPosition, plain.rect.anchoredPosition) << c.name;
    }
}

TEST_F(SafeAreaTest, AStretchedElementFillsThePartBelowTheStrip) {
    Element& panel = Placed({0, 0}, true);
    panel.rect.anchorMax = {1, 1};
    panel.rect.sizeDelta = {0, 0};
    Layout();
    const Rect r = panel.ScreenBounds();
    EXPECT_FLOAT_EQ(r.y, kStrip);
    EXPECT_FLOAT_EQ(r.y + r.h, kScreen.y);
    EXPECT_FLOAT_EQ(panel.size().y, (kScreen.y - kStrip) / 2);  // in the game's units
}

TEST_F(SafeAreaTest, AParentBelowTheStripLeavesItsChildWhereItWas) {
    Element& lower = Placed({0.5f, 0}, false);
    lower.rect.sizeDelta = {400, 400};
    const Element& child = Placed({0.5f, 1}, true, &lower);
    Layout();
    EXPECT_FLOAT_EQ(child.ScreenBounds().y, kScreen.y - 800);
}

TEST_F(SafeAreaTest, OnlyAShownStripOfTheLaidOutRootsIsReserved) {
    const Element& safe = Placed({0.5f, 1}, true);
    Layout();
    const float below = safe.ScreenBounds().y;

    strip.SetActive(false);
    Layout();
    EXPECT_FLOAT_EQ(ReservedTop(), 0);
    EXPECT_FLOAT_EQ(safe.ScreenBounds().y, below - kStrip);

    // A strip in a scene that is not the one laid out (one still loading) reserves nothing.
    strip.SetActive(true);
    LayoutRoots({&game}, kScreen);
    EXPECT_FLOAT_EQ(ReservedTop(), 0);
    EXPECT_FLOAT_EQ(safe.ScreenBounds().y, below - kStrip);
}

}  // namespace
}  // namespace qv
