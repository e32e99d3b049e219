/*
 * Drives AdManager inside a headless game and checks what comes of it: the banner, interstitials,
 * rewarded payouts, the wait frame and the records left in files. Each test calls StartApp, which
 * builds a game, puts in a HouseAdService with chosen timings and initialises it; FinishLoads then
 * makes the ads ready to show. Requests go in through ads(), and the outcome is read from house,
 * the same service seen from its other side. Time passes by running frames, so a deadline is
 * tested one frame short of it and again one frame later.
 */
#include "services/ad_manager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/config.h"
#include "platform/files.h"
#include "platform/local/house_ads.h"
#include "platform/local/local_analytics.h"
#include "platform/local/local_attribution.h"
#include "platform/popup.h"
#include "platform/scene.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "services/analytics_manager.h"
#include "support/headless_game.h"

namespace qv {
namespace {

// Subtracted from a wait to stop just before its deadline, where the awaited change must not have
// happened yet.
constexpr double kFrame = 1.0 / 60;

// Short waits keep the runs brief, while a fill rate of 1 and no display failures give the tests
// ads they can count on. Tests that need a slow load or a failing display change a copy.
HouseAdSettings Quick() {
    HouseAdSettings s;
    s.initSeconds = 0.5;
    s.loadSeconds = 1.0;
    s.fillRate = 1.0;
    s.displayFails = false;
    s.countdownSeconds = 2.0;
    s.bannerHeight = 100;
    return s;
}

class AdManagerTest : public ::testing::Test {
  protected:
    // The folders in use are remembered before the body redirects them, so the destructor can put
    // them back for whatever runs next in the process.
    AdManagerTest() : savedData_(Files::DataDir()), savedCache_(Files::CacheDir()) {
        Files::Configure(dir_.path(), dir_.path());
    }
    // The order matters: the game goes first, while the folders still point at the temporary
    // directory, then the clock and the folders are restored. The directory itself is a member and
    // outlives this body.
    ~AdManagerTest() override {
        game_.reset();
        System::SetClockOverride(std::nullopt);
        Files::Configure(savedData_, savedCache_);
    }

    // The main scene on a screen of this size after its loading sequence, with AdManager brought up again
    // over house ads of these settings; returns once the service is initialised.
    void StartApp(HouseAdSettings settings = Quick(), int width = 720, int height = 1280) {
        // Ends the previous game before the next one is built. Assignment alone would construct
        // the new one while the old one still existed.
        game_.reset();
        game_ = std::make_unique<test::HeadlessGame>(width, height);
        Files::Configure(dir_.path(), dir_.path());  // where the test reads what the services wrote
        System::SetLanguageOverride("en");
        // Height over width, 1280 / 720 = 1.78 by default, stored before the scene loads so that
        // the scene starts with the ratio of this screen.
        keys::DisplayRatio.Write(static_cast<float>(height) / width);
        SceneManager::Get().LoadScene("MainScene");
        // The menu's loading sequence brings the ad and analytics services up within its first 3 s.
        game_->RunFor(3);
        auto service = std::make_unique<HouseAdService>(settings);
        // The raw pointer is kept before ownership moves to AdManager in the next line; after the
        // move, service is empty.
        house = service.get();
        ads().UseAdService(std::move(service));
        ads().Init();
        game().RunFor(settings.initSeconds);
        // ASSERT macros return from the function they stand in, so a helper that uses them has to
        // return void.
        ASSERT_TRUE(house->IsInitialized());
    }
    // Counts from the moment the loads start, and adds a frame so that a load due at the very end
    // has completed. With Quick() that is 1.0 s and one frame.
    void FinishLoads() { game().RunFor(house->settings.loadSeconds + kFrame); }
    // Seconds since the last interstitial or rewarded ad closed, by the game's clock.
    double SinceLastAd() { return System::NowSeconds() - ads().adTime; }

    // Taps the ad's close button, once it is there, and lets the hidden event arrive.
    void CloseAd() {
        ASSERT_TRUE(house->IsShowingFullScreenAd());
        Button& close = *house->fullScreenView()->close;
        // Waits only while the button is hidden. An ad whose button is already there is closed at
        // once, which lets a test close a rewarded ad before its countdown has ended.
        if (!close.element()->activeInHierarchy()) game().RunFor(house->settings.countdownSeconds);
        close.Click();
        game().Frames(1);
    }

    // What the stage flow does on "next" after clearing a stage of index 7..19: true when an interstitial
    // came up (it is closed again).
    bool NextAfterAlternatingStageClear() {
        // With adCount at 0 the turn is used up by counting to 1, without an ad. At 1 the count
        // returns to 0 and an ad is requested, but only if the timer allows it; otherwise neither
        // branch runs and the turn is kept for the next clear.
        AdManager& a = ads();
        if (a.adCount < 1) {
            a.AddAdCount();
        } else if (a.IsAdAvailableTimeStage()) {
            a.InitAdCount();
            a.ShowInterstitialAd();
        }
        // The request takes effect with the next frame, so the screen is looked at after it.
        game().Frames(1);
        const bool shown = house->IsShowingFullScreenAd();
        if (shown) {
            CloseAd();
            // Showing an ad uses up its unit. Waiting for the reload here keeps a later turn from
            // failing merely because nothing is loaded.
            FinishLoads();
        }
        return shown;
    }

    test::HeadlessGame& game() { return *game_; }
    AdManager& ads() { return Instance<AdManager>(); }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    bool WaitFrameOn() { return player().objWaitBlackFrame->activeSelf(); }

    // Declared before the game so that it is destroyed after it.
    test::TempDir dir_;
    std::filesystem::path savedData_, savedCache_;
    std::unique_ptr<test::HeadlessGame> game_;
    // Not owned: AdManager holds the service. StartApp replaces it, so a copy of this pointer must
    // not be kept across a second call.
    HouseAdService* house = nullptr;
};

// Proportion alone does not decide: 1080 x 2340 has a ratio of 2.17 and gets the banner, while 600
// x 1280 has 2.13 and does not. 1080 x 1920, at 1.78, gets none either.
TEST_F(AdManagerTest, TheBannerShowsOnlyOnTallElongatedScreens) {
    struct Case {
        int width, height;
        bool shown;
    } cases[] = {{1080, 2340, true}, {1080, 1920, false}, {600, 1280, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        StartApp(Quick(), c.width, c.height);
        FinishLoads();
        EXPECT_EQ(ads().isRemovedBanner, !c.shown);
        ads().ShowBannerAd();
        game().Frames(1);
        EXPECT_EQ(house->IsBannerVisible(), c.shown);
        if (c.shown) {
            const Element& strip = *house->bannerView()->strip->element();
            // An alpha of 0 makes the strip behind the banner invisible. Its bounds start at y = 0
            // and are centred across the screen, at 540 on a width of 1080.
            EXPECT_EQ(strip.color, (Color{0, 0, 0, 0}));
            EXPECT_FLOAT_EQ(strip.ScreenBounds().y, 0);
            EXPECT_FLOAT_EQ(strip.ScreenBounds().Center().x, c.width / 2.0f);
        }
    }
}

TEST_F(AdManagerTest, InitLoadsBothUnitsAndAllowsAnInterstitialAtOnce) {
    StartApp();
    // Both loads are already running when initialisation ends, without any request for an ad.
    EXPECT_TRUE(ads().isLoadingInterstitialAd);
    EXPECT_TRUE(ads().isLoadingRewardedAd);
    // A count of 1 is what makes the first alternating stage clear a turn with an ad.
    EXPECT_EQ(ads().adCount, 1);
    FinishLoads();
    EXPECT_FALSE(ads().isLoadingInterstitialAd);
    EXPECT_FALSE(ads().isLoadingRewardedAd);
    EXPECT_TRUE(ads().IsReadyInterstitialAd());
    EXPECT_TRUE(ads().IsReadyRewardAd());
    EXPECT_TRUE(ads().IsAdAvailableTimeStage());
}

TEST_F(AdManagerTest, AClosedAdHoldsInterstitialsBackForThirtySecondsToTheFrame) {
    // One request opens an interstitial and the other a rewarded ad; both must start the same wait
    // when they close.
    for (void (AdManager::*request)() : {&AdManager::ShowInterstitialAd, &AdManager::LoadRewardAdContinue}) {
        StartApp();
        FinishLoads();
        (ads().*request)();
        game().Frames(1);
        CloseAd();
        EXPECT_FALSE(ads().IsAdAvailableTimeStage());
        // The game's clock runs with the frames, fractions of a second included.
        game().RunFor(30 - kFrame);
        EXPECT_FALSE(ads().IsAdAvailableTimeStage());
        game().Frames(1);
        EXPECT_TRUE(ads().IsAdAvailableTimeStage());
    }
    // A clock set back starts the wait again from the new present.
    ASSERT_TRUE(System::SetClockOverride(System::DateTimeAt(System::SecondsOf(System::Now()) - 3600)));
    // No frame has run since the clock went back, so it is this call that notices adTime lying in
    // the future and moves it to the present. Without that, interstitials would stay blocked for
    // an hour instead of 30 s.
    EXPECT_FALSE(ads().IsAdAvailableTimeStage());
    EXPECT_EQ(ads().adTime, System::NowSeconds());
    game().RunFor(30);
    EXPECT_TRUE(ads().IsAdAvailableTimeStage());
}

TEST_F(AdManagerTest, ClearsOfStagesSevenToNineteenAlternateWhileTheTimerAllows) {
    StartApp();
    FinishLoads();
    struct Step {
        double sinceLastAd;  // seconds since the last ad closed, at the clear
        bool ad;
        int adCountAfter;
    } steps[] = {
        {30, true, 0},     // the first turn may show an ad at once
        {31, false, 1},    // the turn after an ad shows none
        {32, true, 0},     //
        {8, false, 1},     //
        {29.9, false, 1},  // its turn, but a tenth of a second early: the count stays
        {30, true, 0},     // tried again at the next clear
    };
    for (const Step& s : steps) {
        // Runs only what is left of the interval. After a turn with an ad, reloading has already
        // taken about a second, so reaching 31 s needs roughly 30 more.
        game().RunFor(s.sinceLastAd - SinceLastAd());
        EXPECT_EQ(NextAfterAlternatingStageClear(), s.ad) << "at " << s.sinceLastAd;
        EXPECT_EQ(ads().GetAdCount(), s.adCountAfter) << "at " << s.sinceLastAd;
    }
}

TEST_F(AdManagerTest, ARewardedAdPaysWhatWasAskedForOnceItsCountdownHasEnded) {
    struct Case {
        const char* what;
        void (AdManager::*request)();
        // Game seconds between the reward and its payout; 0 means that the payout is expected in
        // the same frame as the reward.
        double payoutDelay;
        // Receives the counts from before the request and accepts any increase, so the amount paid
        // is not pinned down. The random case looks for the result popup and ignores the counts.
        std::function<bool(PlayerInfoManager&, int item1, int item2, int item3)> paid;
    } cases[] = {
        {"item 1", &AdManager::LoadRewardAdItem1, 0.2,
         [](PlayerInfoManager& p, int i1, int, int) { return p.item1Count > i1; }},
        {"item 2", &AdManager::LoadRewardAdItem2, 0.2,
         [](PlayerInfoManager& p, int, int i2, int) { return p.item2Count > i2; }},
        {"item 3", &AdManager::LoadRewardAdItem3, 0.2,
         [](PlayerInfoManager& p, int, int, int i3) { return p.item3Count > i3; }},
        {"random item", &AdManager::LoadRewardAdItemRandom, 0,
         [](PlayerInfoManager& p, int, int, int) { return p.objPopupRewardResult->IsActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartApp();
        FinishLoads();
        // Fetched after StartApp, which replaces the whole game, so the counts belong to this
        // case's run.
        PlayerInfoManager& p = player();
        const int i1 = p.item1Count, i2 = p.item2Count, i3 = p.item3Count;
        (ads().*c.request)();
        // The wait frame comes up within the request itself, before a frame has run.
        EXPECT_TRUE(WaitFrameOn());
        game().Frames(1);
        ASSERT_TRUE(house->IsShowingFullScreenAd());
        game().RunFor(house->settings.countdownSeconds - kFrame);
        EXPECT_FALSE(c.paid(p, i1, i2, i3));
        // The reward arrives with the end of the countdown, the payout after its delay on game time.
        game().Frames(1);
        if (c.payoutDelay > 0) {
            EXPECT_FALSE(c.paid(p, i1, i2, i3));
            game().RunFor(c.payoutDelay);
        }
        EXPECT_TRUE(c.paid(p, i1, i2, i3));
        CloseAd();
    }
}

TEST_F(AdManagerTest, ClosingARewardedAdEarlyPaysNothingAndTheWaitFrameGoesHalfASecondLater) {
    StartApp();
    FinishLoads();
    const int before = player().item1Count;
    ads().LoadRewardAdItem1();
    game().Frames(1);
    // Half of the 2 s countdown, so the reward has not been earned when the ad closes.
    game().RunFor(1);
    CloseAd();  // the hidden event arrives in this frame
    EXPECT_TRUE(WaitFrameOn());
    game().RunFor(0.5 - kFrame);
    EXPECT_TRUE(WaitFrameOn());
    game().Frames(1);
    EXPECT_FALSE(WaitFrameOn());
    // Long enough for a payout delayed by 0.2 s to have shown itself, and for the 1 s reload to
    // have finished.
    game().RunFor(5);
    EXPECT_EQ(player().item1Count, before);
    // The used unit loads again.
    EXPECT_TRUE(ads().IsReadyRewardAd());
}

TEST_F(AdManagerTest, ASecondRewardTapDuringALoadRestartsTheWatchdogAndTheWaitFrame) {
    HouseAdSettings slow = Quick();
    // Far longer than the test runs, so a loading flag that turns off can only mean that the
    // watchdog gave up.
    slow.loadSeconds = 100;
    StartApp(slow);
    ASSERT_TRUE(ads().isLoadingRewardedAd);

    ads().LoadRewardAdItem2();
    EXPECT_TRUE(WaitFrameOn());
    game().RunFor(3);
    EXPECT_FALSE(WaitFrameOn());
    game().RunFor(1);
    ads().LoadRewardAdItem2();  // 4 s after the first tap
    EXPECT_TRUE(WaitFrameOn());
    game().RunFor(2.5);
    EXPECT_TRUE(ads().isLoadingRewardedAd);  // the first watchdog would have given up by now
    game().RunFor(0.5);
    EXPECT_FALSE(WaitFrameOn());
    game().RunFor(3 - kFrame);
    EXPECT_TRUE(ads().isLoadingRewardedAd);
    game().Frames(1);
    EXPECT_FALSE(ads().isLoadingRewardedAd);
    // Giving up on the load must not open an ad.
    EXPECT_FALSE(house->IsShowingFullScreenAd());
}

TEST_F(AdManagerTest, AFailedOrClosedAdInAGameClosesTheOptionPopupAndLoadsAgain) {
    struct Case {
        const char* what;
        bool displayFails;
        void (AdManager::*request)();
        bool rewarded;
    } cases[] = {
        {"interstitial fails", true, &AdManager::ShowInterstitialAd, false},
        {"interstitial closed", false, &AdManager::ShowInterstitialAd, false},
        {"rewarded fails", true, &AdManager::LoadRewardAdContinue, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HouseAdSettings s = Quick();
        s.displayFails = c.displayFails;
        StartApp(s);
        FinishLoads();
        // The popup is opened in game mode before the request, so its closing can be put down to
        // the ad's end.
        player().IsGameMode = true;
        UIManager& ui = Instance<UIManager>();
        ui.ShowOptionPopup();
        (ads().*c.request)();
        game().Frames(2);
        // After a failed display there is no ad on screen, and CloseAd would stop at its first
        // assertion.
        if (!c.displayFails) CloseAd();
        EXPECT_FALSE(ui.IsActivedOptionPopup());
        EXPECT_EQ(c.rewarded ? ads().isLoadingRewardedAd : ads().isLoadingInterstitialAd, true);
        if (c.rewarded) {
            EXPECT_TRUE(WaitFrameOn());
            game().RunFor(0.5);
            EXPECT_FALSE(WaitFrameOn());
        }
        FinishLoads();
        EXPECT_TRUE(c.rewarded ? ads().IsReadyRewardAd() : ads().IsReadyInterstitialAd());
    }
}

TEST_F(AdManagerTest, RevenueGoesToAttributionAndAnalytics) {
    StartApp();
    FinishLoads();
    // Switched on by hand, so the impression does not depend on how the availability check turned
    // out.
    Instance<AnalyticsManager>().IsEnableAnalytics = true;
    ads().ShowInterstitialAd();
    game().Frames(1);
    const auto attribution = Files::ReadText(dir_.path() / LocalAttribution::kFileName);
    ASSERT_TRUE(attribution);
    // The file holds one JSON record per line and only the first is parsed. Without a line break,
    // find returns npos and substr yields the whole text.
    const nlohmann::json record = nlohmann::json::parse(attribution->substr(0, attribution->find('\n')));
    EXPECT_EQ(record["record"], "ad_revenue");
    EXPECT_EQ(record["mediationPlatform"], Config::String("ads.mediationPlatform"));
    EXPECT_EQ(record["currency"], "USD");
    EXPECT_EQ(record["revenue"], 0.0);
    EXPECT_EQ(record["adUnitId"], ads().interstitialAdUnitId);
    EXPECT_EQ(record["networkName"], "House");
    const auto analytics = Files::ReadText(dir_.path() / LocalAnalytics::kFileName);
    ASSERT_TRUE(analytics);
    // Searching the raw text lets other events stand in the same file.
    EXPECT_NE(analytics->find(R"("event":"ad_impression")"), std::string::npos) << *analytics;
    EXPECT_NE(analytics->find(R"("ad_format":"INTER")"), std::string::npos) << *analytics;
}

}  // namespace
}  // namespace qv
