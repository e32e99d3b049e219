/*
 * Looks up typed settings by dotted path in a JSON tree. Root() picks the override if one is set,
 * else the built-in text; Find() walks down from there, and the typed readers check the kind of
 * what it returns, logging and falling back on a mismatch.
 */
#include "platform/config.h"

#include <charconv>
#include <iostream>

namespace qv::detail {
extern const std::string_view kBuiltinConfigText;  // generated from config/quorvel.json at build time
}

namespace qv::Config {
namespace {

nlohmann::json ParseBuiltin() {
    // The last argument turns exceptions off, so bad text comes back as a discarded value, tested
    // below.
    nlohmann::json parsed = nlohmann::json::parse(detail::kBuiltinConfigText, nullptr, false);
    if (parsed.is_discarded()) {
        std::cerr << "quorvel: the built-in config/quorvel.json is not valid JSON\n";
        return nlohmann::json::object();
    }
    return parsed;
}

std::optional<nlohmann::json>& Override() {
    static std::optional<nlohmann::json> config;
    return config;
}

// The element at a dotted path; a number step indexes an array.
const nlohmann::json* Find(std::string_view path) {
    // An empty path gives the root itself. For "links.crossPromotion.2" the steps are two object
    // keys and then, if that node is an array, its element 2.
    const nlohmann::json* node = &Root();
    while (!path.empty()) {
        const size_t dot = path.find('.');
        const std::string_view step = path.substr(0, dot);
        path = dot == std::string_view::npos ? std::string_view() : path.substr(dot + 1);
        size_t index = 0;
        const auto [end, ec] = std::from_chars(step.data(), step.data() + step.size(), index);
        // The whole step must be digits, so "2x" is no index. On an object, "2" is looked up as an
        // ordinary key.
        if (node->is_array() && ec == std::errc() && end == step.data() + step.size()) {
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else if (node->is_object() && node->contains(step)) {
            node = &(*node)[std::string(step)];
        } else {
            return nullptr;
        }
    }
    return node;
}

void LogMissing(std::string_view path, std::string_view kind) {
    std::cerr << "quorvel: config value \"" << path << "\" is missing or not a " << kind << "\n";
}

}  // namespace

const nlohmann::json& Root() {
    static const nlohmann::json builtin = ParseBuiltin();
    return Override() ? *Override() : builtin;
}

void Use(std::optional<nlohmann::json> config) {
    // Pointers and references into the earlier override must not be kept across this call.
    Override() = std::move(config);
}

std::string String(std::string_view path, std::string_view fallback) {
    const nlohmann::json* value = Find(path);
    if (value && value->is_string()) return value->get<std::string>();
    LogMissing(path, "string");
    return std::string(fallback);
}

double Number(std::string_view path, double fallback) {
    const nlohmann::json* value = Find(path);
    // Accepts integers as well as fractions; a number written as a string gets the fallback.
    if (value && value->is_number()) return value->get<double>();
    LogMissing(path, "number");
    return fallback;
}

bool Flag(std::string_view path, bool fallback) {
    const nlohmann::json* value = Find(path);
    if (value && value->is_boolean()) return value->get<bool>();
    LogMissing(path, "true/false value");
    return fallback;
}

}  // namespace qv::Config
