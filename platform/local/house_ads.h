#pragma once
// This build's ad-mediation service: house ads for the game itself. Initialisation and loads take their
// configured time on the engine's real-time clock, a load is filled or not by a roll against the fill
// rate, an interstitial or rewarded ad is a full-screen card over everything until the player closes it,
// and the banner is a strip at the top centre. Every impression reports a revenue of 0.
//
// The ad views live as roots of the active scene and end with it; the service builds them again in the
// next scene when it needs them.

#include <map>
#include <optional>
#include <string>

#include "platform/ads.h"
#include "platform/local/house_ad_views.h"
#include "platform/random.h"
#include "platform/routine.h"

namespace qv {

struct HouseAdSettings {
    double initSeconds = 0.5;
    double loadSeconds = 1.0;
    double fillRate = 1.0;  // 0..1: the share of loads that get an ad
    bool displayFails = false;
    double countdownSeconds = 5.0;
    float bannerHeight = 100;  // in the game's 720 x 1280 canvas units
    // "ads.local": initSeconds, loadSeconds, fillRate, displayFails, countdownSeconds, bannerHeight.
    static HouseAdSettings FromConfig();
};

class HouseAdService : public AdService {
  public:
    static constexpr const char* kNetworkName = "House";

    explicit HouseAdService(HouseAdSettings settings = HouseAdSettings::FromConfig());
    ~HouseAdService() override;
    HouseAdService(const HouseAdService&) = delete;
    HouseAdService& operator=(const HouseAdService&) = delete;

    void SetSdkKey(const std::string& sdkKey) override;
    void SetInitializedHandler(std::function<void()> handler) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }
    void SetEvents(AdFormat format, AdEvents events) override;

    void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId, const std::string& placement) override;

    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId, const std::string& placement) override;

    // Read at each step, so a test may change fill, failures and timings at any time.
    HouseAdSettings settings;

    // What is on screen: the full-screen card while an ad is shown, the banner strip once it is up.
    bool IsShowingFullScreenAd() const;
    bool IsBannerVisible() const;
    const local::FullScreenAdView* fullScreenView() const { return overlay_ ? &*overlay_ : nullptr; }
    const local::BannerAdView* bannerView() const { return banner_ ? &*banner_ : nullptr; }

  private:
    // A load in flight is its running routine, so a load cut off with its scene leaves nothing behind.
    enum class UnitState { Idle, Ready, Showing };
    struct Unit {
        AdFormat format;
        UnitState state = UnitState::Idle;
    };
    struct Banner {
        std::string adUnitId;
        UnitState state = UnitState::Idle;  // Ready once loaded, Showing once on screen
        bool wanted = false;                // ShowBanner was asked
        Color background{0, 0, 0, 0};
    };

    AdInfo Info(const std::string& adUnitId, AdFormat format, const std::string& placement = "") const;
    // Calls the handler now: for the steps that already run on the main loop.
    void Fire(AdFormat format, AdEvents::Handler AdEvents::*event, const AdInfo& info);
    // Reports a failure on the main loop, for the calls that find one at once.
    void PostFailure(AdFormat format, AdEvents::FailureHandler AdEvents::*event, const std::string& adUnitId,
                     AdError error);

    void Load(const std::string& adUnitId, AdFormat format);
    bool IsReady(const std::string& adUnitId, AdFormat format) const;
    void Show(const std::string& adUnitId, AdFormat format, const std::string& placement);
    void Display(const std::string& adUnitId, AdFormat format, const std::string& placement);
    Routine PlayCountdown(std::string adUnitId, AdFormat format, std::string placement);
    void Close();
    bool BuildOverlay();

    void LoadBanner();
    void RefreshBanner();
    bool BuildBannerView();

    // Takes the views out of service: hidden, and their buttons no longer reach this object.
    void Release();

    std::string sdkKey_;
    std::function<void()> initializedHandler_;
    bool initialized_ = false;
    bool reportedMissingKey_ = false;
    std::map<AdFormat, AdEvents> events_;
    std::map<std::string, Unit> units_;
    std::optional<Banner> bannerState_;

    // The ad on screen.
    struct Showing {
        std::string adUnitId;
        AdFormat format;
        std::string placement;
    };
    std::optional<Showing> showing_;

    std::optional<local::FullScreenAdView> overlay_;
    std::optional<local::BannerAdView> banner_;
    Random rand_;
};

}  // namespace qv
