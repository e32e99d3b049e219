// Pictures on a renderer that draws from its textures (OpenGL on SDL's offscreen video driver): one drawn
// smaller than its own size is uploaded as the pixels it covers there, and at its full size once drawn
// otherwise.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/sdl/renderer.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/picture.h"

namespace qv {
namespace {

constexpr int kScreen = 400;

class RendererShareTest : public ::testing::Test {
  protected:
    void SetUp() override {
#ifdef __SANITIZE_ADDRESS__
        // Mesa's GL driver, unloaded as SDL's video stops, leaves allocations that LeakSanitizer reports
        // with no module left to name them by, so no suppression can single them out.
        GTEST_SKIP() << "Mesa's GL driver leaks at unload under LeakSanitizer";
#endif
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        started_ = true;
        window_ = SDL_CreateWindow("test", 0, 0, kScreen, kScreen, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr) << SDL_GetError();
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer_) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
        tree_ = std::make_unique<sdl::TreeRenderer>(renderer_);
        std::filesystem::create_directories(dir_.path() / "images");
    }
    void TearDown() override {
        tree_.reset();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) SDL_DestroyWindow(window_);
        if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // A picture of this size in the asset folder, so it lets its pixels go once uploaded: red, or with
    // `pattern` stripes and steps of colour and alpha, so that where it is sampled shows.
    std::shared_ptr<Sprite> Picture(const std::string& name, int w, int h, bool pattern = false) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(s, nullptr, 0xFFFF0000);
        for (int y = 0; pattern && y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] =
                    (x % 3 ? 0xFF000000u : 0x80000000u) | static_cast<Uint32>(x * 37 % 256) << 16 |
                    ((x + y) % 2 ? 0xFF00u : 0u) | static_cast<Uint32>(y * 23 % 256);
        EXPECT_EQ(IMG_SavePNG(s, (dir_.path() / "images" / (name + ".png")).c_str()), 0);
        SDL_FreeSurface(s);
        return Sprite::Load(name);
    }
    Image& Box(float w, float h, const std::shared_ptr<Sprite>& sprite, Vec2 at = {}) {
        Element& e = root_.AddChild("Box");
        e.rect.anchorMin = e.rect.anchorMax = e.rect.pivot = {0, 1};
        e.rect.anchoredPosition = {at.x, -at.y};
        e.rect.sizeDelta = {w, h};
        Image& image = e.Add<Image>();
        image.SetSprite(sprite);
        return image;
    }
    void Frame() {
        LayoutRoot(root_, {kScreen, kScreen});
        tree_->BuildDrawList({&root_}, {kScreen, kScreen});
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        tree_->Submit();
    }
    // The screen's pixels in this rect, as drawn by the last frame.
    std::vector<Uint32> Pixels(SDL_Rect r) {
        std::vector<Uint32> out(static_cast<size_t>(r.w * r.h));
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out.data(), r.w * 4), 0);
        return out;
    }
    SDL_Point Size(const Sprite& sprite) const {
        return tree_->TextureSize(sprite);
    }

    test::TempDir dir_;
    const test::AssetDirAt assets_{dir_.path()};
    bool started_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::TreeRenderer> tree_;
    Element root_{"Canvas"};
};

TEST_F(RendererShareTest, APictureIsUploadedAtTheSizeItIsFirstDrawnAtWhenThatIsSmaller) {
    struct {
        const char* name;
        float w, h;
        Image::Type type;
        SDL_Point texture;
    } const cases[] = {
        {"at half its size", 20, 10, Image::Type::Simple, {20, 10}},
        {"at a quarter, stretched wider", 12, 5, Image::Type::Simple, {12, 5}},
        {"at its size", 40, 20, Image::Type::Simple, {40, 20}},
        {"larger", 80, 40, Image::Type::Simple, {40, 20}},
        {"filled, which may show a part", 20, 10, Image::Type::Filled, {40, 20}},
        {"sliced, its corners at their own size", 20, 10, Image::Type::Sliced, {40, 20}},
    };
    int i = 0;
    for (const auto& c : cases) {
        const auto picture = Picture("red" + std::to_string(i++), 40, 20);
        Image& image = Box(c.w, c.h, picture);
        image.type = c.type;
        image.border = 4;
        Frame();
        EXPECT_EQ(Size(*picture).x, c.texture.x) << c.name;
        EXPECT_EQ(Size(*picture).y, c.texture.y) << c.name;
        image.element()->SetActive(false);
    }
}

// Its texels are the pixels it covers, sampled as drawing the whole picture samples it there: the screen
// shows the same, to a level of rounding, as a picture of the same file drawn from its full size.
TEST_F(RendererShareTest, APictureKeptAtThePixelsItCoversLooksTheSame) {
    for (const bool envelope : {false, true}) {
        SCOPED_TRACE(envelope ? "enveloping its rect: its middle" : "the whole picture");
        const std::string name = envelope ? "middle" : "whole";
        const auto kept = Picture(name + "_kept", 90, 40, true), full = Picture(name + "_full", 90, 40, true);
        // Enveloping a squarer rect, the picture shows its middle.
        const Vec2 size = envelope ? Vec2{30.6f, 23.3f} : Vec2{50.6f, 23.3f};
        Image& small = Box(size.x, size.y, kept, {10.3f, 20.7f});
        Image& reference = Box(90, 40, full, {110.3f, 20.7f});
        small.envelope = reference.envelope = envelope;
        Frame();  // the reference is uploaded at its full size
        reference.element()->rect.sizeDelta = {size.x, size.y};
        Frame();
        ASSERT_LT(Size(*kept).x, 52);
        ASSERT_EQ(Size(*full).x, 90);
        const std::vector<Uint32> a = Pixels({8, 18, 56, 30}), b = Pixels({108, 18, 56, 30});
        int worst = 0;
        for (size_t i = 0; i < a.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
        EXPECT_LE(worst, 2);
        small.element()->SetActive(false);
        reference.element()->SetActive(false);
    }
}

// Drawn at another size or moved by a part of a pixel, the picture reads its file again and keeps its full
// size from then on, smaller sizes included; two images showing it at two sizes in one frame do the same.
TEST_F(RendererShareTest, APictureDrawnAtSeveralSizesKeepsItsFullSize) {
    const auto picture = Picture("red", 40, 20);
    Image& image = Box(20, 10, picture);
    Frame();
    EXPECT_EQ(Size(*picture).x, 20);
    image.element()->rect.sizeDelta = {40, 20};
    Frame();
    EXPECT_EQ(Size(*picture).x, 40);
    image.element()->rect.sizeDelta = {20, 10};
    Frame();
    EXPECT_EQ(Size(*picture).x, 40);

    const auto shared = Picture("shared", 40, 20);
    Box(10, 5, shared);
    Box(20, 10, shared);
    Frame();
    EXPECT_EQ(Size(*shared).x, 40);

    const auto moving = Picture("moving", 40, 20);
    Image& slid = Box(20, 10, moving);
    Frame();
    slid.element()->rect.anchoredPosition = {3, 0};  // whole pixels: the same pixels, elsewhere
    Frame();
    EXPECT_EQ(Size(*moving).x, 20);
    slid.element()->rect.anchoredPosition = {3.5f, 0};
    Frame();
    EXPECT_EQ(Size(*moving).x, 40);
}

// The frame that uploads a picture again for a second place still draws the first place, which it listed
// with the old texture: both show the picture (the old texture used to be freed before the frame was sent,
// and the place showed nothing, or whatever picture took its address).
TEST_F(RendererShareTest, APictureUploadedAgainMidFrameShowsAtBothPlaces) {
    const auto picture = Picture("twice", 40, 20);
    Box(20, 10, picture, {10, 10});
    Box(20, 10, picture, {60.5f, 10});  // half a pixel over: sampled elsewhere, so drawn from its full size
    Frame();
    ASSERT_EQ(Size(*picture).x, 40);
    for (const SDL_Rect place : {SDL_Rect{15, 12, 10, 6}, SDL_Rect{66, 12, 10, 6}})
        for (const Uint32 pixel : Pixels(place))
            ASSERT_EQ(pixel, 0xFFFF0000u) << "at x " << place.x;
}

// A large picture kept smaller is still a large one: unshown, it counts against the budget of large
// textures (two megabytes), where a small picture's texture always stays.
TEST_F(RendererShareTest, ALargePictureKeptSmallerCountsAgainstTheBudget) {
    constexpr int kPictures = 12;  // 840 kB each, kept at 210 kB: 2.5 MB together
    Image& image = Box(350, 150, nullptr);
    std::vector<std::shared_ptr<Sprite>> pictures;
    for (int i = 0; i < kPictures; ++i) {
        pictures.push_back(Picture("big" + std::to_string(i), 700, 300));
        image.SetSprite(pictures.back());
        Frame();
        ASSERT_EQ(Size(*pictures.back()).x, 350);
    }
    image.element()->SetActive(false);
    for (int frame = 0; frame < 1000; ++frame)
        Frame();
    EXPECT_EQ(tree_->pictureCount(), 9u);  // 1.9 MB, the last shown
}

}  // namespace
}  // namespace qv
