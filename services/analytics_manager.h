#pragma once
// Reports what players do: stage, profile and ad-impression events to the analytics service, the app's
// activation to the second analytics service, and milestone clears to the attribution service.

#include <array>
#include <atomic>
#include <memory>

#include "platform/ads.h"
#include "platform/analytics.h"
#include "platform/attribution.h"
#include "platform/scene.h"

namespace qv {

class AnalyticsManager : public Behaviour, public SingleInstance<AnalyticsManager> {
  public:
    // The values are fixed.
    enum class EventType {
        Login = 0,
        Start,
        Won,
        Lost,
        Continue,
        Retry,
        Giveup,
        Next,
        Quit,
        Item1,
        Item2,
        Item3,
        Item4,
        Profile1,
        Profile2,
        Profile3,
        Profile4,
        Profile5,
        Profile6,
        Profile7,
        Profile8,
        Profile9
    };
    static constexpr int iProfileCount = 9;

    AnalyticsManager();
    ~AnalyticsManager() override;

    std::string_view TypeName() const override { return "AnalyticsManager"; }
    bool IsManager() const override { return true; }
    void Start() override;
    void ListFields(Fields& f) override;

    // Put other services in place of this build's own; done before Init (tests).
    void UseServices(std::unique_ptr<AnalyticsService> analytics,
                     std::unique_ptr<ActivationService> activation,
                     std::unique_ptr<AttributionService> attribution);

    void Init();
    void SendAnalyticsEvent(EventType type, int option1);
    void SendAnalyticsEventAds(const AdInfo& adInfo);
    void SendAnalyticsMilestoneEvent(int eventNum);

    // ---- Fields ----
    // Set once, from the availability check's worker thread.
    std::atomic<bool> IsEnableAnalytics = false;
    // IsSendProfile1 .. IsSendProfile9 at indexes 0..8.
    std::array<bool, iProfileCount> IsSendProfile{};

  private:
    void SendProfileEvent(int number);

    // Declared after the flag: the analytics service, and any check it has pending, go before the flag.
    std::unique_ptr<AnalyticsService> analytics_;
    std::unique_ptr<ActivationService> activation_;
    std::unique_ptr<AttributionService> attribution_;
};

}  // namespace qv
