// The menu canvas's delayed hiding and the back key's real-time repeat guard.

#include <gtest/gtest.h>

#include <vector>

#include "platform/engine.h"
#include "platform/time.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

using MenuCanvasTest = test::MainSceneTest;

TEST_F(MenuCanvasTest, CallHideMenuCanvasHidesItAFifthOfASecondLater) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.CallHideMenuCanvas();
    game.Frames(11);  // 11 / 60 s
    EXPECT_TRUE(player.objMenuCanvas->activeSelf());
    game.Frames(1);
    EXPECT_FALSE(player.objMenuCanvas->activeSelf());
}

// The guard runs on real time: a game whose time is slowed or stopped repeats the key all the same.
class HeldBackKeyTest : public test::MainSceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(HeldBackKeyTest, AKeyHeldForOnePointTwoSecondsActsAtZeroHalfAndOneSecond) {
    Time::timeScale = GetParam();
    // Each call of the menu's handler opens the quit popup or closes it again.
    MenuManager& menu = Instance<MenuManager>();
    const double start = Time::unscaledTime;
    std::vector<double> calls;
    bool wasOpen = menu.IsActiveQuitPopup();
    Engine::Get().events().SetBackKeyHeld(true);
    while (Time::unscaledTime - start < 1.2 - 1e-9) {
        game.Frames(1);
        if (menu.IsActiveQuitPopup() != wasOpen) calls.push_back(Time::unscaledTime - start);
        wasOpen = menu.IsActiveQuitPopup();
    }
    Engine::Get().events().SetBackKeyHeld(false);
    game.RunFor(1.0);
    Time::timeScale = 1;

    ASSERT_EQ(calls.size(), 3u);
    // Each repeat comes on the first frame whose update sees the guard over: a frame or two late.
    const double frame = 1.0 / 60;
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_GE(calls[i], 0.5 * static_cast<double>(i)) << "call " << i;
        EXPECT_LE(calls[i], 0.5 * static_cast<double>(i) + 3 * frame) << "call " << i;
    }
    EXPECT_TRUE(menu.IsActiveQuitPopup()) << "opened, closed, opened; nothing after the key is let go";
}

INSTANTIATE_TEST_SUITE_P(TimeScales, HeldBackKeyTest, ::testing::Values(1.0f, 0.0f));

}  // namespace
}  // namespace qv
