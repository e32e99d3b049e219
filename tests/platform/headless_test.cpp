#include "platform/headless/headless.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/time.h"
#include "support/headless_game.h"

namespace qv {
namespace {

TEST(HeadlessClockTest, RunForAdvancesWholeFramesOfASixtiethOfASecond) {
    test::HeadlessGame game(64, 64);
    ASSERT_TRUE(headless::Step());
    EXPECT_EQ(Time::frameCount, 1);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 1.0f / 60);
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
    EXPECT_FALSE(headless::RunUntil([] { return false; }, 0.5));
    EXPECT_EQ(Time::frameCount, 40);
}

TEST(HeadlessClockTest, SteppingWithoutTheHeadlessEngineIsAnError) {
    Engine::Get().Shutdown();
    EXPECT_THROW(headless::Step(), std::logic_error);
    EXPECT_THROW(headless::RunFor(1), std::logic_error);
}

}  // namespace
}  // namespace qv
