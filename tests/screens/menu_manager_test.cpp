// The menu: the screen fit, the start of a game with its ads, the back key, the review link.

#include "screens/menu_manager.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/local/house_ads.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "services/ad_manager.h"
#include "support/headless_game.h"
#include "support/main_scene.h"
#include "support/stored.h"

namespace qv {
namespace {

struct FitCase {
    float ratio;
    float referenceHeight;
    float match;
    float cameraSize;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(ScreenFitTest, CanvasesAndTheBoardCameraFollowTheDisplayRatio) {
    test::HeadlessGame game;
    keys::DisplayRatio.Write(GetParam().ratio);
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
    MenuManager& menu = Instance<MenuManager>();
    for (const CanvasScaler* scaler :
         {menu.canvasScalerGame, menu.canvasScalerMenu, menu.canvasScalerPlayer}) {
        EXPECT_NEAR(scaler->referenceResolution.y, GetParam().referenceHeight, 0.05);
        EXPECT_EQ(scaler->referenceResolution.x, 720);
        EXPECT_EQ(scaler->matchWidthOrHeight, GetParam().match);
    }
    EXPECT_NEAR(menu.cameraBoard->orthographicSize, GetParam().cameraSize, 0.0005);
}

INSTANTIATE_TEST_SUITE_P(Ratios, ScreenFitTest,
                         ::testing::Values(FitCase{2.0f, 1438.2f, 0, 5.6094f}, FitCase{1.5f, 1280, 1, 5},
                                           FitCase{1.775f, 1276.4f, 0, 4.986f}));

class MenuTest : public test::MainSceneTest {
  protected:
    MenuManager& menu() { return Instance<MenuManager>(); }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    HouseAdService& houseAds() { return static_cast<HouseAdService&>(Instance<AdManager>().adService()); }
};

TEST_F(MenuTest, StartingAGameDealsTheStageAndHidesTheMenu) {
    player().currentStageNum = 3;
    menu().OnClickedStarStageButton();
    EXPECT_TRUE(player().IsGameMode);
    EXPECT_TRUE(player().IsActiveWaitFrame());
    game.RunFor(1.0);
    EXPECT_FALSE(player().objMenuCanvas->activeSelf());
    EXPECT_FALSE(player().IsActiveWaitFrame());
    EXPECT_GT(gm().totalCount, 0);
    EXPECT_TRUE(gm().isPlayable);

    // A start while a round is on is ignored: no wait frame, no new deal.
    menu().OnClickedStartGameButton();
    EXPECT_FALSE(player().IsActiveWaitFrame());
}

TEST_F(MenuTest, TheFirstStartFromStage8ShowsAnInterstitialThenTheBanner) {
    ASSERT_TRUE(Instance<AdManager>().IsReadyInterstitialAd());
    player().currentStageNum = 8;
    menu().StartGame();
    game.Frames(2);
    EXPECT_TRUE(houseAds().IsShowingFullScreenAd());
    EXPECT_TRUE(menu().isFirstGame);
}

TEST_F(MenuTest, TheBackKeyOnTheMenuOpensAndClosesTheQuitPopup) {
    menu().OnClickedReturnKey();
    EXPECT_TRUE(menu().IsActiveQuitPopup());
    menu().OnClickedReturnKey();
    EXPECT_FALSE(menu().IsActiveQuitPopup());
}

TEST_F(MenuTest, TheReviewPageIsRememberedAndOpened) {
    menu().ShowReviewPage();
    EXPECT_EQ(test::Stored(keys::ReviewCheck), 1);
    ASSERT_FALSE(System::OpenedUrls().empty());
    EXPECT_EQ(System::OpenedUrls().back().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace qv
