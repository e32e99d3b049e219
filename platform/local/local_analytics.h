#pragma once
// This build's analytics services. Events go as JSON lines to analytics.jsonl in the data folder, the
// second service's start and app activation to analytics-activation.jsonl. The availability check waits
// its configured time on the engine's clock and then reports the configured status from a worker thread.

#include <vector>

#include "platform/analytics.h"

namespace qv {

struct LocalAnalyticsSettings {
    AnalyticsStatus availabilityStatus = AnalyticsStatus::Available;
    double checkSeconds = 0.2;
    // "analytics.local": availabilityStatus (a status number, 0 available), checkSeconds.
    static LocalAnalyticsSettings FromConfig();
};

class LocalAnalytics : public AnalyticsService {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";

    explicit LocalAnalytics(LocalAnalyticsSettings settings = LocalAnalyticsSettings::FromConfig());
    // Cuts short the checks still waiting; they report nothing.
    ~LocalAnalytics() override;
    LocalAnalytics(const LocalAnalytics&) = delete;
    LocalAnalytics& operator=(const LocalAnalytics&) = delete;

    void CheckAvailability(std::function<void(AnalyticsStatus)> done) override;
    bool LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& value) override;
    bool LogEvent(const std::string& name, const std::string& parameterName, int64_t value) override;
    bool LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) override;

    // Read when a check starts; a test may change it between checks.
    LocalAnalyticsSettings settings;
};

class LocalActivation : public ActivationService {
  public:
    static constexpr const char* kFileName = "analytics-activation.jsonl";

    // Records that the service started and whether a key was given; the key itself is never written.
    void Start(const std::string& apiKey) override;
    void LogAppActivation() override;
    bool started() const { return started_; }

  private:
    bool started_ = false;
};

}  // namespace qv
