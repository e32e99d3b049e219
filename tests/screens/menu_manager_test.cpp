// The menu: the screen fit, the captions its loading sequence prepares, the start of a game with its ads,
// the back key, the review link.

#include "screens/menu_manager.h"

#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/headless.h"
#include "platform/local/house_ads.h"
#include "platform/sdl/text_render.h"
#include "platform/system.h"
#include "platform/text_prepare.h"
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
    int width, height;
    float referenceHeight;
    float match;
    float cameraSize;
};

class ScreenFitTest : public ::testing::TestWithParam<FitCase> {
  protected:
    void ExpectFit(const FitCase& fit) {
        const MenuManager& menu = Instance<MenuManager>();
        for (const CanvasScaler* scaler :
             {menu.canvasScalerGame, menu.canvasScalerMenu, menu.canvasScalerPlayer}) {
            EXPECT_NEAR(scaler->referenceResolution.y, fit.referenceHeight, 0.05);
            EXPECT_EQ(scaler->referenceResolution.x, 720);
            EXPECT_EQ(scaler->matchWidthOrHeight, fit.match);
        }
        EXPECT_NEAR(menu.cameraBoard->orthographicSize, fit.cameraSize, 0.0005);
    }
};

// The menu fits the screen it starts on, and fits it again when the window changes to another shape
// and back; the ratio the title stored is left as it was.
TEST_P(ScreenFitTest, CanvasesAndTheBoardCameraFollowTheScreen) {
    const FitCase c = GetParam();
    test::HeadlessGame game(c.width, c.height);
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
    ExpectFit(c);

    const bool byWidth = c.match == 0;
    game.Resize(byWidth ? 1280 : 720, byWidth ? 720 : 1440);
    game.Frames(1);
    EXPECT_NE(Instance<MenuManager>().canvasScalerGame->matchWidthOrHeight, c.match);
    game.Resize(c.width, c.height);
    game.Frames(1);
    ExpectFit(c);
    EXPECT_EQ(test::Stored(keys::DisplayRatio), std::nullopt);
}

// Ratios 2.0, 1.5 and 1.775, and a landscape window, which keeps the whole reference on screen by its
// height.
INSTANTIATE_TEST_SUITE_P(Screens, ScreenFitTest,
                         ::testing::Values(FitCase{720, 1440, 1438.2f, 0, 5.6094f},
                                           FitCase{720, 1080, 1280, 1, 5},
                                           FitCase{400, 710, 1276.4f, 0, 4.986f},
                                           FitCase{1280, 720, 1280, 1, 5}));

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

// The loading sequence prepared every caption the scene holds hidden, the popups' among them: each one,
// shown with whatever hides it, is drawn without opening a font.
TEST_F(MenuTest, EveryHiddenCaptionIsDrawnWithoutOpeningAFontOnceLoaded) {
    const std::vector<const Text*> hidden = HiddenTexts(*SceneManager::Get().active());
    ASSERT_GT(hidden.size(), 40u);
    const sdl::TextRenderer& fonts = sdl::TextRenderer::Get();
    for (const Text* text : hidden) {
        std::vector<Element*> shown;
        for (Element* e = text->element(); e; e = e->parent())
            if (!e->activeSelf()) e->SetActive(true), shown.push_back(e);
        const long before = fonts.fontsOpened();
        game.Frames(1);
        EXPECT_EQ(fonts.fontsOpened(), before) << text->element()->FullPath();
        for (Element* e : shown)
            e->SetActive(false);
    }
}

// The loading screen never shows again, so its backdrop and logo are not kept as textures for the rest of the
// game.
TEST_F(MenuTest, TheLoadingScreenLetsItsPicturesGoOnceDone) {
    int pictures = 0;
    menu().objLoadingObj->ForEach([&](Element& e) {
        if (const auto* image = e.Get<Image>(); image && image->sprite) ++pictures;
    });
    EXPECT_EQ(pictures, 0);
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
