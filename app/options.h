#pragma once
// The command line.

#include <optional>
#include <string>
#include <vector>

namespace qv {

struct Options {
    bool headless = false;
    std::optional<std::string> script;  // "-" reads standard input
    std::optional<std::string> dataDir;
    std::optional<std::string> lang;
    std::optional<unsigned long long> seed;
    bool editor = false;
    bool unlock = false;
    std::optional<std::string> stageDb;
    std::optional<int> play;  // stage index to deal at once
    int windowWidth = 450;
    int windowHeight = 800;
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad flag or value returns nullopt and sets `error` to a line naming it.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();
// A window size, "WIDTHxHEIGHT" with each 64..16384 (--window and the script's `window`).
bool ParseWindow(const std::string& v, int& w, int& h);

}  // namespace qv
