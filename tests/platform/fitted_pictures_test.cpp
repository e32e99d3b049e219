#include "platform/fitted_pictures.h"

#include <map>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/ui.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// A splash on a canvas made for 72 x 128: a background that envelops the screen, a picture at its own size,
// a frame sliced at its corners and a picture that is hidden.
constexpr const char* kScene = R"({"roots": [{"name": "canvas",
  "components": {"CanvasScaler": {"referenceResolution": [72, 128], "screenMatchMode": "expand"}},
  "children": [
    {"name": "back", "anchor": "stretch", "components": {"Image": {"sprite": "back", "envelope": true}}},
    {"name": "logo", "components": {"Image": {"sprite": "logo", "nativeSize": true}}},
    {"name": "frame", "components": {"Image": {"sprite": "frame", "imageType": "sliced", "border": 4,
                                               "nativeSize": true}}},
    {"name": "ghost", "active": false, "components": {"Image": {"sprite": "ghost", "nativeSize": true}}}
  ]}]})";

class FittedPicturesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "images");
        const std::map<std::string, SDL_Point> sizes = {
            {"back", {72, 128}}, {"logo", {32, 16}}, {"frame", {16, 16}}, {"ghost", {32, 16}}};
        for (const auto& [name, size] : sizes) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 100, 50, 255));
            ASSERT_EQ(IMG_SavePNG(s, (dir_.path() / "images" / (name + ".png")).c_str()), 0);
            SDL_FreeSurface(s);
        }
    }

    Image& ImageOf(Scene& scene, std::string_view name) {
        Image* found = nullptr;
        scene.root().ForEach([&](Element& e) {
            if (e.name() == name) found = e.image();
        });
        return *found;
    }

    test::TempDir dir_;
    test::AssetDirAt assets_{dir_.path()};
};

TEST_F(FittedPicturesTest, PicturesDrawnSmallerThanTheirSizeAreScaledToTheSizeTheyAreDrawnAt) {
    const struct {
        Vec2 screen;
        SDL_Point back, logo;  // the pixels each image holds after fitting
    } cases[] = {
        {{36, 64}, {36, 64}, {16, 8}},      // half the reference: both halved
        {{72, 128}, {72, 128}, {32, 16}},   // the reference itself: nothing to gain
        {{144, 256}, {72, 128}, {32, 16}},  // larger: never scaled up
        // Narrower than the reference: the background still fills the screen's height at its own size.
        {{36, 128}, {72, 128}, {16, 8}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.screen.x) + " x " + std::to_string(c.screen.y));
        std::unique_ptr<Scene> scene = SceneManager::Get().Build("Splash", kScene, "Splash.json");
        const std::shared_ptr<Sprite> logo = ImageOf(*scene, "logo").sprite;
        FittedPictures fitted(*scene, c.screen);
        const std::vector<std::shared_ptr<Sprite>> replaced = fitted.Apply(c.screen);
        const auto held = [&](std::string_view name) {
            const Image& image = ImageOf(*scene, name);
            SDL_Surface* pixels = image.sprite->surface();
            EXPECT_EQ(image.sprite->name(), name);
            EXPECT_EQ(static_cast<const Uint32*>(pixels->pixels)[0], 0xFFC86432u) << name;
            return SDL_Point{pixels->w, pixels->h};
        };
        const SDL_Point back = held("back"), shown = held("logo");
        EXPECT_EQ(back.x, c.back.x);
        EXPECT_EQ(back.y, c.back.y);
        EXPECT_EQ(shown.x, c.logo.x);
        EXPECT_EQ(shown.y, c.logo.y);
        // A sliced frame keeps its corners' pixels and a hidden picture may be shown larger later.
        EXPECT_EQ(held("frame").x, 16);
        EXPECT_EQ(held("ghost").x, 32);
        // The replaced pictures come back to be let go; the layout keeps the picture's own size.
        EXPECT_EQ(replaced.size(), size_t{back.x < 72} + size_t{shown.x < 32});
        EXPECT_EQ(ImageOf(*scene, "logo").element()->rect.sizeDelta, (Vec2{32, 16}));
        EXPECT_EQ(ImageOf(*scene, "logo").sprite == logo, shown.x == 32);
    }
}

TEST_F(FittedPicturesTest, AScreenOfAnotherSizeKeepsThePicturesAsTheyAre) {
    std::unique_ptr<Scene> scene = SceneManager::Get().Build("Splash", kScene, "Splash.json");
    const std::shared_ptr<Sprite> back = ImageOf(*scene, "back").sprite;
    FittedPictures fitted(*scene, {36, 64});
    // The window opened at twice the pixels asked for (a high-density screen).
    EXPECT_TRUE(fitted.Apply({72, 128}).empty());
    EXPECT_EQ(ImageOf(*scene, "back").sprite, back);
    EXPECT_EQ(back->surface()->w, 72);
}

}  // namespace
}  // namespace qv
