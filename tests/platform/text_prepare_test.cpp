// Preparing hidden captions: the scale and size a hidden text is drawn at once shown, and a prepared text
// drawn later without opening a font.

#include "platform/text_prepare.h"

#include <cmath>
#include <optional>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/element.h"
#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace qv {
namespace {

constexpr float kW = 400, kH = 300;

struct Turned {
    Vec2 scale;
    float rotation;
};

struct ShownCase {
    Turned popup, caption;
    bool captionHidden;  // hidden as well as its popup
};

void Pose(Element& e, Turned t) {
    e.localScale = t.scale;
    e.rotation = t.rotation;
}

// A canvas drawn twice as large, a hidden popup over all of it, a panel and a caption stretched inside it:
// the place foretold while the popup is hidden is the one layout gives the caption once it shows.
class PlaceWhenShownTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(PlaceWhenShownTest, IsThePlaceLayoutGivesOnceShown) {
    const ShownCase c = GetParam();
    Element root("Canvas");
    root.localScale = {2, 2};
    Element& popup = root.AddChild("Popup");
    popup.rect.anchorMin = {0, 0}, popup.rect.anchorMax = {1, 1}, popup.rect.sizeDelta = {};
    Pose(popup, c.popup);
    Element& panel = popup.AddChild("Panel");
    panel.localScale = {1.25f, 1.25f};
    panel.rect.sizeDelta = {150, 90};
    Element& caption = panel.AddChild("Caption");
    caption.rect.anchorMin = {0.1f, 0}, caption.rect.anchorMax = {0.9f, 1}, caption.rect.sizeDelta = {-10, 4};
    Pose(caption, c.caption);
    popup.SetActive(false);
    caption.SetActive(!c.captionHidden);
    LayoutRoot(root, {kW, kH});

    const std::optional<ShownPlace> foretold = PlaceWhenShown(caption);
    ASSERT_TRUE(foretold.has_value());
    popup.SetActive(true);
    caption.SetActive(true);
    LayoutRoot(root, {kW, kH});
    const Affine& map = caption.toScreen();
    EXPECT_NEAR(foretold->scale.x, std::hypot(map.axisX.x, map.axisX.y), 1e-4);
    EXPECT_NEAR(foretold->scale.y, std::hypot(map.axisY.x, map.axisY.y), 1e-4);
    EXPECT_NEAR(foretold->size.x, caption.size().x, 1e-4);
    EXPECT_NEAR(foretold->size.y, caption.size().y, 1e-4);
    EXPECT_EQ(PlaceWhenShown(caption)->size.x, caption.size().x);  // a shown element's own layout
}

INSTANTIATE_TEST_SUITE_P(Poses, PlaceWhenShownTest,
                         ::testing::Values(ShownCase{{{1, 1}, 0}, {{1, 1}, 0}, false},
                                           ShownCase{{{0.5f, 1.5f}, 0}, {{1, 1}, 0}, true},
                                           ShownCase{{{2, 1}, 0}, {{1, 0.5f}, 90}, false},
                                           ShownCase{{{1.5f, 1}, 30}, {{0.75f, 1.2f}, -45}, true}));

TEST(PlaceWhenShown, IsUnknownWhereTheScreenPlacesAHiddenPart) {
    Element root("Canvas");
    Element& popup = root.AddChild("Popup");
    Element& caption = popup.AddChild("Caption");
    LayoutRoot(root, {kW, kH});
    popup.SetActive(false);
    caption.Add<SafeArea>();
    EXPECT_FALSE(PlaceWhenShown(caption).has_value());  // its free part hangs on a parent not laid out

    Element& shown = root.AddChild("Shown");
    Element& wide = shown.AddChild("SafeCaption");
    wide.Add<SafeArea>();
    wide.SetActive(false);
    EXPECT_TRUE(PlaceWhenShown(wide).has_value());  // under a shown parent it is known
    root.SetActive(false);                          // a hidden root: nothing above it was laid out
    EXPECT_FALSE(PlaceWhenShown(wide).has_value());
    root.SetActive(true);
    shown.Add<CanvasScaler>();  // a canvas takes its scale from the screen
    shown.SetActive(false);
    EXPECT_FALSE(PlaceWhenShown(wide).has_value());
}

struct CaptionCase {
    const char* text;
    const char* lang;
    bool bold;
};

class PreparedTextTest : public ::testing::TestWithParam<CaptionCase> {};

// Prepared while hidden under a canvas drawn 1.5 times as large, wrapped in a narrow rect: shown later,
// the caption is drawn anew without opening a font.
TEST_P(PreparedTextTest, IsDrawnWithoutOpeningAFont) {
    const CaptionCase c = GetParam();
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 400, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        sdl::TreeRenderer tree(renderer);
        Element root("Canvas");
        root.localScale = {1.5f, 1.5f};
        Element& popup = root.AddChild("Popup");
        Element& box = popup.AddChild("Caption");
        box.rect.sizeDelta = {120, 150};
        Text& caption = box.Add<Text>();
        caption.SetText(c.text);
        caption.lang = c.lang;
        caption.bold = c.bold;
        caption.fontSize = 27;
        popup.SetActive(false);
        LayoutRoot(root, {kW, kH});

        const sdl::TextRenderer& fonts = sdl::TextRenderer::Get();
        const long unprepared = fonts.fontsOpened();
        PrepareHiddenText(caption);
        const long prepared = fonts.fontsOpened();
        EXPECT_GT(prepared, unprepared);

        popup.SetActive(true);
        LayoutRoot(root, {kW, kH});
        tree.BuildDrawList({&root}, {kW, kH});
        EXPECT_EQ(tree.textRenders(), 1);
        EXPECT_EQ(fonts.fontsOpened(), prepared);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

INSTANTIATE_TEST_SUITE_P(Captions, PreparedTextTest,
                         ::testing::Values(CaptionCase{"Out of Space", "", true},
                                           CaptionCase{"The queue is full.\nContinue and three tiles stay.",
                                                       "", false},
                                           CaptionCase{"ステージ 12 クリア", "ja", true}));

}  // namespace
}  // namespace qv
