#include "platform/local/local_analytics.h"

#include <algorithm>
#include <chrono>
#include <iostream>
#include <variant>

#include "platform/config.h"
#include "platform/local/json_lines.h"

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
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (std::thread& worker : workers_)
        worker.join();
}

void LocalAnalytics::CheckAvailability(std::function<void(AnalyticsStatus)> done) {
    // The worker gets its own copies, so it shares nothing with the main thread but the stop request.
    const AnalyticsStatus status = settings.availabilityStatus;
    const auto wait = std::chrono::duration<double>(std::max(0.0, settings.checkSeconds));
    workers_.emplace_back([this, status, wait, done = std::move(done)] {
        {
            std::unique_lock lock(mutex_);
            if (wake_.wait_for(lock, wait, [this] { return stopping_; })) return;
        }
        if (done) done(status);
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
