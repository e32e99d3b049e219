/*
 * Turns the argument list into a complete set of run settings or a single error message. Arguments
 * are taken in pairs of flag and value, and the first mistake ends the parse. Paths are stored as
 * given, while the other values go through a strict number parser and a range check. The required
 * flags are checked last, once every pair has been read, so their order on the command line does
 * not matter.
 */
#include "tools/stagereport/command_line.h"

#include <charconv>
#include <set>
#include <thread>

namespace qv::stagereport {

const char* const kUsage =
    "usage: stagereport --db FILE --deals N --out-csv FILE --out-png FILE [--threads K] [--seed S] "
    "[--budget NODES]\n";

namespace {

// Whole-string unsigned numbers only: "12x" or "-3" are mistakes, not 12 or a huge value.
std::optional<uint64_t> ParseNumber(const std::string& text) {
    // A value too large for 64 bits makes from_chars report an error, so 18446744073709551616 is
    // refused and does not wrap to 0.
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc{} || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    // hardware_concurrency may return 0 when the number of cores is unknown, hence the minimum of
    // 1.
    line.report.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The deal count has a nonzero default in ReportOptions, so its value cannot tell whether the
    // flag was given.
    bool haveDeals = false;
    for (size_t i = 0; i < args.size(); i += 2) {
        const std::string& flag = args[i];
        static const std::set<std::string> kFlags = {"--db",    "--out-csv", "--out-png", "--seed",
                                                     "--deals", "--threads", "--budget"};
        if (!kFlags.count(flag)) return {std::nullopt, "unknown flag \"" + flag + "\""};
        if (i + 1 >= args.size()) return {std::nullopt, flag + " needs a value"};
        const std::string& value = args[i + 1];
        if (flag == "--db" || flag == "--out-csv" || flag == "--out-png") {
            std::string& path = flag == "--db"        ? line.dbPath
                                : flag == "--out-csv" ? line.csvPath
                                                      : line.pngPath;
            // A repeated flag overwrites the earlier value, so the last one counts.
            path = value;
            continue;
        }
        const std::optional<uint64_t> number = ParseNumber(value);
        if (flag == "--seed") {
            if (!number) return {std::nullopt, "--seed needs a whole number, not \"" + value + "\""};
            line.report.seed = *number;
        } else if (flag == "--deals" || flag == "--threads" || flag == "--budget") {
            // The cap of 1,000,000 keeps deals and threads well inside an int for the casts below.
            // The budget stays 64 bits wide and needs only to be nonzero.
            const uint64_t limit = flag == "--budget" ? UINT64_MAX : 1'000'000;
            if (!number || *number == 0 || *number > limit)
                return {std::nullopt, flag + " needs a number from 1 to " + std::to_string(limit) +
                                          ", not \"" + value + "\""};
            if (flag == "--deals") {
                line.report.deals = static_cast<int>(*number);
                haveDeals = true;
            } else if (flag == "--threads") {
                line.report.threads = static_cast<int>(*number);
            } else {
                line.report.nodeBudget = *number;
            }
        }
    }
    // An empty path counts as a missing one.
    if (line.dbPath.empty()) return {std::nullopt, "--db is required"};
    if (!haveDeals) return {std::nullopt, "--deals is required"};
    if (line.csvPath.empty()) return {std::nullopt, "--out-csv is required"};
    if (line.pngPath.empty()) return {std::nullopt, "--out-png is required"};
    return {line, {}};
}

}  // namespace qv::stagereport
