#pragma once
// The attribution service: ad-revenue records and named custom events.

#include <memory>
#include <string>

namespace qv {

struct AdRevenueRecord {
    std::string mediationPlatform;
    std::string currency;  // "USD"
    double revenue = 0;
    std::string adUnitId;
    std::string networkName;
    std::string placement;
};

class AttributionService {
  public:
    virtual ~AttributionService() = default;
    virtual void LogAdRevenue(const AdRevenueRecord& record) = 0;
    virtual void LogEvent(const std::string& name) = 0;
};

// This build's service (platform/local/local_attribution.h).
std::unique_ptr<AttributionService> MakeAttributionService();

}  // namespace qv
