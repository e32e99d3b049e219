#pragma once
// The two analytics services: one that checks in the background whether it can be used and then takes
// named events with parameters, and one that is only started with an API key and told that the app was
// activated.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace qv {

// The availability check's result; only the first value means the service can be used.
enum class AnalyticsStatus {
    Available = 0,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther
};

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class AnalyticsService {
  public:
    virtual ~AnalyticsService() = default;
    // Starts the check; `done` runs once, on a worker thread, so it must only set something atomic.
    virtual void CheckAvailability(std::function<void(AnalyticsStatus)> done) = 0;
    // Each returns whether the event was taken (recorded, or queued for sending).
    virtual bool LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& value) = 0;
    virtual bool LogEvent(const std::string& name, const std::string& parameterName, int64_t value) = 0;
    virtual bool LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) = 0;
};

class ActivationService {
  public:
    virtual ~ActivationService() = default;
    virtual void Start(const std::string& apiKey) = 0;
    // The service's predefined app-activation event; only after Start.
    virtual void LogAppActivation() = 0;
};

// This build's services (platform/local/local_analytics.h).
std::unique_ptr<AnalyticsService> MakeAnalyticsService();
std::unique_ptr<ActivationService> MakeActivationService();

}  // namespace qv
