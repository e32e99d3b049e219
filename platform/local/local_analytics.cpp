#include "platform/local/local_analytics.h"

#include <algorithm>
#include <iostream>
#include <variant>

#include "platform/config.h"
#include "platform/host.h"
#include "platform/local/json_lines.h"
#include "platform/routine.h"

namespace qv {

std::unique_ptr<AnalyticsService> MakeAnalyticsService() {
    return std::make_unique<LocalAnalytics>();
}

std::unique_ptr<ActivationService> MakeActivationService() {
    return std::make_unique<LocalActivation>();
}

LocalAnalyticsSettings LocalAnalyticsSettings::FromConfig() {
    LocalAnalyticsSettings s;
    const double status = Config::Number("analytics.local.availabilityStatus", 0);
    const bool known = status >= static_cast<double>(AnalyticsStatus::Available) &&
                       status <= static_cast<double>(AnalyticsStatus::UnavailableOther);
    s.availabilityStatus =
        known ? static_cast<AnalyticsStatus>(static_cast<int>(status)) : AnalyticsStatus::UnavailableOther;
    s.checkSeconds = std::max(0.0, Config::Number("analytics.local.checkSeconds", s.checkSeconds));
    return s;
}

LocalAnalytics::LocalAnalytics(LocalAnalyticsSettings initial) : settings(initial) {}

LocalAnalytics::~LocalAnalytics() {
    StopAllRoutines(this);
}

void LocalAnalytics::CheckAvailability(std::function<void(AnalyticsStatus)> done) {
    // The latency is the engine's, virtual when headless, so a scripted run sees the service come up on the
    // same frame every time. The completion still runs on a thread of its own where there are threads, as an
    // SDK's does, and that frame waits for it: its outcome is in place before the frame goes on.
    InvokeRealtime(this, "CheckAvailability", std::max(0.0, settings.checkSeconds),
                   [status = settings.availabilityStatus, done = std::move(done)] {
                       if (done) host::RunAsWorker([&] { done(status); });
                   });
}

bool LocalAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                              const std::string& value) {
    return local::AppendRecord(kFileName, {{"event", name}, {"parameters", {{parameterName, value}}}});
}

bool LocalAnalytics::LogEvent(const std::string& name, const std::string& parameterName, int64_t value) {
    return local::AppendRecord(kFileName, {{"event", name}, {"parameters", {{parameterName, value}}}});
}

bool LocalAnalytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters) {
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    return local::AppendRecord(kFileName, {{"event", name}, {"parameters", values}});
}

void LocalActivation::Start(const std::string& apiKey) {
    started_ = true;
    local::AppendRecord(kFileName, {{"event", "service_started"}, {"apiKeyGiven", !apiKey.empty()}});
}

void LocalActivation::LogAppActivation() {
    if (!started_) {
        std::cerr << "quorvel: app activation logged before the activation service started; dropped\n";
        return;
    }
    local::AppendRecord(kFileName, {{"event", "app_activated"}});
}

}  // namespace qv
