/*
 * Drives the headless engine by hand and checks its clock, its screen and its refusal to step when
 * it is not running. Time moves only through the calls a test makes, in frames of a sixtieth of a
 * second, so exact frame counts can be expected.
 */
#include "platform/headless/headless.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/picture.h"

namespace qv {
namespace {

TEST(HeadlessClockTest, RunForAdvancesWholeFramesOfASixtiethOfASecond) {
    test::HeadlessGame game(64, 64);
    ASSERT_TRUE(headless::Step());
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60);
    // 0.4 s is 24 frames, which takes the count from 1 to 25.
    ASSERT_TRUE(headless::RunFor(0.4));
    EXPECT_EQ(Time::frameCount, 25);
    EXPECT_NEAR(Time::unscaledTime, 25.0 / 60, 1e-9);
    ASSERT_TRUE(headless::RunFor(0.01));  // part of a frame is one frame
    EXPECT_EQ(Time::frameCount, 26);
    ASSERT_TRUE(headless::RunFor(0));
    EXPECT_EQ(Time::frameCount, 26);
}

TEST(HeadlessClockTest, RunUntilStopsWhenTheConditionHoldsOrTheLimitPasses) {
    test::HeadlessGame game(64, 64);
    EXPECT_TRUE(headless::RunUntil([] { return true; }, 1));
    EXPECT_EQ(Time::frameCount, 0);  // already true: no frame runs
    EXPECT_TRUE(headless::RunUntil([] { return Time::frameCount == 10; }, 1));
    EXPECT_EQ(Time::frameCount, 10);
    // The limit of 0.5 s is 30 frames, counted from this call and not from the start: 10 + 30 =
    // 40.
    EXPECT_FALSE(headless::RunUntil([] { return false; }, 0.5));
    EXPECT_EQ(Time::frameCount, 40);
}

TEST(HeadlessScreenTest, AResizedScreenDrawsAtItsNewSizeAndABadSizeChangesNothing) {
    std::unique_ptr<Backend> backend = MakeHeadlessBackend(64, 64);
    std::string error;
    ASSERT_TRUE(backend->Resize(100, 40, error)) << error;
    EXPECT_EQ(backend->ScreenSize(), (Vec2{100, 40}));
    Element root("Canvas");
    Element& fill = root.AddChild("Fill");
    // Anchors in opposite corners and no extra size stretch the element over the screen, so the
    // last pixel (99, 39) is red only if the drawing grew too.
    fill.rect.anchorMin = {0, 0};
    fill.rect.anchorMax = {1, 1};
    fill.rect.sizeDelta = {0, 0};
    fill.color = {1, 0, 0, 1};
    fill.Add<Image>();
    LayoutRoot(root, backend->ScreenSize());
    RenderTexture shot;
    ASSERT_TRUE(backend->RenderOffscreen({&root}, shot, error)) << error;
    EXPECT_EQ(shot.width, 100);
    EXPECT_EQ(shot.height, 40);
    EXPECT_EQ(shot.At(99, 39), test::Rgb(255, 0, 0));

    EXPECT_FALSE(backend->Resize(-1, 40, error));
    EXPECT_NE(error.find("-1 x 40"), std::string::npos) << error;
    EXPECT_EQ(backend->ScreenSize(), (Vec2{100, 40}));
}

TEST(HeadlessClockTest, SteppingWithoutTheHeadlessEngineIsAnError) {
    // The engine is one per process, so it is shut down first to be sure that none is running.
    Engine::Get().Shutdown();
    EXPECT_THROW(headless::Step(), std::logic_error);
    EXPECT_THROW(headless::RunFor(1), std::logic_error);
}

}  // namespace
}  // namespace qv
