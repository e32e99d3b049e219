#pragma once
// The tool's flags, read without touching any file, so every mistake is caught before the long run starts.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/stagereport/report.h"

namespace qv::stagereport {

struct CommandLine {
    std::string dbPath, csvPath, pngPath;
    ReportOptions report;
};

struct ParsedCommandLine {
    std::optional<CommandLine> line;
    std::string error;  // set when line is empty
};

// `args` without the program name. Threads default to every core.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

extern const char* const kUsage;

}  // namespace qv::stagereport
