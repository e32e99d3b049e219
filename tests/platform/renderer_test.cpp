#include "platform/sdl/renderer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/picture.h"

namespace qv {
namespace {

using test::Rgb;

constexpr int kW = 200, kH = 160;
constexpr uint32_t kBlack = Rgb(0, 0, 0), kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0);
constexpr Color kRedColor{1, 0, 0, 1}, kGreenColor{0, 1, 0, 1};

// A picture of one colour, with an optional inner rect or right half of another.
std::shared_ptr<Sprite> MakeSprite(int w, int h, uint32_t argb, SDL_Rect other = {}, uint32_t otherArgb = 0) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    if (other.w > 0) SDL_FillRect(s, &other, otherArgb);
    return std::make_shared<Sprite>("test", s);
}

// A sheet of three 8 x 8 cells, laid out as the tile sheets are: red, green, and red left / green right,
// with blue where the padding is, so a picture reading past its own cell shows it.
struct TestSheet {
    static constexpr SheetGrid kGrid{3, 3, 8, 8};
    std::shared_ptr<Sprite> sheet;
    std::shared_ptr<Sprite> cells[3];

    TestSheet() {
        SDL_Surface* s =
            SDL_CreateRGBSurfaceWithFormat(0, kGrid.width(), kGrid.height(), 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, Rgb(0, 0, 255));
        for (int i = 0; i < 3; ++i) {
            const SheetGrid::Cell c = kGrid.cell(i);
            SDL_Rect r{c.x, c.y, c.w, c.h};
            SDL_FillRect(s, &r, i == 1 ? kGreen : kRed);
            if (i == 2) {
                r = {c.x + 4, c.y, 4, 8};
                SDL_FillRect(s, &r, kGreen);
            }
        }
        sheet = std::make_shared<Sprite>("sheet", s);
        for (int i = 0; i < 3; ++i)
            cells[i] = std::make_shared<Sprite>("cell" + std::to_string(i), sheet, kGrid.cell(i));
    }
};

// A box placed by a rect measured from its parent's top-left corner, y down, as on screen.
Element& Box(Element& parent, Rect r, Color color = {}) {
    Element& e = parent.AddChild("Box");
    e.rect.anchorMin = e.rect.anchorMax = e.rect.pivot = {0, 1};
    e.rect.anchoredPosition = {r.x, -r.y};
    e.rect.sizeDelta = {r.w, r.h};
    e.color = color;
    return e;
}

Image& ImageBox(Element& parent, Rect r, Color color = {}) {
    return Box(parent, r, color).Add<Image>();
}

uint32_t PixelAt(const RenderTexture& p, float x, float y) {
    return p.At(static_cast<int>(x), static_cast<int>(y));
}

// The smallest rect holding every pixel that is not black; w 0 when there is none.
Rect LitBounds(const RenderTexture& p) {
    int x0 = p.width, y0 = p.height, x1 = -1, y1 = -1;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (p.At(x, y) != kBlack)
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    if (x1 < 0) return {};
    return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0 + 1),
            static_cast<float>(y1 - y0 + 1)};
}

class RendererTest : public ::testing::Test {
  protected:
    // Lays the roots out, draws them on the headless backend and reads its PNG back.
    RenderTexture Draw(const std::vector<Element*>& roots) {
        for (Element* r : roots)
            LayoutRoot(*r, {kW, kH});
        backend_->Draw(roots);
        std::string error;
        RenderTexture shot;
        EXPECT_TRUE(backend_->RenderOffscreen(roots, shot, error)) << error;
        EXPECT_TRUE(WritePng(shot, dir_.path() / "shot.png", error)) << error;
        // Read back through the PNG, so what a screenshot file holds is what is checked.
        return test::ReadPng(dir_.path() / "shot.png");
    }
    RenderTexture Draw() { return Draw({&root_}); }
    // A 40 px word filling a box under `parent`; `full` is its drawn width at scale 1.
    void ScaleWord(Element& parent, float& full) {
        Text& text = Box(parent, {0, 0, kW, kH}).Add<Text>();
        text.SetText("Scale");
        text.fontSize = 40;
        full = LitBounds(Draw()).w;
        ASSERT_GT(full, 60);
    }

    test::TempDir dir_;
    std::unique_ptr<Backend> backend_ = MakeHeadlessBackend(kW, kH);
    Element root_{"Canvas"};
};

TEST_F(RendererTest, ImagesDrawInTheirRectsOverTheBackground) {
    ImageBox(root_, {20, 20, 40, 30}, kRedColor);  // no sprite: a plain rectangle
    ImageBox(root_, {100, 20, 40, 30}).SetSprite(MakeSprite(8, 8, kGreen));
    const RenderTexture p = Draw();
    ASSERT_EQ(p.width, kW);
    ASSERT_EQ(p.height, kH);
    EXPECT_EQ(PixelAt(p, 40, 35), kRed);
    EXPECT_EQ(PixelAt(p, 120, 35), kGreen);
    EXPECT_EQ(test::CountOther(p, {20, 20, 40, 30}, kRed), 0);
    EXPECT_EQ(test::CountOther(p, {100, 20, 40, 30}, kGreen), 0);
    // Nothing outside the two rects.
    EXPECT_EQ(test::CountOther(p, {0, 0, kW, kH}, kBlack), 2 * 40 * 30);
}

TEST_F(RendererTest, TextIsPlacedInItsRectByItsAlignment) {
    const Rect box{20, 60, 160, 80};
    struct Case {
        Text::Align align;
        float expectLeft, expectRight;  // -1: not checked
        bool nearTop, nearBottom;
    };
    const Case cases[] = {
        {Text::Align::UpperLeft, box.x, -1, true, false},
        {Text::Align::MiddleCenter, -1, -1, false, false},
        {Text::Align::LowerRight, -1, box.x + box.w, false, true},
    };
    for (const Case& c : cases) {
        Element root("Canvas");
        Element& e = Box(root, box);
        Text& text = e.Add<Text>();
        text.SetText("Hello");
        text.fontSize = 30;
        text.align = c.align;
        const RenderTexture p = Draw({&root});
        const Rect lit = LitBounds(p);
        SCOPED_TRACE(static_cast<int>(c.align));
        ASSERT_GT(lit.w, 30);  // a word, not a speck
        EXPECT_GE(lit.x, box.x);
        EXPECT_LE(lit.x + lit.w, box.x + box.w);
        EXPECT_GE(lit.y, box.y);
        EXPECT_LE(lit.y + lit.h, box.y + box.h);
        if (c.expectLeft >= 0) {
            EXPECT_NEAR(lit.x, c.expectLeft, 4);
        }
        if (c.expectRight >= 0) {
            EXPECT_NEAR(lit.x + lit.w, c.expectRight, 4);
        }
        if (c.nearTop) {
            EXPECT_LT(lit.y, box.y + 15);
        }
        if (c.nearBottom) {
            EXPECT_GT(lit.y + lit.h, box.y + box.h - 15);
        }
        if (!c.nearTop && !c.nearBottom) {
            EXPECT_NEAR(lit.x + lit.w / 2, box.x + box.w / 2, 4);
            EXPECT_NEAR(lit.y + lit.h / 2, box.y + box.h / 2, 8);
        }
    }
}

// A field's caret stands just after its text (alone in an empty one, a line high), and an input method's
// composition is underlined from where it begins.
TEST_F(RendererTest, ACaretFollowsTheTextAndACompositionIsUnderlined) {
    const Rect box{20, 60, 200, 60};
    const auto lit = [&](const std::string& words, bool caret, size_t underlineFrom) {
        Element root("Canvas");
        Text& text = Box(root, box).Add<Text>();
        text.SetText(words);
        text.fontSize = 30;
        text.align = Text::Align::MiddleLeft;
        text.caret = caret;
        text.underlineFrom = underlineFrom;
        return Draw({&root});
    };
    const Rect plain = LitBounds(lit("Hello", false, std::string::npos));
    const Rect withCaret = LitBounds(lit("Hello", true, std::string::npos));
    EXPECT_GT(withCaret.x + withCaret.w, plain.x + plain.w + 2);
    EXPECT_LT(withCaret.x + withCaret.w, plain.x + plain.w + 10);
    const Rect alone = LitBounds(lit("", true, std::string::npos));
    EXPECT_NEAR(alone.x, box.x, 4);
    EXPECT_LE(alone.w, 6);
    EXPECT_NEAR(alone.h, 30 * 1.25, 3);

    const RenderTexture composing = lit("Hello", false, 2);
    const Rect underlined = LitBounds(composing);
    ASSERT_GT(underlined.y + underlined.h, plain.y + plain.h);
    // The line's lowest row is lit only under the composed part, "llo".
    const float row = underlined.y + underlined.h - 1;
    float first = -1;
    for (float x = box.x; x < box.x + box.w && first < 0; ++x)
        if (PixelAt(composing, x, row) != kBlack) first = x;
    EXPECT_GT(first, plain.x + plain.w * 0.25f);
    EXPECT_NEAR(underlined.x + underlined.w, plain.x + plain.w, 3);
}

TEST_F(RendererTest, TextTakesTheElementColourAndFollowsItsChanges) {
    Element& e = Box(root_, {0, 0, kW, kH}, kRedColor);
    Text& text = e.Add<Text>();
    text.SetText("HH");
    RenderTexture p = Draw();
    const int lit = test::CountOther(p, {0, 0, kW, kH}, kBlack);
    ASSERT_GT(lit, 50);
    for (uint32_t px : p.pixels) {
        ASSERT_EQ(test::Green(px), 0);
        ASSERT_EQ(test::Blue(px), 0);
    }
    text.SetText("HHHH");
    EXPECT_GT(test::CountOther(Draw(), {0, 0, kW, kH}, kBlack), lit * 3 / 2);
    text.SetText("");
    EXPECT_EQ(test::CountOther(Draw(), {0, 0, kW, kH}, kBlack), 0);
}

TEST_F(RendererTest, ScaledTextDrawsAtItsScaledSize) {
    Element& parent = Box(root_, {0, 0, kW, kH});
    float full = 0;
    ASSERT_NO_FATAL_FAILURE(ScaleWord(parent, full));
    // Shrinking first reuses the sharper picture, later draws it anew at its size: both look the same size.
    parent.localScale = {0.8f, 0.8f};
    EXPECT_NEAR(LitBounds(Draw()).w, 0.8f * full, 3);
    RenderTexture settled;
    for (int frame = 0; frame < 40; ++frame)
        settled = Draw();
    EXPECT_NEAR(LitBounds(settled).w, 0.8f * full, 3);
}

TEST_F(RendererTest, TextGrowingWithItsParentIsShownAtEachFramesSize) {
    Element& popup = Box(root_, {0, 0, kW, kH});
    float full = 0;
    ASSERT_NO_FATAL_FAILURE(ScaleWord(popup, full));
    Animator& opening = popup.Add<Animator>();
    opening.playOnAwake = false;
    opening.Play(AnimatorStates::kPopupIn);
    for (int frame = 1; frame <= 12; ++frame) {
        Animators::Tick(1.0f / 60);
        if (frame < 6) continue;  // faint at first: its edges would not show
        SCOPED_TRACE("frame " + std::to_string(frame));
        EXPECT_NEAR(LitBounds(Draw()).w, popup.localScale.x * full, 3);
    }
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount;
    Vec2 filled, empty;  // fractions of the element, y down
};

void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FilledImageTest : public RendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImageTest, CoversItsShareFromItsOrigin) {
    const FillCase& c = GetParam();
    const Rect r{40, 40, 100, 80};
    Image& image = ImageBox(root_, r);
    image.type = Image::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const RenderTexture p = Draw();
    EXPECT_EQ(PixelAt(p, r.x + c.filled.x * r.w, r.y + c.filled.y * r.h), Rgb(255, 255, 255));
    EXPECT_EQ(PixelAt(p, r.x + c.empty.x * r.w, r.y + c.empty.y * r.h), kBlack);
    const int covered = test::CountOther(p, {0, 0, kW, kH}, kBlack);
    EXPECT_NEAR(covered, c.amount * r.w * r.h, 0.02 * r.w * r.h);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, FilledImageTest,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", Image::FillMethod::Horizontal, 0, true, 0.5f, {0.25f, 0.5f}, {0.75f, 0.5f}},
        FillCase{"HorizontalFromRight",
                 Image::FillMethod::Horizontal,
                 1,
                 true,
                 0.5f,
                 {0.75f, 0.5f},
                 {0.25f, 0.5f}},
        FillCase{
            "VerticalFromBottom", Image::FillMethod::Vertical, 0, true, 0.3f, {0.5f, 0.9f}, {0.5f, 0.5f}},
        FillCase{"VerticalFromTop", Image::FillMethod::Vertical, 1, true, 0.5f, {0.5f, 0.25f}, {0.5f, 0.75f}},
        FillCase{"RadialBottomClockwiseQuarter",
                 Image::FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 {0.25f, 0.75f},
                 {0.75f, 0.75f}},
        FillCase{"RadialRightClockwiseQuarter",
                 Image::FillMethod::Radial360,
                 1,
                 true,
                 0.25f,
                 {0.75f, 0.75f},
                 {0.75f, 0.25f}},
        FillCase{"RadialTopCounterClockwiseHalf",
                 Image::FillMethod::Radial360,
                 2,
                 false,
                 0.5f,
                 {0.25f, 0.5f},
                 {0.75f, 0.5f}},
        FillCase{"RadialBottomClockwiseThreeQuarters",
                 Image::FillMethod::Radial360,
                 0,
                 true,
                 0.75f,
                 {0.75f, 0.25f},
                 {0.75f, 0.75f}}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(RendererTest, FilledImageShowsTheMatchingPartOfItsPicture) {
    // Left half red, right half green: a fill shows the part of the picture it uncovers, not all of it
    // squeezed.
    auto sprite = MakeSprite(20, 10, kRed, {10, 0, 10, 10}, kGreen);
    for (int origin : {0, 1}) {
        Element root("Canvas");
        Image& image = ImageBox(root, {0, 0, 100, 50});
        image.SetSprite(sprite);
        image.type = Image::Type::Filled;
        image.fillOrigin = origin;
        image.fillAmount = 0.5f;
        const RenderTexture p = Draw({&root});
        SCOPED_TRACE(origin);
        EXPECT_EQ(PixelAt(p, origin == 0 ? 40 : 60, 25), origin == 0 ? kRed : kGreen);
    }
}

TEST_F(RendererTest, SlicedCornersKeepTheirSizeInCanvasUnits) {
    // A 30 px picture: a 10 px red ring around green. The canvas doubles everything.
    auto& scaler = root_.Add<CanvasScaler>();
    scaler.referenceResolution = {kW / 2.0f, kH / 2.0f};
    Image& image = ImageBox(root_, {10, 10, 80, 40});  // (20, 20, 160, 80) on screen
    image.SetSprite(MakeSprite(30, 30, kRed, {10, 10, 10, 10}, kGreen));
    image.type = Image::Type::Sliced;
    image.border = 10;
    const RenderTexture p = Draw();
    EXPECT_EQ(PixelAt(p, 35, 60), kRed);    // inside the 20 px ring
    EXPECT_EQ(PixelAt(p, 45, 60), kGreen);  // past it: the middle stretches, the ring does not
    EXPECT_EQ(PixelAt(p, 100, 30), kRed);
    EXPECT_EQ(PixelAt(p, 100, 45), kGreen);
    EXPECT_EQ(PixelAt(p, 175, 60), kRed);
    EXPECT_EQ(PixelAt(p, 155, 60), kGreen);
}

TEST_F(RendererTest, PreservedAspectAndRotationShapeTheQuad) {
    Image& wide = ImageBox(root_, {0, 0, 100, 100}, kRedColor);
    wide.SetSprite(MakeSprite(20, 10, Rgb(255, 255, 255)));
    wide.preserveAspect = true;  // 100 x 50, centred
    Element& bar = Box(root_, {150, 80, 0, 0}, kGreenColor);
    bar.rect.pivot = {0.5f, 0.5f};
    bar.rect.sizeDelta = {60, 10};
    bar.rotation = 90;
    bar.Add<Image>();
    const RenderTexture p = Draw();
    EXPECT_EQ(PixelAt(p, 50, 10), kBlack);
    EXPECT_EQ(PixelAt(p, 50, 30), kRed);
    EXPECT_EQ(PixelAt(p, 50, 90), kBlack);
    EXPECT_EQ(PixelAt(p, 150, 60), kGreen);  // standing up: 10 wide, 60 tall
    EXPECT_EQ(PixelAt(p, 170, 80), kBlack);
}

TEST_F(RendererTest, AnEnvelopingPictureCoversTheRectWithItsMiddle) {
    // Pictures blue but for their middle half, the part that the rect's shape leaves of them.
    constexpr uint32_t kBlue = Rgb(0, 0, 255);
    struct {
        const char* name;
        int w, h;
        SDL_Rect middle;
        Rect box;
    } const cases[] = {
        {"a wide picture in a square", 40, 20, {10, 0, 20, 20}, {0, 0, 100, 100}},
        {"a tall picture in a wide rect", 20, 80, {0, 30, 20, 20}, {0, 0, 160, 40}},
    };
    for (const auto& c : cases) {
        Element root("Root");
        Image& image = ImageBox(root, c.box, {1, 1, 1, 1});
        image.SetSprite(MakeSprite(c.w, c.h, kBlue, c.middle, kRed));
        image.envelope = true;
        image.preserveAspect = true;  // envelope wins
        const RenderTexture p = Draw({&root});
        // Every edge of the rect is drawn, in the middle's colour, a few pixels in from the filtered edge.
        const float x1 = c.box.w - 5, y1 = c.box.h - 5, xm = c.box.w / 2, ym = c.box.h / 2;
        for (const Vec2 at : {Vec2{5, ym}, Vec2{x1, ym}, Vec2{xm, 5}, Vec2{xm, y1}})
            EXPECT_EQ(PixelAt(p, at.x, at.y), kRed) << c.name << " at " << at.x << ", " << at.y;
        EXPECT_EQ(PixelAt(p, c.box.w + 2, ym), kBlack) << c.name;
    }
}

TEST_F(RendererTest, HiddenSubtreesDrawNothingAndOpacityMultiplies) {
    Element& parent = Box(root_, {0, 0, 100, 100}, kRedColor);
    parent.Add<Image>();
    ImageBox(parent, {50, 50, 50, 50}, kGreenColor);

    parent.SetActive(false);
    EXPECT_EQ(test::CountOther(Draw(), {0, 0, kW, kH}, kBlack), 0);
    parent.SetActive(true);
    parent.groupAlpha = 0;
    EXPECT_EQ(test::CountOther(Draw(), {0, 0, kW, kH}, kBlack), 0);

    parent.groupAlpha = 0.5f;
    parent.child(0)->color.a = 0.5f;
    const RenderTexture p = Draw();
    EXPECT_NEAR(test::Red(PixelAt(p, 10, 10)), 128, 2);
    EXPECT_NEAR(test::Green(PixelAt(p, 75, 75)), 64, 2);
}

// An opaque picture is copied at full alpha; faded, it must still blend with what lies under it, and the
// next frame at full alpha copies again.
TEST_F(RendererTest, AnOpaquePictureFadedBlendsAndAtFullAlphaCovers) {
    ImageBox(root_, {0, 0, 100, 100}, kRedColor);
    Element& picture = Box(root_, {0, 0, 100, 100}, Color{1, 1, 1, 0.5f});
    picture.Add<Image>().SetSprite(MakeSprite(8, 8, kGreen));
    RenderTexture p = Draw();
    EXPECT_NEAR(test::Red(PixelAt(p, 50, 50)), 128, 2);
    EXPECT_NEAR(test::Green(PixelAt(p, 50, 50)), 128, 2);
    picture.color.a = 1;
    p = Draw();
    EXPECT_EQ(PixelAt(p, 50, 50), kGreen);
}

// Dropping a picture hidden under a like one rebuilds the frame's batches; the faded picture's batch must
// still blend after that (it once came out as a solid square).
TEST_F(RendererTest, AFadedOpaquePictureStillBlendsWhenAHiddenPictureIsDropped) {
    const std::shared_ptr<Sprite> card = MakeSprite(8, 8, kRed);
    for (int copy = 0; copy < 2; ++copy)
        Box(root_, {150, 0, 40, 40}, Color{1, 1, 1, 1}).Add<Image>().SetSprite(card);
    ImageBox(root_, {0, 0, 100, 100}, kRedColor);
    Box(root_, {0, 0, 100, 100}, Color{1, 1, 1, 0.5f}).Add<Image>().SetSprite(MakeSprite(8, 8, kGreen));
    const RenderTexture p = Draw();
    EXPECT_NEAR(test::Red(PixelAt(p, 50, 50)), 128, 2);
    EXPECT_EQ(PixelAt(p, 170, 20), kRed);
}

TEST_F(RendererTest, ChildrenDrawOverParentsAndLaterSiblingsOverEarlier) {
    Image& parent = ImageBox(root_, {0, 0, 100, 100}, kRedColor);
    ImageBox(*parent.element(), {20, 20, 60, 60}, kGreenColor);
    Element& later = Box(root_, {50, 50, 100, 100}, Color{0, 0, 1, 1});
    later.Add<Image>();
    RenderTexture p = Draw();
    EXPECT_EQ(PixelAt(p, 10, 10), kRed);
    EXPECT_EQ(PixelAt(p, 30, 30), kGreen);
    EXPECT_EQ(PixelAt(p, 60, 60), Rgb(0, 0, 255));
    later.SetSiblingIndex(0);
    p = Draw();
    EXPECT_EQ(PixelAt(p, 60, 60), kGreen);
    EXPECT_EQ(PixelAt(p, 120, 120), Rgb(0, 0, 255));
}

TEST_F(RendererTest, RootsDrawInSortingOrderThenInSceneOrder) {
    Scene scene("Sorting");
    auto addRoot = [&](Color color, int sortingOrder) -> Element& {
        Element& root = scene.root().AddChild("Root");
        root.sortingOrder = sortingOrder;
        ImageBox(root, {50, 50, 100, 60}, color);
        return root;
    };
    Element& first = addRoot(kRedColor, 0);
    addRoot(kGreenColor, 0);
    EXPECT_EQ(PixelAt(Draw(scene.RootsInDrawOrder()), 100, 80), kGreen);
    first.sortingOrder = 1;
    EXPECT_EQ(PixelAt(Draw(scene.RootsInDrawOrder()), 100, 80), kRed);
}

TEST_F(RendererTest, ScrollViewShowsItsContentOnlyInsideItsRect) {
    Element& view = Box(root_, {50, 50, 100, 50});
    view.Add<ScrollView>();
    ImageBox(view, {-40, -40, 180, 130}, kRedColor);  // reaches past the view on every side
    const RenderTexture p = Draw();
    EXPECT_EQ(test::CountOther(p, {50, 50, 100, 50}, kRed), 0);
    EXPECT_EQ(test::CountOther(p, {0, 0, kW, kH}, kBlack), 100 * 50);
}

TEST(TreeRendererTest, ConsecutiveQuadsOfOneTextureShareADrawCall) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        sdl::TreeRenderer tree(renderer);
        Element root("Canvas");
        for (int i = 0; i < 10; ++i)
            ImageBox(root, {static_cast<float>(i), 0, 4, 4});
        LayoutRoot(root, {64, 64});
        tree.BuildDrawList({&root}, {64, 64});
        EXPECT_EQ(tree.batchCount(), 1u);

        auto sprite = MakeSprite(4, 4, kGreen);
        ImageBox(root, {0, 10, 4, 4}).SetSprite(sprite);
        ImageBox(root, {5, 10, 4, 4}).SetSprite(sprite);
        ImageBox(root, {10, 10, 4, 4});
        LayoutRoot(root, {64, 64});
        tree.BuildDrawList({&root}, {64, 64});
        EXPECT_EQ(tree.batchCount(), 3u);  // plain, the two pictures, plain
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A popup's caption grows with it: drawn once at the size it opens to and shown smaller on the way, not
// drawn anew at every frame's size. A change of its words still draws it anew.
TEST(TreeRendererTest, TextGrowingWithItsPopupIsDrawnOnceAtItsEndSize) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    {
        sdl::TreeRenderer tree(renderer);
        Element root("Canvas");
        Element& popup = Box(root, {0, 0, kW, kH});
        Animator& opening = popup.Add<Animator>();
        opening.playOnAwake = false;
        Text& caption = Box(popup, {0, 0, kW, kH}).Add<Text>();
        caption.SetText("Out of Space");
        auto frame = [&] {
            Animators::Tick(1.0f / 60);
            LayoutRoot(root, {kW, kH});
            tree.BuildDrawList({&root}, {kW, kH});
        };
        opening.Play(AnimatorStates::kPopupIn);
        for (int i = 0; i < 60; ++i)
            frame();
        EXPECT_EQ(tree.textRenders(), 1);

        opening.Play(AnimatorStates::kPopupIn);
        for (int i = 0; i < 5; ++i)
            frame();
        caption.SetText("One More Try");
        for (int i = 0; i < 55; ++i)
            frame();
        EXPECT_EQ(tree.textRenders(), 2);

        // A stamp shrinks from twice its size: drawn at that size first, shown smaller, then drawn anew
        // once it holds still at rest, as any shrunken text.
        opening.Play("Animation_Stamp");
        frame();
        EXPECT_EQ(tree.textRenders(), 3);
        for (int i = 0; i < 60; ++i)
            frame();
        EXPECT_EQ(tree.textRenders(), 4);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

// A picture larger than the screen both ways is uploaded at the size that just covers the screen, its shape
// kept, and its pixels resampled, not cut.
TEST(ShrunkToCoverTest, OnlyAPictureLargerThanTheScreenBothWaysShrinksToCoverIt) {
    struct {
        const char* name;
        int w, h;
        SDL_FPoint screen;
        int shrunkW, shrunkH;  // 0: not shrunk
    } const cases[] = {
        {"a wall on the default window", 720, 1280, {450, 800}, 450, 800},
        {"a wall on a wider window", 720, 1280, {600, 800}, 600, 1067},
        {"the size of the screen", 450, 800, {450, 800}, 0, 0},
        {"larger one way only", 720, 100, {450, 800}, 0, 0},
        {"no screen yet", 720, 1280, {0, 0}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The left half red, the right half blue: both still show after shrinking.
        SDL_FillRect(picture, nullptr, 0xFF0000FF);
        const SDL_Rect left{0, 0, c.w / 2, c.h};
        SDL_FillRect(picture, &left, kRed);
        SDL_Surface* shrunk = sdl::ShrunkToCover(picture, c.screen);
        if (c.shrunkW == 0) {
            EXPECT_EQ(shrunk, nullptr);
        } else {
            ASSERT_NE(shrunk, nullptr);
            EXPECT_EQ(shrunk->w, c.shrunkW);
            EXPECT_EQ(shrunk->h, c.shrunkH);
            EXPECT_EQ(shrunk->format->format, static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888));
            const auto* row =
                static_cast<const Uint32*>(shrunk->pixels) + (shrunk->h / 2) * shrunk->pitch / 4;
            EXPECT_EQ(row[0], kRed);
            EXPECT_EQ(row[shrunk->w - 1], 0xFF0000FFu);
        }
        SDL_FreeSurface(shrunk);
        SDL_FreeSurface(picture);
    }
}

// A tree renderer on a 64 x 64 software surface, for counting what a draw list sends.
class DrawListTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(renderer_, nullptr); }
    void TearDown() override {
        tree_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    size_t Batches(Element& root) {
        LayoutRoot(root, {64, 64});
        tree_->BuildDrawList({&root}, {64, 64});
        tree_->Submit();
        return tree_->batchCount();
    }
    SDL_Surface* surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer_ = SDL_CreateSoftwareRenderer(surface_);
    std::unique_ptr<sdl::TreeRenderer> tree_ = std::make_unique<sdl::TreeRenderer>(renderer_);
};

// A picture read from a file keeps its pixels only in its texture: the texture outlives a long spell unshown
// (a popup opened again after a while), where reading the file again would cost the frame it opens in.
TEST_F(DrawListTest, APictureThatLetItsPixelsGoKeepsItsTextureWhileUnshown) {
    test::TempDir dir;
    const test::AssetDirAt assets(dir.path());
    std::filesystem::create_directories(dir.path() / "images");
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, kRed);
    ASSERT_EQ(IMG_SavePNG(red, (dir.path() / "images/red.png").c_str()), 0);
    SDL_FreeSurface(red);

    Element root("Canvas");
    Image& image = ImageBox(root, {0, 0, 64, 64}, {1, 1, 1, 1});
    image.SetSprite(Sprite::Load("red"));
    Batches(root);
    tree_->Submit();
    image.element()->SetActive(false);
    for (int frame = 0; frame < 1000; ++frame)
        Batches(root);
    std::filesystem::remove(dir.path() / "images/red.png");

    image.element()->SetActive(true);
    Batches(root);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    tree_->Submit();
    EXPECT_EQ(static_cast<const uint32_t*>(surface_->pixels)[32 * 64 + 32] & 0xFFFFFF, kRed & 0xFFFFFF);
}

// Large pictures shown once each and then left (a player going through the chapters' pictures) do not all
// keep their textures: past a budget of two megabytes the least lately shown go, and one shown again reads
// its file again. Small ones (a popup's) keep theirs, as the test above shows.
TEST_F(DrawListTest, PicturesLeftUnshownKeepTheirTexturesOnlyWithinABudget) {
    test::TempDir dir;
    const test::AssetDirAt assets(dir.path());
    std::filesystem::create_directories(dir.path() / "images");
    constexpr int kPictures = 6;  // 1.4 MB of texture each
    SDL_Surface* red = SDL_CreateRGBSurfaceWithFormat(0, 600, 600, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(red, nullptr, kRed);
    for (int i = 0; i < kPictures; ++i)
        ASSERT_EQ(IMG_SavePNG(red, (dir.path() / "images" / ("big" + std::to_string(i) + ".png")).c_str()),
                  0);
    SDL_FreeSurface(red);

    Element root("Canvas");
    Image& image = ImageBox(root, {0, 0, 64, 64}, {1, 1, 1, 1});
    std::vector<std::shared_ptr<Sprite>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(Sprite::Load("big" + std::to_string(i)));
        image.SetSprite(pictures.back());
        Batches(root);
    }
    image.element()->SetActive(false);
    for (int frame = 0; frame < 1000; ++frame)
        Batches(root);
    EXPECT_EQ(tree_->pictureCount(), 1u);  // 1.4 MB kept, the last shown

    image.SetSprite(pictures.front());
    image.element()->SetActive(true);
    SDL_FillRect(surface_, nullptr, 0);
    Batches(root);
    EXPECT_EQ(static_cast<const uint32_t*>(surface_->pixels)[32 * 64 + 32] & 0xFFFFFF, kRed & 0xFFFFFF);
}

// A picture that dies takes its texture with it by the next frame: the splash's background is gone before the
// next scene uploads its own.
TEST_F(DrawListTest, APictureThatDiesLetsItsTextureGoAtOnce) {
    Element root("Canvas");
    Image& image = ImageBox(root, {0, 0, 64, 64}, {1, 1, 1, 1});
    image.SetSprite(std::make_shared<Sprite>(
        "red", SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888)));
    Batches(root);
    EXPECT_EQ(tree_->pictureCount(), 1u);
    image.SetSprite(nullptr);
    Batches(root);
    EXPECT_EQ(tree_->pictureCount(), 0u);
}

TEST_F(DrawListTest, QuadsOffTheScreenSendNothing) {
    struct {
        const char* name;
        Rect box;
        size_t batches;
    } const cases[] = {
        {"inside", {10, 10, 8, 8}, 1},
        {"across the right edge", {60, 10, 8, 8}, 1},
        {"left of the screen", {-20, 10, 8, 8}, 0},
        {"below the screen", {10, 70, 8, 8}, 0},
        {"touching the right edge from outside", {64, 10, 8, 8}, 0},
    };
    for (const auto& c : cases) {
        Element root("Canvas");
        ImageBox(root, c.box, kRedColor);
        EXPECT_EQ(Batches(root), c.batches) << c.name;
    }
}

TEST_F(DrawListTest, AnOpaqueFullScreenPictureDropsWhatLiesUnderIt) {
    const auto translucent = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0x80FF0000);
        return std::make_shared<Sprite>("half", s);
    };
    struct {
        const char* name;
        std::shared_ptr<Sprite> sprite;
        Color color;
        Rect box;
        size_t batches;  // of the picture under it, the cover, and a picture over it
    } const cases[] = {
        {"an opaque picture", MakeSprite(4, 4, kGreen), {1, 1, 1, 1}, {0, 0, 64, 64}, 2},
        {"a plain opaque rect", nullptr, kGreenColor, {-5, -5, 80, 80}, 1},  // one colour with the next
        {"a translucent colour", MakeSprite(4, 4, kGreen), {1, 1, 1, 0.5f}, {0, 0, 64, 64}, 3},
        {"a picture with alpha", translucent(), {1, 1, 1, 1}, {0, 0, 64, 64}, 3},
        {"short of the bottom", MakeSprite(4, 4, kGreen), {1, 1, 1, 1}, {0, 0, 64, 63}, 3},
    };
    for (const auto& c : cases) {
        Element root("Canvas");
        ImageBox(root, {10, 10, 8, 8}).SetSprite(MakeSprite(4, 4, kRed));
        ImageBox(root, c.box, c.color).SetSprite(c.sprite);
        ImageBox(root, {20, 20, 8, 8}, kGreenColor);
        EXPECT_EQ(Batches(root), c.batches) << c.name;
    }
}

// A picture drawn scaled and tinted looks the same once its fitted copy takes over: the copy is the
// picture resampled and tinted once, landing on whole pixels.
TEST_F(RendererTest, APictureHeldAtOneSizeLooksTheSameThroughItsFittedCopy) {
    Image& image = ImageBox(root_, {20.3f, 10.6f, 120, 90}, {1, 1, 1, 0.5f});
    image.SetSprite(MakeSprite(16, 12, kRed, {8, 0, 8, 12}, kGreen));  // red left half, green right
    const RenderTexture first = Draw();
    for (int frame = 0; frame < 40; ++frame)
        Draw();
    const RenderTexture later = Draw();
    EXPECT_EQ(test::CountOther(later, {0, 0, kW, 8}, kBlack), 0);  // nothing above the rect
    for (const Vec2 at : {Vec2{40, 50}, Vec2{120, 50}, Vec2{80, 20}, Vec2{80, 95}}) {
        const uint32_t a = PixelAt(first, at.x, at.y), b = PixelAt(later, at.x, at.y);
        EXPECT_NEAR(test::Red(a), test::Red(b), 2) << at.x << ", " << at.y;
        EXPECT_NEAR(test::Green(a), test::Green(b), 2) << at.x << ", " << at.y;
    }
    EXPECT_NEAR(test::Red(PixelAt(later, 40, 50)), 128, 2);
    EXPECT_NEAR(test::Green(PixelAt(later, 120, 50)), 128, 2);
    // The rect's edges stay where they were, to the pixel.
    EXPECT_EQ(LitBounds(later).x, LitBounds(first).x);
    EXPECT_EQ(LitBounds(later).w, LitBounds(first).w);
    EXPECT_EQ(LitBounds(later).h, LitBounds(first).h);
}

// A region of a sheet shows its own cell and nothing of its neighbours or the padding, drawn whole, filled,
// at a fractional place, and through its fitted copy once its size has held.
TEST_F(RendererTest, ARegionOfASheetShowsOnlyItsOwnCell) {
    const TestSheet sheet;
    ImageBox(root_, {10, 10, 40, 40}).SetSprite(sheet.cells[1]);
    ImageBox(root_, {60.4f, 10.7f, 56, 40}).SetSprite(sheet.cells[0]);
    Image& filled = ImageBox(root_, {130, 10, 48, 40});
    filled.SetSprite(sheet.cells[2]);
    filled.type = Image::Type::Filled;
    filled.fillAmount = 0.75f;
    const auto check = [](const RenderTexture& p) {
        // Inside each rect, a pixel away from its edges, where filtering only reads the cell.
        EXPECT_EQ(test::CountOther(p, {12, 12, 36, 36}, kGreen), 0);
        EXPECT_EQ(test::CountOther(p, {63, 13, 50, 35}, kRed), 0);
        // The filled cell's halves, each shown six times larger, blend over a few pixels where they meet.
        EXPECT_EQ(test::CountOther(p, {132, 12, 18, 36}, kRed), 0);
        EXPECT_EQ(test::CountOther(p, {162, 12, 4, 36}, kGreen), 0);
        EXPECT_EQ(test::CountOther(p, {168, 10, 12, 40}, kBlack), 0);  // the unfilled quarter
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x)
                ASSERT_LT(test::Blue(p.At(x, y)), 128) << "the padding shows at " << x << ", " << y;
    };
    check(Draw());
    for (int frame = 0; frame < 40; ++frame)
        Draw();
    check(Draw());
}

TEST_F(DrawListTest, RegionsOfOneSheetShareADrawCall) {
    const TestSheet sheet;
    Element root("Canvas");
    for (int i = 0; i < 3; ++i)
        ImageBox(root, {static_cast<float>(i * 10), 0, 8, 8}).SetSprite(sheet.cells[i]);
    EXPECT_EQ(Batches(root), 1u);
    ImageBox(root, {0, 20, 8, 8}).SetSprite(MakeSprite(4, 4, kGreen));
    ImageBox(root, {10, 20, 8, 8}).SetSprite(sheet.cells[0]);
    EXPECT_EQ(Batches(root), 3u);  // the sheet, a picture of its own, the sheet again
}

// An 8 x 8 tile: opaque, its corners cut away and its edge antialiased, in one colour; or see-through.
std::shared_ptr<Sprite> TileSprite(uint32_t rgb, Uint8 inside = 255) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool corner = (x == 0 || x == 7) && (y == 0 || y == 7);
            const bool edge = x == 0 || x == 7 || y == 0 || y == 7;
            const Uint32 a = corner ? 0 : edge ? 128 : inside;
            static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = (a << 24) | (rgb & 0xFFFFFF);
        }
    return std::make_shared<Sprite>("tile", s);
}

// A tile under a later one of its outline at its place, drawn opaque, is not sent; anything else is.
TEST_F(DrawListTest, APictureUnderAnOpaqueOneOfItsOutlineAtItsPlaceIsNotSent) {
    const auto red = TileSprite(kRed), green = TileSprite(kGreen);
    struct {
        const char* name;
        std::shared_ptr<Sprite> over;
        Rect at;
        Color color;
        size_t batches;  // of the tile, a plain rect, and the tile over it
    } const cases[] = {
        {"the same outline and place", green, {10, 10, 16, 16}, {1, 1, 1, 1}, 2},
        {"the same picture", red, {10, 10, 16, 16}, {1, 1, 1, 1}, 2},
        {"drawn see-through", green, {10, 10, 16, 16}, {1, 1, 1, 0.9f}, 3},
        {"a pixel aside", green, {11, 10, 16, 16}, {1, 1, 1, 1}, 3},
        {"larger", green, {10, 10, 17, 16}, {1, 1, 1, 1}, 3},
        {"see-through inside", TileSprite(kGreen, 200), {10, 10, 16, 16}, {1, 1, 1, 1}, 3},
    };
    for (const auto& c : cases) {
        Element root("Canvas");
        ImageBox(root, {10, 10, 16, 16}).SetSprite(red);
        ImageBox(root, {30, 30, 8, 8}, kGreenColor);
        ImageBox(root, c.at, c.color).SetSprite(c.over);
        EXPECT_EQ(Batches(root), c.batches) << c.name;
    }
    // What was drawn either side of a hidden picture, from one texture, goes in one draw call again.
    const TestSheet sheet;
    Element root("Canvas");
    ImageBox(root, {0, 0, 8, 8}).SetSprite(sheet.cells[0]);
    ImageBox(root, {20, 0, 8, 8}).SetSprite(MakeSprite(8, 8, kGreen));  // a square, as the cells are
    ImageBox(root, {20, 0, 8, 8}).SetSprite(sheet.cells[1]);
    EXPECT_EQ(Batches(root), 1u);
}

}  // namespace
}  // namespace qv
