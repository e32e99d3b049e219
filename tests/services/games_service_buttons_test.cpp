// The games service's two buttons in the real main scene, on the menu and in the round's option popup:
// tapped as a player taps them, the first signs a fresh install in and every one opens its screen.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/local/local_games_service.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

class GamesServiceButtonsTest : public test::MainSceneTest {
  protected:
    Element* Find(const std::string& path) { return SceneManager::Get().active()->root().Find(path); }
    // A press and a release on the middle of the element, through the event system.
    void Tap(const Element& e) {
        const Vec2 at = e.ScreenBounds().Center();
        for (const RawPointer& r : {test::Down(at.x, at.y), test::Up(at.x, at.y)}) {
            Engine::Get().events().Queue(r);
            game.Frames(1);
        }
    }
    bool ScreenShown(const std::string& screen) {
        const Element* e = SceneManager::Get().active()->root().Find("GamesServiceOverlay/" + screen);
        return e && e->activeInHierarchy();
    }
};

TEST_F(GamesServiceButtonsTest, TheMenuAndTheOptionPopupOpenTheLeaderboardAndTheAchievements) {
    ASSERT_EQ(keys::LoginLog.Read(), 0);
    const std::string menu = "MenuCanvas/objMenuCanvas/objMenuGamesService/";
    const std::string option = "BoardCamera/GameCanvas/objPopupOption/imagePopupOptionPanel/";
    struct Case {
        std::string button;
        const char* screen;
    } cases[] = {
        {menu + "objButtonMenuLeaderboard", "LeaderboardScreen"},
        {menu + "objButtonMenuAchievements", "AchievementsScreen"},
        {option + "objButtonOptionLeaderboard", "LeaderboardScreen"},
        {option + "objButtonOptionAchievements", "AchievementsScreen"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        if (c.button.starts_with(option) && !Instance<UIManager>().IsActivedOptionPopup()) {
            Deal(3, test::RowStage(6, 2));
            SettleBoard();
            Instance<UIManager>().ShowOptionPopup();
            game.Frames(1);
        }
        const Element* button = Find(c.button);
        ASSERT_NE(button, nullptr);
        Tap(*button);
        // The first tap of a fresh install signs in first.
        game.RunFor(LocalGamesService::kSignInSeconds);
        EXPECT_TRUE(ScreenShown(c.screen));
        EXPECT_EQ(keys::LoginLog.Read(), 2);
        // The back key closes the service's screen and nothing of the game.
        PressBack();
        EXPECT_FALSE(ScreenShown(c.screen));
    }
    EXPECT_TRUE(Instance<UIManager>().IsActivedOptionPopup());
}

}  // namespace
}  // namespace qv
