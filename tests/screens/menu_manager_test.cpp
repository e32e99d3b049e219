// The menu: the screen fit, the captions its loading sequence prepares, the start of a game with its ads,
// the back key, the review link.

#include "screens/menu_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/config.h"
#include "platform/engine.h"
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

// Each press closes the first open popup of the order: stage, cross-promotion, quit, option.
TEST_F(MenuTest, TheBackKeyClosesTheMenuPopupsInItsOrder) {
    menu().ShowOptionPopup();
    menu().ShowQuitPopup();
    menu().ShowCrossPopup();
    menu().ShowStagePopup();
    using IsOpen = bool (MenuManager::*)() const;
    const IsOpen order[] = {&MenuManager::IsActiveStagePopup, &MenuManager::IsActiveCrossPopup,
                            &MenuManager::IsActiveQuitPopup, &MenuManager::IsActiveOptionPopup};
    for (size_t closed = 0; closed < std::size(order); ++closed) {
        menu().OnClickedReturnKey();
        for (size_t i = 0; i < std::size(order); ++i)
            EXPECT_EQ((menu().*order[i])(), i > closed) << "press " << closed << ", popup " << i;
    }
    menu().OnClickedReturnKey();
    EXPECT_TRUE(menu().IsActiveQuitPopup());
}

// Below stage 8 no ad comes; the first start from stage 8 on brings the interstitial and, 0.5 s later, the
// banner; a later start no interstitial.
TEST_F(MenuTest, StartsFromStage8AskForTheInterstitialOnceAndTheBannerHalfASecondLater) {
    Instance<AdManager>().isRemovedBanner = false;
    const auto start = [&](int stage) {
        if (player().IsGameMode) gm().ReturnMenu();
        game.RunFor(0.1);
        player().currentStageNum = stage;
        menu().StartGame();
        game.Frames(2);
    };
    start(3);
    EXPECT_FALSE(houseAds().IsShowingFullScreenAd());
    game.RunFor(1.0);
    EXPECT_FALSE(houseAds().IsBannerVisible());
    EXPECT_FALSE(menu().isFirstGame);

    start(8);
    EXPECT_TRUE(houseAds().IsShowingFullScreenAd());
    game.RunFor(0.4);
    EXPECT_FALSE(houseAds().IsBannerVisible());
    game.RunFor(0.1);
    EXPECT_TRUE(houseAds().IsBannerVisible());

    game.RunFor(houseAds().settings.countdownSeconds);
    houseAds().fullScreenView()->close->Click();
    start(9);
    EXPECT_FALSE(houseAds().IsShowingFullScreenAd());
    EXPECT_TRUE(houseAds().IsBannerVisible());
}

// Half a centimetre of the screen: at 160 dpi, 31 pixels.
TEST_F(MenuTest, TheDragThresholdIsHalfACentimetreOfTheScreen) {
    EXPECT_FLOAT_EQ(menu().dragThresholdCM, 0.5f);
    EXPECT_EQ(Engine::Get().events().dragThreshold, 31);
}

TEST_F(MenuTest, TheStoreLinksAndTheSixOtherGamesOpenTheirPages) {
    const size_t before = System::OpenedUrls().size();
    menu().ShowGoolgeStorePage();
    for (int n = 0; n <= MenuManager::iCrossGameCount + 1; ++n)
        menu().OnClickedCrossButton(n);  // 0 and 7 are no buttons
    const std::vector<std::string> opened(System::OpenedUrls().begin() + static_cast<long>(before),
                                          System::OpenedUrls().end());
    ASSERT_EQ(opened.size(), 7u);
    EXPECT_EQ(opened[0], Config::String("links.developerPage"));
    for (int n = 1; n <= MenuManager::iCrossGameCount; ++n)
        EXPECT_EQ(opened[static_cast<size_t>(n)],
                  Config::String("links.crossPromotion." + std::to_string(n - 1)));
}

// A store link in the configuration that is not http(s) is not opened.
TEST_F(MenuTest, AStoreLinkThatIsNotAWebLinkIsNotOpened) {
    nlohmann::json config = Config::Root();
    config["links"]["developerPage"] = "file:///etc/passwd";
    Config::Use(config);
    const size_t before = System::OpenedUrls().size();
    menu().ShowGoolgeStorePage();
    Config::Use(std::nullopt);
    EXPECT_EQ(System::OpenedUrls().size(), before);
}

TEST_F(MenuTest, TheReviewPageIsRememberedAndOpened) {
    menu().ShowReviewPage();
    EXPECT_EQ(test::Stored(keys::ReviewCheck), 1);
    ASSERT_FALSE(System::OpenedUrls().empty());
    EXPECT_EQ(System::OpenedUrls().back().rfind("https://", 0), 0u);
}

}  // namespace
}  // namespace qv
