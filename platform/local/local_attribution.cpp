/*
 * Turns ad revenue reports and named events into JSON objects for one shared file, where the
 * "record" field, "ad_revenue" or "event", tells the two kinds apart.
 */
#include "platform/local/local_attribution.h"

#include "platform/local/json_lines.h"

namespace qv {

std::unique_ptr<AttributionService> MakeAttributionService() {
    return std::make_unique<LocalAttribution>();
}

// The append's result is dropped, so a caller gets no sign of a record that was not written.
void LocalAttribution::LogAdRevenue(const AdRevenueRecord& record) {
    local::AppendRecord(kFileName, {{"record", "ad_revenue"},
                                    {"mediationPlatform", record.mediationPlatform},
                                    {"currency", record.currency},
                                    {"revenue", record.revenue},
                                    {"adUnitId", record.adUnitId},
                                    {"networkName", record.networkName},
                                    {"placement", record.placement}});
}

void LocalAttribution::LogEvent(const std::string& name) {
    local::AppendRecord(kFileName, {{"record", "event"}, {"name", name}});
}

}  // namespace qv
