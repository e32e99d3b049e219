/*
 * Turns game events into calls on three services, each with its own conditions. Init starts an
 * asynchronous availability check, and until it succeeds the stage, login, profile and ad events
 * are dropped rather than queued. Profile events go out once per installation's stored data: Init
 * loads the sent marks, and SendProfileEvent updates them in memory and in the store. Milestones
 * bypass the availability flag and go straight to attribution.
 */
#include "services/analytics_manager.h"

#include <cstdlib>
#include <string>

#include "platform/config.h"
#include "platform/fields.h"
#include "platform/prefs.h"
#include "progress/stored_keys.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(AnalyticsManager);

namespace {

constexpr const char* kCurrency = "USD";

// The number in decimal with at least four digits, zero-padded after any sign: 7 gives "0007".
std::string FourDigits(int value) {
    // Widened before taking the absolute value, because the smallest int has no positive
    // counterpart in int. So -7 gives "-0007" and 12345 stays "12345".
    const std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    // The size test also keeps the unsigned subtraction from wrapping round for numbers longer
    // than four digits.
    return (value < 0 ? "-" : "") + std::string(digits.size() < 4 ? 4 - digits.size() : 0, '0') + digits;
}

// The stage events: what follows "stage_" in the parameter name and in its value.
const char* StageEventWord(AnalyticsManager::EventType type) {
    using E = AnalyticsManager::EventType;
    switch (type) {
        case E::Start:
            return "Start";
        case E::Won:
            return "Clear";
        case E::Lost:
            return "Gameover";
        case E::Continue:
            return "Continue";
        case E::Giveup:
            return "Giveup";
        case E::Next:
            return "Next";
        case E::Quit:
            return "Quit";
        default:
            // A null word tells SendAnalyticsEvent that the type is not a stage event and has to
            // be tried as something else.
            return nullptr;
    }
}

// The attribution event of a cleared stage index, as chapter-place; nullptr for the stages without one.
const char* MilestoneName(int stageIndex) {
    // Indexes count from 0 across all chapters. Chapter 2 starts at 8, so its 12th stage is 8 + 11
    // = 19, and chapter 3 follows at 20.
    switch (stageIndex) {
        case 0:
            return "1-1_clear";
        case 8:
            return "2-1_clear";
        case 19:
            return "2-12_clear";
        case 20:
            return "3-1_clear";
        case 40:
            return "4-1_clear";
        case 59:
            return "4-20_clear";
        case 60:
            return "5-1_clear";
        case 139:
            return "8-20_clear";
        default:
            return nullptr;
    }
}

}  // namespace

AnalyticsManager::AnalyticsManager()
    : analytics_(MakeAnalyticsService()),
      activation_(MakeActivationService()),
      attribution_(MakeAttributionService()) {}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::UseServices(std::unique_ptr<AnalyticsService> analytics,
                                   std::unique_ptr<ActivationService> activation,
                                   std::unique_ptr<AttributionService> attribution) {
    analytics_ = std::move(analytics);
    activation_ = std::move(activation);
    attribution_ = std::move(attribution);
}

void AnalyticsManager::Start() {
    // Has to run before the check in Init answers: a later reset would wipe out the answer, and
    // the check is not repeated.
    IsEnableAnalytics = false;
}

void AnalyticsManager::Init() {
    // The completion runs on the service's worker thread: it may only touch the atomic flag.
    analytics_->CheckAvailability([this](AnalyticsStatus status) {
        // Any other status leaves the flag off, which keeps the gated events silent.
        if (status == AnalyticsStatus::Available) IsEnableAnalytics = true;
    });
    activation_->Start(Config::String("analytics.secondServiceApiKey"));
    activation_->LogAppActivation();
    for (int n = 1; n <= iProfileCount; ++n)
        IsSendProfile[n - 1] = keys::AnalyticsProfile.Read(n) == 1;
}

void AnalyticsManager::SendAnalyticsEvent(EventType type, int option1) {
    if (!IsEnableAnalytics) return;
    if (type == EventType::Login) {
        analytics_->LogEvent("login", "Login", int64_t{1});
    } else if (const char* word = StageEventWord(type)) {
        // Won with option1 12 sends the parameter "stage_Clear_Event" with the value
        // "0012stage_Clear".
        analytics_->LogEvent("stage_Event", std::string("stage_") + word + "_Event",
                             FourDigits(option1) + "stage_" + word);
    } else if (type >= EventType::Profile1 && type <= EventType::Profile9) {
        // Relies on the nine profile values being consecutive: Profile3 is two above Profile1 and
        // gives number 3.
        SendProfileEvent(static_cast<int>(type) - static_cast<int>(EventType::Profile1) + 1);
    }
    // Retry and the item events send nothing.
}

void AnalyticsManager::SendProfileEvent(int number) {
    // The number must be 1 to 9, as the array is indexed unchecked; the range test in
    // SendAnalyticsEvent ensures it. The reference lets the assignment below reach the array
    // itself.
    bool& isSent = IsSendProfile[number - 1];
    if (isSent) return;
    // Marked only once it went out: an event that was not taken is sent again the next time.
    if (!analytics_->LogEvent("ETC", "Profile" + std::to_string(number), int64_t{1})) return;
    isSent = true;
    keys::AnalyticsProfile.Write(number, 1);
    // Saved at once so that the mark outlasts the session and the event is not sent again after a
    // restart.
    Prefs::Save();
}

void AnalyticsManager::SendAnalyticsEventAds(const AdInfo& adInfo) {
    if (!IsEnableAnalytics) return;
    analytics_->LogEvent("ad_impression", {{"ad_platform", Config::String("ads.mediationPlatform")},
                                           {"ad_source", adInfo.networkName},
                                           {"ad_unit_name", adInfo.adUnitId},
                                           {"ad_format", adInfo.format},
                                           {"value", adInfo.revenue},
                                           {"currency", std::string(kCurrency)}});
}

void AnalyticsManager::SendAnalyticsMilestoneEvent(int eventNum) {
    // Stages without a name are skipped. Nothing records what was sent, so clearing a milestone
    // stage again reports it again if the caller does.
    if (const char* name = MilestoneName(eventNum)) attribution_->LogEvent(name);
}

void AnalyticsManager::ListFields(Fields& f) {
    f.Value("IsEnableAnalytics", IsEnableAnalytics.load());
    for (int n = 1; n <= iProfileCount; ++n)
        f.Value("IsSendProfile" + std::to_string(n), IsSendProfile[n - 1]);
}

}  // namespace qv
