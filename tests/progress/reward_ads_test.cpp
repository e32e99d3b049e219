// Items paid by rewarded ads in a round, through the real ad manager and this build's house ads: the charge
// popup's free item, the continue paid by an ad, and the random item of the reward offer.

#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/local/house_ads.h"
#include "platform/popup.h"
#include "screens/ui_manager.h"
#include "services/ad_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

class RewardAdsTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    UIManager& ui() { return Instance<UIManager>(); }
    HouseAdService& houseAds() { return static_cast<HouseAdService&>(Instance<AdManager>().adService()); }

    void DealRow(int stageNum, int tiles, int typeCount) {
        Deal(stageNum, test::RowStage(tiles, typeCount));
        SettleBoard();
    }
    // Watches the ad that is up to its end and closes it.
    void WatchAd() {
        game.Frames(2);  // the card goes up on the next frame
        ASSERT_TRUE(houseAds().IsShowingFullScreenAd());
        game.RunFor(houseAds().settings.countdownSeconds + 0.1);
        houseAds().fullScreenView()->close->Click();
        game.RunFor(0.5);
    }
};

TEST_F(RewardAdsTest, AnAdFromTheChargePopupPaysTwoAndUsesOneAtOnce) {
    ASSERT_TRUE(Instance<AdManager>().IsReadyRewardAd());
    DealRow(2, 6, 6);
    Pick(BoardTile(1, 0), 0.5);
    player().item1Count = 0;
    gm().OnClickedButton1();
    ASSERT_TRUE(ui().IsActivedChargePopup());

    player().CallRewardAdItem1();
    WatchAd();
    EXPECT_FALSE(ui().IsActivedChargePopup());
    EXPECT_EQ(player().item1Count, 1);
    game.RunFor(1.0);
    EXPECT_TRUE(BoardTile(1, 0).isOn);
}

TEST_F(RewardAdsTest, AnAdClosedBeforeItsEndPaysNothing) {
    DealRow(2, 6, 6);
    Pick(BoardTile(1, 0), 0.5);
    player().item1Count = 0;
    player().CallRewardAdItem1();
    game.Frames(2);
    ASSERT_TRUE(houseAds().IsShowingFullScreenAd());
    houseAds().fullScreenView()->close->Click();
    game.RunFor(1.0);
    EXPECT_EQ(player().item1Count, 0);
    EXPECT_FALSE(BoardTile(1, 0).isOn);
}

TEST_F(RewardAdsTest, TheBackKeyDuringAnAdStaysWithTheAd) {
    DealRow(2, 6, 6);
    player().CallRewardAdItemRandom();
    game.Frames(2);
    ASSERT_TRUE(houseAds().IsShowingFullScreenAd());
    Engine::Get().events().SetBackKeyHeld(true);
    game.RunFor(1.2);  // held: the game would act at 0, 0.5 and 1.0 s
    Engine::Get().events().SetBackKeyHeld(false);
    EXPECT_FALSE(ui().IsActivedOptionPopup());
    EXPECT_TRUE(houseAds().IsShowingFullScreenAd());

    // With the ad gone the key reaches the round again.
    houseAds().fullScreenView()->close->Click();
    game.RunFor(1.0);
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    Engine::Get().events().SetBackKeyHeld(false);
    EXPECT_TRUE(ui().IsActivedOptionPopup());
}

TEST_F(RewardAdsTest, AContinuePaidByAnAdUsesNoItem) {
    LoseRound(2);
    ASSERT_TRUE(ui().objPopupFailed->IsActive());
    player().item4Count = 0;
    gm().OnClickedButton4();
    ASSERT_TRUE(ui().IsActivedChargePopup());

    player().CallRewardAdContinue();
    WatchAd();
    EXPECT_FALSE(ui().IsActivedEndPopup());
    EXPECT_FALSE(ui().IsActivedChargePopup());
    EXPECT_TRUE(gm().isPlayable);
    EXPECT_EQ(player().item4Count, 0);
}

TEST_F(RewardAdsTest, TheRewardOfferPaysARandomItemAndShowsIt) {
    DealRow(2, 6, 2);
    gm().OnClickedRewardAdButton();
    ASSERT_TRUE(ui().IsActivedRewardPopup());
    const int before = player().item1Count + player().item2Count + player().item3Count + player().item4Count;
    player().CallRewardAdItemRandom();
    WatchAd();
    EXPECT_TRUE(player().IsActiveRewardResultPopup());
    EXPECT_FALSE(ui().IsActivedRewardPopup());
    EXPECT_EQ(player().item1Count + player().item2Count + player().item3Count + player().item4Count,
              before + 2);
}

}  // namespace
}  // namespace qv
