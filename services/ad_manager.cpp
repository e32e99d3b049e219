/*
 * Drives three ad formats through one mediation service and turns its callbacks into loading
 * state, pacing and payouts. Init registers OnInitialized and starts the SDK; once that fires,
 * each format gets its event handlers, and the two full-screen formats start their first load.
 * From then on a closed or undisplayable ad triggers the next load, while a failed load waits for
 * a later request. The isLoading flags are shared by the load methods, the service events and the
 * timeout routines, and they keep one load in flight per format. A rewarded request leaves its
 * kind in adRequestType, which the payout routine reads when the reward event arrives.
 */
#include "services/ad_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/config.h"
#include "platform/fields.h"
#include "platform/time.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "services/analytics_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(AdManager);

namespace {

constexpr Color kBannerBackground{0, 0, 0, 0};
constexpr const char* kCurrency = "USD";

// A time of the engine's clock as its date and time to the millisecond.
std::string DateTimeText(double seconds) {
    // Rounding down rather than toward zero keeps the fraction non-negative for times before zero
    // as well: 12.3456 gives second 12 and 345 ms, and -0.25 gives second -1 and 750 ms.
    const double whole = std::floor(seconds);
    const System::DateTime t = System::DateTimeAt(static_cast<long long>(whole));
    // The cap matters when the fraction rounds up to a full 1.0, as for a time a hair below zero:
    // that would print 1000 and break the three-digit field.
    const int milliseconds = std::min(999, static_cast<int>((seconds - whole) * 1000));
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d.%03d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second, milliseconds);
    return text;
}

const char* RequestTypeName(AdRequestType type) {
    switch (type) {
        case AdRequestType::Continue:
            return "Continue";
        case AdRequestType::GetItemRandom:
            return "GetItemRandom";
        case AdRequestType::GetItem1:
            return "GetItem1";
        case AdRequestType::GetItem2:
            return "GetItem2";
        case AdRequestType::GetItem3:
            return "GetItem3";
        case AdRequestType::GetItemDouble:
            return "GetItemDouble";
        case AdRequestType::GetDailyItem:
            return "GetDailyItem";
        case AdRequestType::End:
            return "End";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "";
}

// Wraps a handler so it only hears about its own unit.
AdEvents::Handler ForUnit(const std::string& unit, std::function<void(const AdInfo&)> action) {
    // The unit is copied and the action moved into the handler, because the service keeps the
    // handler long after the Create method that built it has returned.
    return [unit, action = std::move(action)](const std::string& adUnitId, const AdInfo& info) {
        if (adUnitId == unit) action(info);
    };
}
AdEvents::FailureHandler ForUnitFailure(const std::string& unit, std::function<void()> action) {
    return [unit, action = std::move(action)](const std::string& adUnitId, const AdError&) {
        if (adUnitId == unit) action();
    };
}

}  // namespace

AdManager::AdManager()
    : bannerAdUnitId(Config::String("ads.bannerAdUnitId")),
      interstitialAdUnitId(Config::String("ads.interstitialAdUnitId")),
      rewardedAdUnitId(Config::String("ads.rewardedAdUnitId")),
      adTime(System::NowSeconds()),
      service_(MakeAdService()),
      attribution_(MakeAttributionService()) {}

AdManager::~AdManager() = default;

void AdManager::UseAdService(std::unique_ptr<AdService> service) {
    service_ = std::move(service);
}

// ---- Bringing the service up ----

void AdManager::Init() {
    isLoadingInterstitialAd = false;
    isLoadingRewardedAd = false;
    // Back-dated, so the first interstitial is allowed at once.
    adTime = System::NowSeconds() - fAdIntervalSeconds;
    // Counting starts at 1 here but at 0 after InitAdCount, so the first run-up to a given count
    // is one step shorter than the later ones.
    adCount = 1;
    // Registered before the SDK is started, so the completion finds its handler however soon it
    // comes.
    service_->SetInitializedHandler([this] { OnInitialized(); });
    service_->SetSdkKey(Config::String("ads.sdkKey"));
    service_->InitializeSdk();
}

void AdManager::OnInitialized() {
    CreateBannerAd();
    CreateInterstitialAd();
    CreateRewardedAd();
}

void AdManager::CreateBannerAd() {
    const int height = System::ScreenHeight();
    // Either test alone removes the banner: a height of 1280 fails whatever the ratio, and a
    // height of 2400 fails at ratio 1.9 but passes at exactly 2.0. The result is worked out once
    // per initialization and applied in ShowBannerAd; the banner itself is created in both cases.
    isRemovedBanner = height < iBannerMinScreenHeight || keys::DisplayRatio.Read() < fBannerMinDisplayRatio;
    AdEvents events;
    events.revenuePaid = ForUnit(bannerAdUnitId, [this](const AdInfo& info) { OnAdRevenuePaid(info); });
    service_->SetEvents(AdFormat::Banner, std::move(events));
    service_->CreateBanner(bannerAdUnitId, BannerPosition::TopCenter);
    service_->SetBannerBackgroundColor(bannerAdUnitId, kBannerBackground);
}

void AdManager::CreateInterstitialAd() {
    const std::string& unit = interstitialAdUnitId;
    AdEvents events;
    // Both answers to a load clear the flag, which lets the next load or show request through. A
    // failure does not retry by itself.
    events.loaded = ForUnit(unit, [this](const AdInfo&) { isLoadingInterstitialAd = false; });
    events.loadFailed = ForUnitFailure(unit, [this] { isLoadingInterstitialAd = false; });
    // An ad that could not be displayed leaves adTime alone, so it does not cost the player's next
    // interstitial a fresh 30 s wait.
    events.displayFailed = ForUnitFailure(unit, [this] {
        CloseOptionPopupInGame();
        LoadInterstitialAd();
    });
    // The pacing restarts when the ad closes, not when it opens, so the time spent watching is not
    // counted towards the interval. The next ad is requested at once to have it ready by then.
    events.hidden = ForUnit(unit, [this](const AdInfo&) {
        CloseOptionPopupInGame();
        adTime = System::NowSeconds();
        LoadInterstitialAd();
    });
    events.revenuePaid = ForUnit(unit, [this](const AdInfo& info) { OnAdRevenuePaid(info); });
    // The handlers go in before the first load; otherwise an early answer would be missed and the
    // loading flag would stay set.
    service_->SetEvents(AdFormat::Interstitial, std::move(events));
    LoadInterstitialAd();
}

void AdManager::CreateRewardedAd() {
    const std::string& unit = rewardedAdUnitId;
    AdEvents events;
    events.loaded = ForUnit(unit, [this](const AdInfo&) { isLoadingRewardedAd = false; });
    events.loadFailed = ForUnitFailure(unit, [this] { isLoadingRewardedAd = false; });
    // No ad will cover the screen now, so the wait frame raised by ShowRewardAd is taken down
    // early instead of after its full 3 s.
    events.displayFailed = ForUnitFailure(unit, [this] {
        CloseOptionPopupInGame();
        HideAdDelay();
        LoadRewardedAd();
    });
    events.hidden = ForUnit(unit, [this](const AdInfo&) {
        HideAdDelay();
        adTime = System::NowSeconds();
        LoadRewardedAd();
    });
    // The payout hangs on this event and not on hidden, so an ad closed without a reward pays
    // nothing.
    events.rewardReceived = ForUnit(unit, [this](const AdInfo&) {
        CloseOptionPopupInGame();
        StartRoutine(this, "PlayHandleRewardBasedVideoRewarded", PlayHandleRewardBasedVideoRewarded());
    });
    events.revenuePaid = ForUnit(unit, [this](const AdInfo& info) { OnAdRevenuePaid(info); });
    service_->SetEvents(AdFormat::Rewarded, std::move(events));
    LoadRewardedAd();
}

// A full-screen ad sends the app to the background, which opens the round's option popup; it is closed
// again when the ad is gone.
void AdManager::CloseOptionPopupInGame() {
    if (Instance<PlayerInfoManager>().IsGameMode) Instance<UIManager>().HideOptionPopup();
}

void AdManager::OnAdRevenuePaid(const AdInfo& info) {
    // Attribution gets the revenue unconditionally, while the analytics manager drops it until its
    // service has reported itself available.
    attribution_->LogAdRevenue({Config::String("ads.mediationPlatform"), kCurrency, info.revenue,
                                info.adUnitId, info.networkName, info.placement});
    Instance<AnalyticsManager>().SendAnalyticsEventAds(info);
}

// ---- Loading ----

void AdManager::LoadInterstitialAd() {
    // Before the SDK is up a load request only starts it; the load itself then comes from
    // OnInitialized through CreateInterstitialAd.
    if (!service_->IsInitialized()) {
        service_->InitializeSdk();
        return;
    }
    if (service_->IsInterstitialReady(interstitialAdUnitId)) {
        isLoadingInterstitialAd = false;
        return;
    }
    if (isLoadingInterstitialAd) return;
    // A timeout left from an earlier load would clear the flag of the new one too soon. If it
    // started at 0 s, that load failed at 2 s and a new one began at 3 s, it would fire at 6 s,
    // halfway through the new load's allowance.
    StopRoutine(this, "PlayChecknterstitialLoadingDelay");
    // Set before the call, so that an answer arriving during the call is not overwritten.
    isLoadingInterstitialAd = true;
    service_->LoadInterstitial(interstitialAdUnitId);
}

void AdManager::LoadRewardedAd() {
    if (!service_->IsInitialized()) {
        service_->InitializeSdk();
        return;
    }
    if (service_->IsRewardedAdReady(rewardedAdUnitId)) {
        isLoadingRewardedAd = false;
        return;
    }
    if (isLoadingRewardedAd) return;
    // As for interstitials, the old timeout must not end the new load's flag early.
    StopRoutine(this, "PlayCheckRewardLoadingDelay");
    isLoadingRewardedAd = true;
    service_->LoadRewardedAd(rewardedAdUnitId);
}

bool AdManager::IsReadyInterstitialAd() const {
    return service_->IsInterstitialReady(interstitialAdUnitId);
}

bool AdManager::IsReadyRewardAd() const {
    return service_->IsRewardedAdReady(rewardedAdUnitId);
}

// ---- Banner and interstitial ----

void AdManager::ShowBannerAd() {
    // A request made before the SDK is ready is dropped, not remembered: initialization creates
    // the banner but does not show it, so the caller has to ask again.
    if (!service_->IsInitialized()) {
        service_->InitializeSdk();
        return;
    }
    if (!isRemovedBanner) service_->ShowBanner(bannerAdUnitId);
}

// Shows an interstitial only if one is ready at this moment; otherwise the request at most starts
// a load or its timeout, and no ad appears when that load completes. Neither the interval nor the
// ad count is checked here, so callers consult IsAdAvailableTimeStage and GetAdCount themselves.
void AdManager::ShowInterstitialAd() {
    if (!service_->IsInitialized()) {
        service_->InitializeSdk();
        return;
    }
    if (isLoadingInterstitialAd) {
        CheckInterstitialLoadingDelay();
        return;
    }
    if (IsReadyInterstitialAd()) {
        service_->ShowInterstitial(interstitialAdUnitId);
    } else {
        LoadInterstitialAd();
    }
}

void AdManager::CheckInterstitialLoadingDelay() {
    // Stopping first leaves a single timeout running, counted from the latest request.
    StopRoutine(this, "PlayChecknterstitialLoadingDelay");
    StartRoutine(this, "PlayChecknterstitialLoadingDelay", PlayChecknterstitialLoadingDelay());
}

Routine AdManager::PlayChecknterstitialLoadingDelay() {
    co_await WaitRealtime(fLoadingDelay);
    // This gives up waiting but cancels nothing at the service: the next request may start a load
    // again, and a late loaded event merely clears the flag once more.
    isLoadingInterstitialAd = false;
}

// ---- Pacing ----

bool AdManager::IsAdAvailableTimeStage() {
    const double now = System::NowSeconds();
    // A clock set back restarts the pacing from now instead of blocking for the size of the jump.
    if (adTime > now) adTime = now;
    // With the last ad closed at 100 s, the answer turns true around 130 s. If the clock then
    // reads 50 s, the line above moves adTime to 50 and the wait ends around 80 s.
    return now - adTime + kClockSlack >= fAdIntervalSeconds;
}

void AdManager::AddAdCount() {
    ++adCount;
}

void AdManager::InitAdCount() {
    adCount = 0;
}

int AdManager::GetAdCount() const {
    return adCount;
}

// ---- Rewarded ads ----

void AdManager::LoadRewardAdContinue() {
    // The kind must be stored before the ad is asked for, because the reward event carries none.
    // There is one slot for all requests, so the latest one decides the payout.
    adRequestType = AdRequestType::Continue;
    ShowRewardAd();
}
void AdManager::LoadRewardAdItemRandom() {
    adRequestType = AdRequestType::GetItemRandom;
    ShowRewardAd();
}
void AdManager::LoadRewardAdItem1() {
    adRequestType = AdRequestType::GetItem1;
    ShowRewardAd();
}
void AdManager::LoadRewardAdItem2() {
    adRequestType = AdRequestType::GetItem2;
    ShowRewardAd();
}
void AdManager::LoadRewardAdItem3() {
    adRequestType = AdRequestType::GetItem3;
    ShowRewardAd();
}
void AdManager::LoadRewardAdItemDouble() {
    adRequestType = AdRequestType::GetItemDouble;
    ShowRewardAd();
}

void AdManager::LoadRewardAdDailyRandom() {
    // Set before the call below, so IsAdDailyItem already answers true while the bonus is being
    // paid.
    adRequestType = AdRequestType::GetDailyItem;
    Instance<PlayerInfoManager>().OnFinishedRewardAdDailyRandom();
}

void AdManager::SetAdRequestType(AdRequestType type) {
    adRequestType = type;
}

bool AdManager::IsAdDailyItem() const {
    return adRequestType == AdRequestType::GetDailyItem;
}

void AdManager::ShowRewardAd() {
    // Returns before the wait frame goes up, so the screen is not dimmed for a request that cannot
    // show an ad yet.
    if (!service_->IsInitialized()) {
        service_->InitializeSdk();
        return;
    }
    // A second request restarts the wait frame, so it stays up 3 s from the latest tap.
    StopRoutine(this, "PlayAdDelay");
    StartRoutine(this, "PlayAdDelay", PlayAdDelay());
    // The ad in flight is not shown when it arrives; the player has to ask again. The timeout
    // makes sure a silent service does not block those later requests for good.
    if (isLoadingRewardedAd) {
        CheckRewardLoadingDelay();
        return;
    }
    if (IsReadyRewardAd()) {
        service_->ShowRewardedAd(rewardedAdUnitId);
    } else {
        LoadRewardedAd();
    }
}

void AdManager::CheckRewardLoadingDelay() {
    StopRoutine(this, "PlayCheckRewardLoadingDelay");
    StartRoutine(this, "PlayCheckRewardLoadingDelay", PlayCheckRewardLoadingDelay());
}

Routine AdManager::PlayCheckRewardLoadingDelay() {
    co_await WaitRealtime(fLoadingDelay);
    isLoadingRewardedAd = false;
}

// Takes the frame down by itself, so the screen clears even if no ad turns up. Code that stops
// this routine halfway must lower the frame some other way, as HideAdDelay does, or start it
// again, as ShowRewardAd does.
Routine AdManager::PlayAdDelay() {
    Instance<PlayerInfoManager>().SetWaitFrameBlack(true);
    co_await WaitRealtime(fAdDelay);
    Instance<PlayerInfoManager>().SetWaitFrameBlack(false);
}

void AdManager::HideAdDelay() {
    // Stops the 3 s timer so that the frame's end is set by the 0.5 s one alone, and restarts the
    // latter if two events ask for it in a row.
    StopRoutine(this, "PlayAdDelay");
    StopRoutine(this, "PlayHideAdDelay");
    StartRoutine(this, "PlayHideAdDelay", PlayHideAdDelay());
}

Routine AdManager::PlayHideAdDelay() {
    co_await WaitRealtime(fHideAdDelay);
    Instance<PlayerInfoManager>().SetWaitFrameBlack(false);
}

Routine AdManager::PlayHandleRewardBasedVideoRewarded() {
    // The kind is read once, when the routine starts: a request that changes it during the 0.2 s
    // wait of the single-item cases does not alter what this ad pays.
    switch (adRequestType) {
        case AdRequestType::Continue:
            Instance<PlayerInfoManager>().OnFinishedRewardAdContinue();
            break;
        case AdRequestType::GetItemRandom:
            Instance<PlayerInfoManager>().OnFinishedRewardAdItemRandom();
            break;
        case AdRequestType::GetItem1:
            co_await Wait(fRewardItemDelay);
            Instance<PlayerInfoManager>().OnFinishedRewardAdItem1();
            break;
        case AdRequestType::GetItem2:
            co_await Wait(fRewardItemDelay);
            Instance<PlayerInfoManager>().OnFinishedRewardAdItem2();
            break;
        case AdRequestType::GetItem3:
            co_await Wait(fRewardItemDelay);
            Instance<PlayerInfoManager>().OnFinishedRewardAdItem3();
            break;
        case AdRequestType::GetItemDouble:
            Instance<PlayerInfoManager>().OnFinishedRewardAdItemDouble();
            break;
        // The daily item is paid directly in LoadRewardAdDailyRandom, so paying here too would
        // give it twice.
        case AdRequestType::GetDailyItem:
        case AdRequestType::End:
            break;
    }
}

void AdManager::ListFields(Fields& f) {
    f.Value("adRequestType", RequestTypeName(adRequestType));
    f.Value(QV_FIELD(bannerAdUnitId));
    f.Value(QV_FIELD(interstitialAdUnitId));
    f.Value(QV_FIELD(isRemovedBanner));
    f.Value(QV_FIELD(isLoadingInterstitialAd));
    f.Value(QV_FIELD(isLoadingRewardedAd));
    f.Value(QV_FIELD(rewardedAdUnitId));
    f.Value("adTime", DateTimeText(adTime));
    f.Value(QV_FIELD(adCount));
}

}  // namespace qv
