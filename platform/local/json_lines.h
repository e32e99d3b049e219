#pragma once
// The local services' record files: one JSON object a line, appended, each stamped with the local time.

#include <filesystem>
#include <string_view>

#include <nlohmann/json.hpp>

namespace qv::local {

// Appends `record` after a "time" field to the file in the data folder with this fixed name. A file that
// cannot be written is reported once on stderr; the record is then lost, the game goes on.
bool AppendRecord(std::string_view fileName, const nlohmann::ordered_json& record);

}  // namespace qv::local
