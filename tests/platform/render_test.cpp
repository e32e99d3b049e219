#include "platform/render.h"

#include <memory>

#include <gtest/gtest.h>

#include "platform/scene.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/picture.h"

namespace qv {
namespace {

using test::Rgb;

constexpr int kW = 120, kH = 100;

// A scene with the board camera (10 units tall, blue background, a red 2 x 2 tile at its centre) and a
// screen overlay with a green panel in the top-left corner.
std::unique_ptr<Scene> CameraScene(bool mainCamera) {
    auto scene = std::make_unique<Scene>("Shot");
    Element& board = scene->root().AddChild("BoardCamera");
    Camera& camera = board.Add<Camera>();
    camera.isMain = mainCamera;
    camera.backgroundColor = {0, 0, 1, 1};
    Element& tile = board.AddChild("Tile");
    tile.rect.sizeDelta = {2, 2};
    tile.color = {1, 0, 0, 1};
    tile.Add<Image>();
    Element& overlay = scene->root().AddChild("Overlay");
    overlay.sortingOrder = 1;
    Element& panel = overlay.AddChild("Panel");
    panel.rect.anchorMin = panel.rect.anchorMax = panel.rect.pivot = {0, 1};
    panel.rect.sizeDelta = {30, 30};
    panel.color = {0, 1, 0, 1};
    panel.Add<Image>();
    return scene;
}

TEST(RenderMainCameraTest, RendersTheMainCameraWithoutTheOverlaysAndWritesItAsPng) {
    test::HeadlessGame game(kW, kH);
    SceneManager::Get().Activate(CameraScene(true));
    RenderTexture shot;
    ASSERT_TRUE(RenderMainCamera(shot));
    ASSERT_EQ(shot.width, kW);
    ASSERT_EQ(shot.height, kH);
    EXPECT_EQ(shot.At(kW / 2, kH / 2), Rgb(255, 0, 0));
    EXPECT_EQ(shot.At(kW / 2 + 12, kH / 2), Rgb(0, 0, 255));  // the tile is 20 px wide at 10 px a unit
    EXPECT_EQ(shot.At(5, 5), Rgb(0, 0, 255));                 // the overlay's panel is not in it

    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(WritePng(shot, dir.path() / "shared_img.png", error)) << error;
    const RenderTexture read = test::ReadPng(dir.path() / "shared_img.png");
    EXPECT_EQ(read.pixels, shot.pixels);
}

TEST(RenderMainCameraTest, ACanvasTheCameraDrawsIsInItsPictureOverTheCamerasChildren) {
    test::HeadlessGame game(kW, kH);
    std::unique_ptr<Scene> scene = CameraScene(true);
    Element& canvas = scene->root().AddChild("CameraSpaceCanvas");
    canvas.Add<CameraCanvas>();
    Element& label = canvas.AddChild("Label");
    label.rect.sizeDelta = {10, 10};
    label.color = {1, 1, 0, 1};
    label.Add<Image>();
    SceneManager::Get().Activate(std::move(scene));
    RenderTexture shot;
    ASSERT_TRUE(RenderMainCamera(shot));
    EXPECT_EQ(shot.At(kW / 2, kH / 2), Rgb(255, 255, 0));    // over the tile
    EXPECT_EQ(shot.At(kW / 2 + 8, kH / 2), Rgb(255, 0, 0));  // the tile beside it
    EXPECT_EQ(shot.At(5, 5), Rgb(0, 0, 255));                // the overlay still is not in it
}

TEST(RenderMainCameraTest, FailsWithoutAMainCameraOrPixels) {
    test::HeadlessGame game(kW, kH);
    RenderTexture shot;
    EXPECT_FALSE(RenderMainCamera(shot));  // no scene
    SceneManager::Get().Activate(CameraScene(false));
    EXPECT_FALSE(RenderMainCamera(shot));

    test::TempDir dir;
    std::string error;
    EXPECT_FALSE(WritePng(RenderTexture{}, dir.path() / "empty.png", error));
    EXPECT_FALSE(error.empty());
    const RenderTexture tiny{1, 1, {Rgb(1, 2, 3)}};
    EXPECT_FALSE(WritePng(tiny, dir.path() / "no_such_folder" / "x.png", error));
    EXPECT_NE(error.find("x.png"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
