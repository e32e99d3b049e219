#pragma once
// The ad-mediation service: initialisation with an SDK key, one banner, and interstitial and rewarded ad
// units that are loaded, asked for readiness and shown by unit id. Every event names the unit it is about
// and arrives on the main loop, never inside the call that caused it.

#include <functional>
#include <memory>
#include <string>

#include "platform/math.h"

namespace qv {

enum class AdFormat { Banner, Interstitial, Rewarded };

enum class BannerPosition { TopCenter };

// What the service knows of one ad.
struct AdInfo {
    std::string adUnitId;
    std::string format;  // "BANNER", "INTER" or "REWARDED"
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars
};

struct AdError {
    int code = 0;
    std::string message;
};

// Handlers of one format's events; any may be left empty. Each receives the unit id first.
struct AdEvents {
    using Handler = std::function<void(const std::string& adUnitId, const AdInfo& info)>;
    using FailureHandler = std::function<void(const std::string& adUnitId, const AdError& error)>;

    Handler loaded;
    FailureHandler loadFailed;
    Handler displayed;
    FailureHandler displayFailed;
    Handler clicked;
    Handler hidden;
    Handler revenuePaid;
    Handler rewardReceived;  // rewarded ads only
    Handler expanded;        // banners only
    Handler collapsed;       // banners only
};

class AdService {
  public:
    virtual ~AdService() = default;

    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    // Runs once initialisation has completed.
    virtual void SetInitializedHandler(std::function<void()> handler) = 0;
    // Starts initialisation; a call while it runs or after it has completed changes nothing.
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    // Replaces the handlers of one format's events.
    virtual void SetEvents(AdFormat format, AdEvents events) = 0;

    // A banner loads as soon as it is created and appears once it is shown and loaded.
    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "") = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "") = 0;
};

// This build's service (the house ads of platform/local/).
std::unique_ptr<AdService> MakeAdService();

}  // namespace qv
