/*
 * Puts the local time in front of a record's fields, opens the target file just for that append,
 * and returns whether the flushed write succeeded, logging only the first failure for each path.
 */
#include "platform/local/json_lines.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <string>

#include "platform/files.h"
#include "platform/system.h"

namespace qv::local {

namespace {

std::string LocalTimestamp() {
    const System::DateTime now = System::Now();
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    return text;
}

// Files already reported as unwritable, so a full disk does not flood the log.
bool FirstFailure(const std::filesystem::path& file) {
    static std::set<std::filesystem::path> reported;
    return reported.insert(file).second;
}

}  // namespace

bool AppendRecord(std::string_view fileName, const nlohmann::ordered_json& record) {
    const std::filesystem::path file = Files::DataDir() / fileName;
    nlohmann::ordered_json line;
    line["time"] = LocalTimestamp();
    // A record with its own "time" field overwrites the stamp, still in first place.
    for (const auto& [key, value] : record.items())
        line[key] = value;
    bool written = false;
    if (Files::EnsureDir(file.parent_path())) {
        std::ofstream out(file, std::ios::app);
        // The replace handler substitutes invalid UTF-8, where the default one would throw.
        out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
        // Buffered output may fail only when flushed, so the stream is tested after that.
        written = static_cast<bool>(out.flush());
    }
    if (!written && FirstFailure(file)) std::cerr << "quorvel: cannot write " << file.string() << "\n";
    return written;
}

}  // namespace qv::local
