#pragma once
// This build's attribution service: every record is one JSON line in attribution.jsonl in the data folder.

#include "platform/attribution.h"

namespace qv {

class LocalAttribution : public AttributionService {
  public:
    static constexpr const char* kFileName = "attribution.jsonl";

    void LogAdRevenue(const AdRevenueRecord& record) override;
    void LogEvent(const std::string& name) override;
};

}  // namespace qv
