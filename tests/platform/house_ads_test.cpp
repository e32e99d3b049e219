/*
 * Runs the local ad service inside a headless game and follows ads from initialising through
 * loading and showing to closing. The fixture turns the service's callbacks into strings in one
 * list, so a test compares both which events came and their order. Time passes through the game's
 * frames, and taps go through the engine's event queue to the views the service builds in the
 * active scene. A unit has to be initialised for, loaded and then shown, in that order; the
 * failure test skips steps on purpose.
 */
#include "platform/local/house_ads.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/scene.h"
#include "support/headless_game.h"
#include "support/pointer.h"

namespace qv {
namespace {

constexpr const char* kInter = "inter-unit";
constexpr const char* kRewarded = "rewarded-unit";
constexpr const char* kBanner = "banner-unit";

// A game canvas with one button over the whole screen, to see whether taps get past the ad.
constexpr const char* kScene = R"({"roots": [{"name": "GameCanvas",
    "components": {"CanvasScaler": {"referenceResolution": [720, 1280]}},
    "children": [{"name": "buttonUnder", "anchor": "stretch", "components": {"Image": {}, "Button": {}}}]}]})";

// Short times and a certain fill keep the tests quick and repeatable. At 60 frames a second,
// initialising takes 30 frames, a load 60 and the countdown 180.
HouseAdSettings Quick() {
    HouseAdSettings s;
    s.initSeconds = 0.5;
    s.loadSeconds = 1.0;
    s.fillRate = 1.0;
    s.displayFails = false;
    s.countdownSeconds = 3.0;
    s.bannerHeight = 100;
    return s;
}

class HouseAdsTest : public ::testing::Test {
  protected:
    // The scene is made active before a service exists, as the ad views are built into the active
    // scene.
    HouseAdsTest() {
        SceneManager::Get().Activate(SceneManager::Get().Build("Ads", kScene, "Ads.json"));
        Fresh(Quick());
    }

    // A new service with these settings, its events written down in `events`.
    void Fresh(const HouseAdSettings& settings) {
        // Ends the old service before the new one is built. Assigning straight over it would have
        // both alive for a moment, with two sets of callbacks writing into the same lists.
        ads.reset();
        ads = std::make_unique<HouseAdService>(settings);
        events.clear();
        infos.clear();
        ads->SetEvents(AdFormat::Banner, Recorder("BANNER"));
        ads->SetEvents(AdFormat::Interstitial, Recorder("INTER"));
        ads->SetEvents(AdFormat::Rewarded, Recorder("REWARDED"));
    }

    void Initialize() {
        ads->SetSdkKey("house-test-key");
        ads->InitializeSdk();
        game.RunFor(ads->settings.initSeconds);
        // A failed ASSERT leaves this helper but not the test that called it, so the test goes on
        // and reports its own failures as well.
        ASSERT_TRUE(ads->IsInitialized());
    }

    // Loads the unit and lets the load finish; `events` starts empty afterwards.
    void Loaded(const std::string& unit, AdFormat format) {
        // Any format but Rewarded is loaded as an interstitial, so this is not for banners. The
        // load's outcome is not checked here, and its events are wiped below.
        format == AdFormat::Rewarded ? ads->LoadRewardedAd(unit) : ads->LoadInterstitial(unit);
        game.RunFor(ads->settings.loadSeconds);
        events.clear();
        infos.clear();
    }

    // Press and release are queued together and handled in the same frame. The tap therefore costs
    // one frame of time, which matters where a test counts seconds.
    void Tap(Vec2 at) {
        Engine::Get().events().Queue(test::Down(at.x, at.y));
        Engine::Get().events().Queue(test::Up(at.x, at.y));
        game.Frames(1);
    }
    Vec2 CentreOf(const Button& button) const { return button.element()->ScreenBounds().Center(); }
    Button& buttonUnder() {
        return *SceneManager::Get().active()->root().Find("GameCanvas/buttonUnder")->Get<Button>();
    }

    // Builds callbacks that write "TAG event unit", for example "INTER loaded inter-unit";
    // failures add their error code. The tag is captured by value because the callbacks live on in
    // the service after this call returns.
    AdEvents Recorder(const std::string& tag) {
        const auto note = [this, tag](const char* what) {
            return [this, tag, what](const std::string& unit, const AdInfo& info) {
                events.push_back(tag + " " + what + " " + unit);
                // Failures leave nothing here, so after one the positions in infos no longer match
                // those in events.
                infos.push_back(info);
            };
        };
        const auto fail = [this, tag](const char* what) {
            return [this, tag, what](const std::string& unit, const AdError& error) {
                events.push_back(tag + " " + what + " " + unit + " " + std::to_string(error.code));
            };
        };
        AdEvents e;
        e.loaded = note("loaded");
        e.loadFailed = fail("loadFailed");
        e.displayed = note("displayed");
        e.displayFailed = fail("displayFailed");
        e.clicked = note("clicked");
        e.hidden = note("hidden");
        e.revenuePaid = note("revenuePaid");
        e.rewardReceived = note("rewardReceived");
        return e;
    }

    // Members are built in this order and destroyed in reverse, so the game is running before the
    // service starts and is still there when the service ends.
    test::HeadlessGame game;
    std::unique_ptr<HouseAdService> ads;
    std::vector<std::string> events;
    std::vector<AdInfo> infos;
};

using Events = std::vector<std::string>;

TEST_F(HouseAdsTest, InitialisesAfterItsTimeAndOnlyWithAKey) {
    int initialised = 0;
    ads->SetInitializedHandler([&] { ++initialised; });
    // No key has been set yet, so this call must start nothing, however long the game runs.
    ads->InitializeSdk();
    game.RunFor(2);
    EXPECT_FALSE(ads->IsInitialized());

    ads->SetSdkKey("house-test-key");
    ads->InitializeSdk();
    // 27 of the 30 frames. The 3 frames that follow complete the half second counted from the
    // first call, so a repeated call that restarted the wait would be noticed.
    game.RunFor(0.45);
    EXPECT_FALSE(ads->IsInitialized());
    ads->InitializeSdk();  // while it runs: no second start
    game.RunFor(0.05);
    EXPECT_TRUE(ads->IsInitialized());
    // A call after initialising has finished must not report it a second time; the count stays at
    // 1.
    ads->InitializeSdk();
    game.RunFor(1);
    EXPECT_EQ(initialised, 1);
}

TEST_F(HouseAdsTest, AnInterstitialLoadsShowsCountsDownAndCloses) {
    Initialize();
    ads->LoadInterstitial(kInter);
    // 57 frames of the 60 a load takes; the next 3 finish it.
    game.RunFor(0.95);
    EXPECT_FALSE(ads->IsInterstitialReady(kInter));
    game.RunFor(0.05);
    EXPECT_TRUE(ads->IsInterstitialReady(kInter));
    EXPECT_EQ(events, (Events{"INTER loaded inter-unit"}));

    ads->ShowInterstitial(kInter, "menu");
    // The ad is used up by the call to show it, a frame before it appears, so it is no longer
    // offered as ready.
    EXPECT_FALSE(ads->IsInterstitialReady(kInter));
    EXPECT_FALSE(ads->IsShowingFullScreenAd());  // it comes up on the main loop
    game.Frames(1);
    ASSERT_TRUE(ads->IsShowingFullScreenAd());
    EXPECT_EQ(events, (Events{"INTER loaded inter-unit", "INTER displayed inter-unit",
                              "INTER revenuePaid inter-unit"}));
    // The newest entry belongs to revenuePaid, the last event above. The reference holds only
    // until infos grows or is cleared, so it is read before more events can arrive.
    const AdInfo& paid = infos.back();
    EXPECT_EQ(paid.format, "INTER");
    EXPECT_EQ(paid.networkName, "House");
    EXPECT_EQ(paid.placement, "menu");
    EXPECT_EQ(paid.revenue, 0);

    // An interstitial can be closed once its countdown has run.
    const local::FullScreenAdView& view = *ads->fullScreenView();
    EXPECT_EQ(view.countdown->text(), "You can close this in 3 s");
    EXPECT_FALSE(view.close->element()->activeInHierarchy());
    // Two of the three seconds pass, so the text goes from 3 s to 1 s while the close button stays
    // hidden.
    game.RunFor(2);
    EXPECT_EQ(view.countdown->text(), "You can close this in 1 s");
    game.RunFor(1);
    ASSERT_TRUE(view.close->element()->activeInHierarchy());

    events.clear();
    Tap(CentreOf(*view.close));
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    // The view is gone within the frame of the tap; one more frame is given for the hidden event
    // to arrive.
    game.Frames(1);
    EXPECT_EQ(events, (Events{"INTER hidden inter-unit"}));

    // The unit loads again after its ad was used.
    ads->LoadInterstitial(kInter);
    game.RunFor(1);
    EXPECT_TRUE(ads->IsInterstitialReady(kInter));
}

TEST_F(HouseAdsTest, FailuresArriveAsEvents) {
    // Each row switches off one thing on the way to a shown ad. The expected code differs from row
    // to row, so one failure cannot pass for another.
    struct Case {
        const char* what;
        double fillRate;
        bool displayFails;
        bool initialise;
        bool load;
        bool show;
        Events expected;
    } cases[] = {
        {"no fill", 0, false, true, true, false, {"INTER loadFailed inter-unit 204"}},
        {"display fails",
         1,
         true,
         true,
         true,
         true,
         {"INTER loaded inter-unit", "INTER displayFailed inter-unit -4"}},
        {"shown before loaded", 1, false, true, false, true, {"INTER displayFailed inter-unit -2"}},
        {"not initialised", 1, false, false, true, false, {"INTER loadFailed inter-unit -1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HouseAdSettings s = Quick();
        s.fillRate = c.fillRate;
        s.displayFails = c.displayFails;
        Fresh(s);
        if (c.initialise) Initialize();
        if (c.load) ads->LoadInterstitial(kInter);
        // As long as a load takes, so its result is in before the ad is shown.
        game.RunFor(1);
        if (c.show) ads->ShowInterstitial(kInter, "");
        game.Frames(2);
        EXPECT_EQ(events, c.expected);
        EXPECT_FALSE(ads->IsShowingFullScreenAd());
        EXPECT_FALSE(ads->IsInterstitialReady(kInter));
    }
}

TEST_F(HouseAdsTest, ARewardedAdPaysOnlyOnceItsCountdownHasEnded) {
    // The close lands in the frame at `closeAt` seconds after the ad came up; the countdown is 3 s.
    struct Case {
        // Measured from the frame in which the ad came up, with the frame of the closing tap
        // included.
        double closeAt;
        bool paid;
    } cases[] = {{1.0, false}, {2.9, false}, {3.1, true}, {10.0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.closeAt);
        Fresh(Quick());
        Initialize();
        Loaded(kRewarded, AdFormat::Rewarded);
        ads->ShowRewardedAd(kRewarded, "");
        game.Frames(1);
        ASSERT_TRUE(ads->IsShowingFullScreenAd());
        const local::FullScreenAdView& view = *ads->fullScreenView();
        // A rewarded ad may be closed at any time.
        EXPECT_TRUE(view.close->element()->activeInHierarchy());
        // The tap below runs a frame itself, so one is left out here: for 2.9 s that is 173 frames
        // and then the tap in the 174th.
        game.RunFor(c.closeAt - 1.0 / 60);
        if (c.paid) {
            EXPECT_EQ(view.countdown->text(), "Reward earned!");
        } else {
            // rfind with position 0 looks only at the start, so this checks the prefix and leaves
            // the remaining seconds open.
            EXPECT_EQ(view.countdown->text().rfind("Reward in ", 0), 0u) << view.countdown->text();
        }
        Tap(CentreOf(*view.close));
        // Long enough for the countdown to have ended had it gone on after the close: 1 s and 5 s
        // are past 3 s. A reward paid late would show in the events.
        game.RunFor(5);
        Events expected{"REWARDED displayed rewarded-unit", "REWARDED revenuePaid rewarded-unit"};
        // The reward is reported before the ad is hidden, so a game can rely on having it when the
        // hidden event comes.
        if (c.paid) expected.push_back("REWARDED rewardReceived rewarded-unit");
        expected.push_back("REWARDED hidden rewarded-unit");
        EXPECT_EQ(events, expected);
    }
}

TEST_F(HouseAdsTest, TheCardTakesEveryTapWhileItIsUp) {
    int under = 0;
    buttonUnder().onClick = [&] { ++under; };
    // The corner lies beside the card and the centre on it. Both taps must be kept from the button
    // below, but only the one on the card counts as a click on the ad.
    const Vec2 corner{30, 30}, centre{360, 640};
    // Shows first that the button does take taps here; without that, the unchanged count later
    // would prove nothing.
    Tap(corner);
    EXPECT_EQ(under, 1);

    Initialize();
    Loaded(kInter, AdFormat::Interstitial);
    ads->ShowInterstitial(kInter, "");
    game.Frames(1);
    events.clear();
    Tap(corner);
    Tap(centre);
    game.Frames(1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(events, (Events{"INTER clicked inter-unit"}));

    // Lets the interstitial's countdown run out, since its close button is hidden until then.
    game.RunFor(3);
    Tap(CentreOf(*ads->fullScreenView()->close));
    // With the ad closed, the same spot reaches the button again.
    Tap(corner);
    EXPECT_EQ(under, 2);
}

TEST_F(HouseAdsTest, TheBannerIsAStripAtTheTopCentreOnceShownAndLoaded) {
    Initialize();
    ads->CreateBanner(kBanner, BannerPosition::TopCenter);
    const Color red{1, 0, 0, 1};
    ads->SetBannerBackgroundColor(kBanner, red);
    // Creating the banner also starts its load: no load call is made, yet the event arrives. It
    // stays invisible until it is asked for.
    game.RunFor(1);
    EXPECT_EQ(events, (Events{"BANNER loaded banner-unit"}));
    EXPECT_FALSE(ads->IsBannerVisible());

    ads->ShowBanner(kBanner);
    game.Frames(1);
    ASSERT_TRUE(ads->IsBannerVisible());
    EXPECT_EQ(events.back(), "BANNER revenuePaid banner-unit");
    const Element& strip = *ads->bannerView()->strip->element();
    const Rect bounds = strip.ScreenBounds();
    EXPECT_FLOAT_EQ(bounds.y, 0);
    EXPECT_FLOAT_EQ(bounds.h, 100);
    EXPECT_FLOAT_EQ(bounds.Center().x, 360);
    EXPECT_EQ(strip.color, red);
    const Rect card = ads->bannerView()->card->element()->ScreenBounds();
    EXPECT_FLOAT_EQ(card.Center().x, 360);
    // The game keeps the strip free.
    EXPECT_FLOAT_EQ(ReservedTop(), 100);

    // A banner whose load failed loads again when it is next shown.
    HouseAdSettings s = Quick();
    s.fillRate = 0;
    Fresh(s);
    Initialize();
    ads->CreateBanner(kBanner, BannerPosition::TopCenter);
    ads->ShowBanner(kBanner);
    game.RunFor(1);
    EXPECT_FALSE(ads->IsBannerVisible());
    // Changed on the running service: the load that the next ShowBanner starts already uses the
    // new rate.
    ads->settings.fillRate = 1;
    ads->ShowBanner(kBanner);
    game.RunFor(1);
    game.Frames(1);
    EXPECT_TRUE(ads->IsBannerVisible());
    EXPECT_EQ(events, (Events{"BANNER loadFailed banner-unit 204", "BANNER loaded banner-unit",
                              "BANNER revenuePaid banner-unit"}));
}

TEST_F(HouseAdsTest, InALandscapeWindowTheCardStaysWholeAndTheBannerKeepsItsHeightInTheGamesUnits) {
    game.Resize(1280, 720);
    Initialize();
    ads->CreateBanner(kBanner, BannerPosition::TopCenter);
    ads->ShowBanner(kBanner);
    // The second that this load takes also covers the banner's load, which was started just
    // before.
    Loaded(kInter, AdFormat::Interstitial);
    ads->ShowInterstitial(kInter, "");
    game.Frames(1);
    game.RunFor(3);
    ASSERT_TRUE(ads->IsBannerVisible());
    ASSERT_TRUE(ads->fullScreenView()->close->element()->activeInHierarchy());
    // The game's canvas is matched to the height there: 100 of its units are 56.25 pixels.
    EXPECT_FLOAT_EQ(ReservedTop(), 100 * 720.0f / 1280);
    // Checks the top and bottom edges, as height is what a landscape window is short of for a
    // portrait layout.
    for (const Button* part : {ads->fullScreenView()->card, ads->fullScreenView()->close}) {
        const Rect r = part->element()->ScreenBounds();
        EXPECT_GE(r.y, 0);
        EXPECT_LE(r.y + r.h, 720);
    }
    Tap(CentreOf(*ads->fullScreenView()->close));
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
}

TEST_F(HouseAdsTest, TheViewsEndWithTheirSceneAndTheServiceBuildsThemAgain) {
    Initialize();
    Loaded(kInter, AdFormat::Interstitial);
    ads->ShowInterstitial(kInter, "");
    game.Frames(1);
    ASSERT_TRUE(ads->IsShowingFullScreenAd());

    ads->CreateBanner(kBanner, BannerPosition::TopCenter);
    ads->ShowBanner(kBanner);
    game.RunFor(1);
    ASSERT_GT(ReservedTop(), 0);

    // The ad views are elements of the old scene and go with it, so the service has to notice that
    // and hand out no stale view.
    SceneManager::Get().Activate(SceneManager::Get().Build("Next", kScene, "Next.json"));
    EXPECT_FALSE(ads->IsShowingFullScreenAd());
    EXPECT_EQ(ads->fullScreenView(), nullptr);
    // The banner went with its scene, and its strip is free until it is shown again.
    game.Frames(1);
    EXPECT_EQ(ReservedTop(), 0);
    // The earlier ad was cut off without being closed; the unit must still be able to load and
    // show again.
    ads->LoadInterstitial(kInter);
    game.RunFor(1);
    ads->ShowInterstitial(kInter, "");
    game.Frames(1);
    EXPECT_TRUE(ads->IsShowingFullScreenAd());

    // A service that goes first leaves its view hidden and deaf.
    Element* overlay = ads->fullScreenView()->root;
    ads.reset();
    EXPECT_FALSE(overlay->activeSelf());
    // Runs the game on without the service, so that anything still calling into it would come to
    // light.
    game.Frames(2);
}

}  // namespace
}  // namespace qv
