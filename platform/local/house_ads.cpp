/*
 * Plays an ad network inside the program: ads load after a set delay and a random draw, appear as
 * views in the active scene and report through handlers kept for each format. An interstitial or
 * rewarded unit goes from Idle to Ready to Showing and back to Idle. Load starts the timer, Show
 * claims the screen, Display starts the countdown, and Close or the end of the scene gives the
 * screen back. The single banner has a state of its own and appears once it is both loaded and
 * wanted. InitializeSdk has to finish first; until then loads and shows are answered with a
 * failure event.
 */
#include "platform/local/house_ads.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "platform/config.h"
#include "platform/scene.h"

namespace qv {

namespace {

// The failure codes the house ads report.
constexpr int kErrorNoFill = 204;
constexpr int kErrorNotInitialized = -1;
constexpr int kErrorNotReady = -2;
constexpr int kErrorAlreadyShowing = -3;
constexpr int kErrorDisplayFailed = -4;
constexpr int kErrorNoScreen = -5;

// Longer countdowns are shown as this many seconds, so the number always fits the card.
constexpr double kLongestCountdown = 99999;

const char* FormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "BANNER";
        case AdFormat::Interstitial:
            return "INTER";
        case AdFormat::Rewarded:
            return "REWARDED";
    }
    return "";
}

// Makes a configured time usable as a delay: -3, infinity and NaN all become 0.
double Seconds(double value) {
    return std::isfinite(value) ? std::max(0.0, value) : 0.0;
}

}  // namespace

std::unique_ptr<AdService> MakeAdService() {
    return std::make_unique<HouseAdService>();
}

// Each member's initial value goes along with its key as the fallback.
HouseAdSettings HouseAdSettings::FromConfig() {
    HouseAdSettings s;
    s.initSeconds = Config::Number("ads.local.initSeconds", s.initSeconds);
    s.loadSeconds = Config::Number("ads.local.loadSeconds", s.loadSeconds);
    s.fillRate = Config::Number("ads.local.fillRate", s.fillRate);
    s.displayFails = Config::Flag("ads.local.displayFails", s.displayFails);
    s.countdownSeconds = Config::Number("ads.local.countdownSeconds", s.countdownSeconds);
    s.bannerHeight = static_cast<float>(Config::Number("ads.local.bannerHeight", s.bannerHeight));
    return s;
}

HouseAdService::HouseAdService(HouseAdSettings initial) : settings(initial) {}

// The routines and the view callbacks both capture `this`. Routines are stopped first, then
// Release cuts the callbacks, since the views belong to the scene and can outlive the service.
HouseAdService::~HouseAdService() {
    StopAllRoutines(this);
    Release();
}

// Detaches from the views without destroying them: they are hidden and left to the scene. Clearing
// onGone matters most, because the link calls it from its destructor. When the scene goes first,
// onGone has already emptied overlay_ or banner_, so the pointers used here are still good.
void HouseAdService::Release() {
    if (overlay_) {
        overlay_->link->onGone = nullptr;
        overlay_->card->onClick = nullptr;
        overlay_->close->onClick = nullptr;
        overlay_->root->SetActive(false);
        overlay_.reset();
    }
    if (banner_) {
        banner_->link->onGone = nullptr;
        banner_->card->onClick = nullptr;
        banner_->root->SetActive(false);
        banner_.reset();
    }
}

// ---- Initialisation and events ----

void HouseAdService::SetSdkKey(const std::string& sdkKey) {
    sdkKey_ = sdkKey;
}

void HouseAdService::SetInitializedHandler(std::function<void()> handler) {
    initializedHandler_ = std::move(handler);
}

void HouseAdService::InitializeSdk() {
    // Further calls do nothing while initialisation runs or once it is done, so the handler is not
    // called a second time.
    if (initialized_ || IsRoutineRunning(this, "Initialize")) return;
    if (sdkKey_.empty()) {
        if (!reportedMissingKey_) std::cerr << "quorvel: house ads need an SDK key before they initialise\n";
        reportedMissingKey_ = true;
        return;
    }
    InvokeRealtime(this, "Initialize", Seconds(settings.initSeconds), [this] {
        initialized_ = true;
        // The handler runs from a copy, so it may set another one meanwhile. The flag is already
        // set, so it can start loads at once.
        if (auto handler = initializedHandler_) handler();
    });
}

void HouseAdService::SetEvents(AdFormat format, AdEvents events) {
    events_[format] = std::move(events);
}

AdInfo HouseAdService::Info(const std::string& adUnitId, AdFormat format,
                            const std::string& placement) const {
    return AdInfo{adUnitId, FormatName(format), kNetworkName, placement, 0};
}

void HouseAdService::Fire(AdFormat format, AdEvents::Handler AdEvents::*event, const AdInfo& info) {
    // A copy, so a handler may replace the handlers while it runs.
    if (AdEvents::Handler handler = events_[format].*event) handler(info.adUnitId, info);
}

// Reports through a routine instead of calling the handler inside the failing request. The handler
// is looked up when the routine runs, so one set in between is the one that gets the error.
void HouseAdService::PostFailure(AdFormat format, AdEvents::FailureHandler AdEvents::*event,
                                 const std::string& adUnitId, AdError error) {
    InvokeRealtime(this, "Failure:" + adUnitId, 0, [this, format, event, adUnitId, error = std::move(error)] {
        if (AdEvents::FailureHandler handler = events_[format].*event) handler(adUnitId, error);
    });
}

// ---- Interstitial and rewarded ads ----

void HouseAdService::LoadInterstitial(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Interstitial);
}
bool HouseAdService::IsInterstitialReady(const std::string& adUnitId) const {
    return IsReady(adUnitId, AdFormat::Interstitial);
}
void HouseAdService::ShowInterstitial(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, AdFormat::Interstitial, placement);
}
void HouseAdService::LoadRewardedAd(const std::string& adUnitId) {
    Load(adUnitId, AdFormat::Rewarded);
}
bool HouseAdService::IsRewardedAdReady(const std::string& adUnitId) const {
    return IsReady(adUnitId, AdFormat::Rewarded);
}
void HouseAdService::ShowRewardedAd(const std::string& adUnitId, const std::string& placement) {
    Show(adUnitId, AdFormat::Rewarded, placement);
}

void HouseAdService::Load(const std::string& adUnitId, AdFormat format) {
    if (!initialized_) {
        PostFailure(format, &AdEvents::loadFailed, adUnitId, {kErrorNotInitialized, "not initialised"});
        return;
    }
    // try_emplace leaves a known unit as it is, so the check below sees its real state.
    Unit& unit = units_.try_emplace(adUnitId, Unit{format}).first->second;
    const std::string routine = "Load:" + adUnitId;
    // A unit that has an ad, shows one or is loading one takes no second load.
    if (unit.state != UnitState::Idle || IsRoutineRunning(this, routine)) return;
    InvokeRealtime(this, routine, Seconds(settings.loadSeconds), [this, adUnitId, format] {
        Unit& loading = units_.at(adUnitId);
        // With a fill rate of 0.7 a draw of 0.69 brings an ad, while exactly 0.7 does not. After a
        // miss the unit stays Idle, so it can be loaded again.
        if (rand_.Value() < settings.fillRate) {
            // Ready is set before the event, so a handler can show the ad straight away.
            loading.state = UnitState::Ready;
            Fire(format, &AdEvents::loaded, Info(adUnitId, format));
        } else {
            PostFailure(format, &AdEvents::loadFailed, adUnitId, {kErrorNoFill, "no fill"});
        }
    });
}

// Uses find, so asking about an unknown unit adds no entry. The format must match too: a rewarded
// unit is not ready as an interstitial.
bool HouseAdService::IsReady(const std::string& adUnitId, AdFormat format) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

void HouseAdService::Show(const std::string& adUnitId, AdFormat format, const std::string& placement) {
    if (!initialized_) {
        PostFailure(format, &AdEvents::displayFailed, adUnitId, {kErrorNotInitialized, "not initialised"});
        return;
    }
    if (!IsReady(adUnitId, format)) {
        PostFailure(format, &AdEvents::displayFailed, adUnitId, {kErrorNotReady, "no ad is ready"});
        return;
    }
    // Reached only by a different unit, as the one on the screen is Showing and already failed the
    // ready test. The refused unit stays Ready and can be shown later.
    if (showing_) {
        PostFailure(format, &AdEvents::displayFailed, adUnitId,
                    {kErrorAlreadyShowing, "another ad is on the screen"});
        return;
    }
    Unit& unit = units_.at(adUnitId);
    if (settings.displayFails) {
        // The ad is used up by the failed attempt, as a network's is.
        unit.state = UnitState::Idle;
        PostFailure(format, &AdEvents::displayFailed, adUnitId,
                    {kErrorDisplayFailed, "the ad failed to show"});
        return;
    }
    // The screen is claimed here, before Display runs, so a second Show in between is refused.
    unit.state = UnitState::Showing;
    showing_ = Showing{adUnitId, format, placement};
    InvokeRealtime(this, "Display:" + adUnitId, 0,
                   [this, adUnitId, format, placement] { Display(adUnitId, format, placement); });
}

void HouseAdService::Display(const std::string& adUnitId, AdFormat format, const std::string& placement) {
    // Without an active scene there is nowhere to draw. The claim made in Show is undone and the
    // ad is used up, so the unit needs a new load.
    if (!BuildOverlay()) {
        units_.at(adUnitId).state = UnitState::Idle;
        showing_.reset();
        PostFailure(format, &AdEvents::displayFailed, adUnitId,
                    {kErrorNoScreen, "no screen to show the ad on"});
        return;
    }
    local::DressFullScreenAdView(*overlay_, format);
    overlay_->root->SetActive(true);
    // The overlay has to exist by now, because PlayCountdown writes to it without a check before
    // its first wait.
    StartRoutine(this, "Countdown", PlayCountdown(adUnitId, format, placement));
    const AdInfo info = Info(adUnitId, format, placement);
    Fire(format, &AdEvents::displayed, info);
    Fire(format, &AdEvents::revenuePaid, info);
}

// The strings are taken by value because the coroutine outlives the call that starts it;
// references could dangle after the first wait. A countdown of 0 skips the loop and ends the ad at
// once.
Routine HouseAdService::PlayCountdown(std::string adUnitId, AdFormat format, std::string placement) {
    double left = Seconds(settings.countdownSeconds);
    while (left > 0) {
        // Whole seconds are shown; the first step takes the fraction, if any.
        const double whole = std::ceil(left - 1e-9);
        // The cap comes before the cast, so a huge setting cannot overflow the int. Only the
        // number shown is capped; the wait keeps its full length.
        local::SetCountdownText(*overlay_, format, static_cast<int>(std::min(whole, kLongestCountdown)));
        // With 2.5 seconds left `whole` is 3 and the step is 2.5 - 2 = 0.5; the 2 and the 1 that
        // follow each last a full second.
        const double step = left - (whole - 1);
        co_await WaitRealtime(step);
        left -= step;
        // The scene may have ended during the wait. onGone then cleared both, and there is no card
        // left to write to.
        if (!overlay_ || !showing_) co_return;
    }
    local::SetCountdownEnded(*overlay_, format);
    if (format == AdFormat::Rewarded)
        Fire(format, &AdEvents::rewardReceived, Info(adUnitId, format, placement));
}

// Ends the ad on the screen; without one it does nothing. Stopping the countdown also means that a
// rewarded ad closed early pays no reward, since the reward is fired at the countdown's end.
void HouseAdService::Close() {
    if (!showing_) return;
    StopRoutine(this, "Countdown");
    overlay_->root->SetActive(false);
    // Copied because the reset below destroys the original, while its id, format and placement are
    // still needed.
    const Showing closed = *showing_;
    showing_.reset();
    units_.at(closed.adUnitId).state = UnitState::Idle;
    const AdInfo info = Info(closed.adUnitId, closed.format, closed.placement);
    // Posted after the unit is Idle and the screen free, so a hidden handler can load the next ad
    // or show another.
    InvokeRealtime(this, "Hidden:" + closed.adUnitId, 0,
                   [this, info, format = closed.format] { Fire(format, &AdEvents::hidden, info); });
}

// Builds the card at most once for a scene and reuses it for later ads. It starts hidden, and
// Display activates it. False means that no scene is active.
bool HouseAdService::BuildOverlay() {
    if (overlay_) return true;
    Scene* scene = SceneManager::Get().active();
    if (!scene) return false;
    overlay_ = local::BuildFullScreenAdView(scene->root());
    overlay_->root->SetActive(false);
    // Runs from the link's destructor. Resetting overlay_ drops only pointers, as the scene
    // destroys the elements itself, and lets the next ad build a card in the new scene.
    overlay_->link->onGone = [this] {
        // The scene ended under the ad: it is gone without a hidden event, as the app's screen is.
        overlay_.reset();
        if (showing_) units_.at(showing_->adUnitId).state = UnitState::Idle;
        showing_.reset();
    };
    overlay_->card->onClick = [this] {
        if (!showing_) return;
        // The info is taken at the click, because showing_ may be empty by the time the event is
        // sent.
        const AdInfo info = Info(showing_->adUnitId, showing_->format, showing_->placement);
        InvokeRealtime(this, "Clicked", 0,
                       [this, info, format = showing_->format] { Fire(format, &AdEvents::clicked, info); });
    };
    overlay_->close->onClick = [this] { Close(); };
    return true;
}

// Goes by the card and not by showing_, so it is still false between Show and Display.
bool HouseAdService::IsShowingFullScreenAd() const {
    return overlay_ && overlay_->root->activeInHierarchy();
}

// ---- Banner ----

void HouseAdService::CreateBanner(const std::string& adUnitId, BannerPosition) {
    // One banner at a time: a new one takes the place of the old.
    StopRoutine(this, "BannerLoad");
    // The old strip is only hidden; BuildBannerView hands the same view to the new banner.
    if (banner_) banner_->root->SetActive(false);
    // Replacing the whole state also drops the old banner's colour and its request to be shown.
    bannerState_ = Banner{adUnitId};
    LoadBanner();
}

// Calls for a unit other than the current banner are ignored. The colour is stored as well as
// applied, so it can be set before the strip exists; RefreshBanner then puts it on.
void HouseAdService::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (!bannerState_ || bannerState_->adUnitId != adUnitId) return;
    bannerState_->background = color;
    if (banner_) banner_->strip->element()->color = color;
}

void HouseAdService::ShowBanner(const std::string& adUnitId) {
    if (!bannerState_ || bannerState_->adUnitId != adUnitId) return;
    bannerState_->wanted = true;
    // A banner whose load failed tries again when it is asked for.
    LoadBanner();
    // Shows a banner that is already loaded. If the load is still running, its completion calls
    // RefreshBanner again and finds `wanted` set.
    RefreshBanner();
}

// Needs bannerState_ to be set, which both callers see to.
void HouseAdService::LoadBanner() {
    const std::string adUnitId = bannerState_->adUnitId;
    if (!initialized_) {
        PostFailure(AdFormat::Banner, &AdEvents::loadFailed, adUnitId,
                    {kErrorNotInitialized, "not initialised"});
        return;
    }
    if (bannerState_->state != UnitState::Idle || IsRoutineRunning(this, "BannerLoad")) return;
    // The captured id stays that of the current banner, because CreateBanner stops this routine
    // before it replaces the state.
    InvokeRealtime(this, "BannerLoad", Seconds(settings.loadSeconds), [this, adUnitId] {
        if (rand_.Value() < settings.fillRate) {
            bannerState_->state = UnitState::Ready;
            Fire(AdFormat::Banner, &AdEvents::loaded, Info(adUnitId, AdFormat::Banner));
            RefreshBanner();
        } else {
            PostFailure(AdFormat::Banner, &AdEvents::loadFailed, adUnitId, {kErrorNoFill, "no fill"});
        }
    });
}

// Shows the banner once it is wanted, loaded and has a scene. Without a scene it stays Ready for a
// later try. Once it is Showing, further calls stop at the first line, so one showing posts one
// impression.
void HouseAdService::RefreshBanner() {
    if (!bannerState_->wanted || bannerState_->state != UnitState::Ready || !BuildBannerView()) return;
    banner_->strip->element()->color = bannerState_->background;
    banner_->root->SetActive(true);
    bannerState_->state = UnitState::Showing;
    const AdInfo info = Info(bannerState_->adUnitId, AdFormat::Banner);
    InvokeRealtime(this, "BannerImpression", 0,
                   [this, info] { Fire(AdFormat::Banner, &AdEvents::revenuePaid, info); });
}

bool HouseAdService::BuildBannerView() {
    if (banner_) return true;
    Scene* scene = SceneManager::Get().active();
    if (!scene) return false;
    banner_ = local::BuildBannerAdView(scene->root(), std::max(1.0f, settings.bannerHeight));
    banner_->root->SetActive(false);
    // Going back to Ready instead of Idle keeps the loaded ad, so the next ShowBanner needs no new
    // load.
    banner_->link->onGone = [this] {
        banner_.reset();
        // Shown again, in the next scene, when it is next asked for.
        if (bannerState_ && bannerState_->state == UnitState::Showing) bannerState_->state = UnitState::Ready;
    };
    banner_->card->onClick = [this] {
        // The id is read at the click and not captured when the view is built, since the view may
        // by then serve a newer banner.
        const AdInfo info = Info(bannerState_->adUnitId, AdFormat::Banner);
        InvokeRealtime(this, "BannerClicked", 0,
                       [this, info] { Fire(AdFormat::Banner, &AdEvents::clicked, info); });
    };
    return true;
}

bool HouseAdService::IsBannerVisible() const {
    return banner_ && banner_->root->activeInHierarchy();
}

}  // namespace qv
