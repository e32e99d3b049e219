#pragma once
// The only place that talks to the ad-mediation service: brings it up, keeps a banner, an interstitial and
// a rewarded ad loaded or loading, paces interstitials, dims the screen while a rewarded ad is asked for,
// and hands a rewarded ad's payout to the player's stock.

#include <memory>
#include <string>

#include "platform/ads.h"
#include "platform/attribution.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/system.h"

namespace qv {

// What a rewarded ad pays out; the values are fixed.
enum class AdRequestType {
    Continue = 0,
    GetItemRandom,
    GetItem1,
    GetItem2,
    GetItem3,
    GetItemDouble,
    GetDailyItem,
    End
};

class AdManager : public Behaviour, public SingleInstance<AdManager> {
  public:
    // Interstitials wait this long after the last ad closed.
    static constexpr double fAdIntervalSeconds = 30.0;
    // A load that has not answered this long after a show request is given up.
    static constexpr double fLoadingDelay = 6.0;
    static constexpr double fAdDelay = 3.0;
    static constexpr double fHideAdDelay = 0.5;
    static constexpr double fRewardItemDelay = 0.2;
    // The banner needs a screen at least this tall and this elongated.
    static constexpr int iBannerMinScreenHeight = 1290;
    static constexpr float fBannerMinDisplayRatio = 2.0f;

    AdManager();
    ~AdManager() override;

    std::string_view TypeName() const override { return "AdManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;

    // Puts another service in place of this build's own; done before Init (tests).
    void UseAdService(std::unique_ptr<AdService> service);
    AdService& adService() { return *service_; }

    void Init();
    void ShowBannerAd();
    void ShowInterstitialAd();
    bool IsAdAvailableTimeStage();
    void AddAdCount();
    void InitAdCount();
    int GetAdCount() const;

    void LoadRewardAdContinue();
    void LoadRewardAdItemRandom();
    void LoadRewardAdItem1();
    void LoadRewardAdItem2();
    void LoadRewardAdItem3();
    void LoadRewardAdItemDouble();
    // The daily bonus shows no ad: it marks the daily request as the one in force and pays at once.
    void LoadRewardAdDailyRandom();
    void SetAdRequestType(AdRequestType type);
    bool IsAdDailyItem() const;

    bool IsReadyInterstitialAd() const;
    bool IsReadyRewardAd() const;
    void LoadInterstitialAd();
    void LoadRewardedAd();
    void ShowRewardAd();
    void HideAdDelay();
    // The 6-s load watchdogs, restarted by a show request that finds a load in flight.
    void CheckInterstitialLoadingDelay();
    void CheckRewardLoadingDelay();
    Routine PlayChecknterstitialLoadingDelay();
    Routine PlayCheckRewardLoadingDelay();
    Routine PlayHandleRewardBasedVideoRewarded();

    // ---- Fields ----
    AdRequestType adRequestType = AdRequestType::Continue;
    std::string bannerAdUnitId;
    std::string interstitialAdUnitId;
    bool isRemovedBanner = false;
    bool isLoadingInterstitialAd = false;
    bool isLoadingRewardedAd = false;
    std::string rewardedAdUnitId;
    // When the last interstitial or rewarded ad closed, by the engine's clock (System::NowSeconds), with the
    // fraction of its second: the pacing's base.
    double adTime = 0;
    int adCount = 0;

  private:
    void OnInitialized();
    void CreateBannerAd();
    void CreateInterstitialAd();
    void CreateRewardedAd();
    void CloseOptionPopupInGame();
    void OnAdRevenuePaid(const AdInfo& info);

    Routine PlayAdDelay();
    Routine PlayHideAdDelay();

    std::unique_ptr<AdService> service_;
    std::unique_ptr<AttributionService> attribution_;
};

}  // namespace qv
