// A tall phone shows the banner at the top: the menu's top content and the round's top bar lie below its
// strip, where taps reach them, and the board stays clear of the bar.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/local/house_ads.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "services/ad_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

class BannerLayoutTest : public ::testing::Test {
  protected:
    BannerLayoutTest() {
        System::SetLanguageOverride("en");
        // As the title stores it on this screen: tall enough for the banner.
        keys::DisplayRatio.Write(2340.0f / 1080);
        SceneManager::Get().LoadScene("MainScene");
        EXPECT_TRUE(headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10));
        Instance<AdManager>().ShowBannerAd();
        game.Frames(1);
    }
    const HouseAdService& houseAds() {
        return static_cast<HouseAdService&>(Instance<AdManager>().adService());
    }
    Rect Bounds(const std::string& path) {
        const Element* e = SceneManager::Get().active()->root().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return e ? e->ScreenBounds() : Rect{};
    }
    // Below the banner's strip, and nothing else over it: a tap at its centre reaches it, or reaches nothing
    // when it takes no taps itself.
    void ExpectClearOfTheBanner(const std::string& path) {
        const float stripBottom = houseAds().bannerView()->strip->element()->ScreenBounds().h;
        const Rect r = Bounds(path);
        EXPECT_GE(r.y, stripBottom) << path;
        const Element* hit =
            Engine::Get().events().Raycast(SceneManager::Get().active()->RootsInDrawOrder(), r.Center());
        const Element* target = SceneManager::Get().active()->root().Find(path);
        bool reached = false;
        for (const Element* e = hit; e; e = e->parent())
            reached = reached || e == target;
        const bool takesTaps = target && target->Get<Button>();
        EXPECT_TRUE(takesTaps ? reached : (!hit || reached))
            << path << " is covered by " << (hit ? hit->FullPath() : "nothing");
    }

    void StartRound() {
        // A start without an interstitial, so nothing but the banner lies over the round.
        Instance<MenuManager>().isFirstGame = true;
        Instance<PlayerInfoManager>().currentStageNum = 8;
        Instance<MenuManager>().StartGame();
        game.RunFor(3);
        ASSERT_TRUE(Instance<PlayerInfoManager>().IsGameMode);
        ASSERT_EQ(Instance<GameMaster>().objTileSlot->rect.anchoredPosition, GameMaster::kBoardRest);
    }
    // The board's top row starts below the bar: its tiles' pictures reach 381 units over the board's place.
    void ExpectTheBoardBelowTheBar() {
        const Element& slot = *Instance<GameMaster>().objTileSlot;
        const float unit = slot.toScreen().axisX.x;
        const float boardTop = slot.ScreenPosition().y - 381 * unit;
        for (const char* part : {"objOptionButton", "objStarGauge"}) {
            const Rect r = Bounds(kTop + part);
            EXPECT_GE(boardTop, r.y + r.h) << part;
        }
    }

    const std::string kTop = "BoardCamera/GameCanvas/objHudTop/";
    test::HeadlessGame game{1080, 2340};
};

TEST_F(BannerLayoutTest, TheMenuAndTheRoundsTopBarLieBelowTheBannersStrip) {
    ASSERT_TRUE(houseAds().IsBannerVisible());
    ASSERT_GT(houseAds().bannerView()->strip->element()->ScreenBounds().h, 0);
    ExpectClearOfTheBanner("MenuCanvas/objMenuCanvas/objMenuStage");
    EXPECT_GE(Bounds("MenuCanvas/objMenuCanvas/imageMenuLogo").y,
              houseAds().bannerView()->strip->element()->ScreenBounds().h);

    StartRound();
    for (const char* part : {"objOptionButton", "objRewardAdButton", "textCurrentStage", "objStarGauge"})
        ExpectClearOfTheBanner(kTop + part);
    ExpectTheBoardBelowTheBar();
}

// The banner stays up once shown: a tall window that showed it, made short and then wide, still has the
// whole layout below the strip, the board clear of the bar and the menu's logo clear of its panel.
TEST_F(BannerLayoutTest, AWindowMadeShortOrWideKeepsTheWholeLayoutBelowTheStrip) {
    StartRound();
    for (const auto& [width, height] : {std::pair{450, 800}, std::pair{1280, 720}}) {
        game.Resize(width, height);
        game.Frames(2);
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        ASSERT_TRUE(houseAds().IsBannerVisible());
        for (const char* part : {"objOptionButton", "objRewardAdButton", "textCurrentStage", "objStarGauge"})
            ExpectClearOfTheBanner(kTop + part);
        ExpectTheBoardBelowTheBar();
        const Rect item = Bounds("BoardCamera/GameCanvas/objHudBottom/objItemButton1");
        EXPECT_LE(item.y + item.h, height);
    }
    Instance<GameMaster>().ReturnMenu();
    game.RunFor(2);
    const Rect logo = Bounds("MenuCanvas/objMenuCanvas/imageMenuLogo");
    const Rect titleChar = Bounds("MenuCanvas/objMenuCanvas/imageTitleChar");
    const Rect panel = Bounds("MenuCanvas/objMenuCanvas/objMenuStage");
    EXPECT_GE(logo.y, houseAds().bannerView()->strip->element()->ScreenBounds().h);
    // The title character stands between the logo and the panel.
    EXPECT_LE(logo.y + logo.h, titleChar.y + titleChar.h / 4);
    EXPECT_LE(titleChar.y + titleChar.h, panel.y);
}

}  // namespace
}  // namespace qv
