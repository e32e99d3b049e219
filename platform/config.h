#pragma once
// The service configuration: SDK keys, ad unit ids, service ids, store links and the settings of this
// build's own services. config/quorvel.json is compiled into the program; tests may put another in place.

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace qv::Config {

// The configuration in force. A built-in text that is not JSON is a build fault: it logs one line and
// reads as empty.
const nlohmann::json& Root();
// Replaces the configuration for this run (tests); nullopt goes back to the built-in one.
void Use(std::optional<nlohmann::json> config);

// The value at a dotted path ("ads.sdkKey", "links.crossPromotion.2"). A missing or mistyped value logs
// one line naming the path and reads as the fallback.
std::string String(std::string_view path, std::string_view fallback = "");
double Number(std::string_view path, double fallback);
bool Flag(std::string_view path, bool fallback);

}  // namespace qv::Config
