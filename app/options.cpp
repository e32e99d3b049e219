/*
 * Turns the argument list into an Options value, or into one line of error text that main prints
 * above the usage. ParseOptions goes through the arguments once from left to right, so a repeated
 * option keeps its last value, and it stops at the first bad one. Rules that join two options are
 * checked after the walk, so the order in which they are typed does not matter.
 */
#include "app/options.h"

#include <charconv>

namespace qv {

// Splits at the first 'x', and each half must be a number to its last character: "450x800" gives
// 450 and 800, while "450x800x2" fails because "800x2" stops at the second 'x'.
bool ParseWindow(const std::string& v, int& w, int& h) {
    const size_t x = v.find('x');
    if (x == std::string::npos) return false;
    auto parse = [](std::string_view s, int& out) {
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        // An empty half or a number too big for an int comes back in ec; a minus sign does parse,
        // and the range turns it away.
        return ec == std::errc() && end == s.data() + s.size() && out >= 64 && out <= 16384;
    };
    // The width is written before the height is tried, so on false w may already have changed.
    return parse(std::string_view(v).substr(0, x), w) && parse(std::string_view(v).substr(x + 1), h);
}

namespace {

// An unsigned from_chars takes no minus sign, so "-1" is refused, as are "12a" and a number that
// does not fit.
bool ParseSeed(const std::string& v, unsigned long long& out) {
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    return !v.empty() && ec == std::errc() && end == v.data() + v.size();
}

}  // namespace

const char* Usage() {
    return "usage: quorvel [options]\n"
           "  --headless          run without a window (needs --script)\n"
           "  --script FILE       play the commands in FILE, one a line ('-' reads standard input)\n"
           "  --data-dir DIR      keep saved progress in DIR instead of ~/.local/share/quorvel\n"
           "  --lang CODE         UI language instead of the system's (en, ko, ja, zh-Hans, zh-Hant, ar, hi, "
           "...)\n"
           "  --seed N            seed every random generator, so a run repeats exactly\n"
           "  --editor            the level editor: lay out, save and test-play stages\n"
           "  --unlock            everything unlocked\n"
           "  --stage-db FILE     read the stages from FILE instead of the built-in database\n"
           "  --play N            deal stage index N at once (a designer's shortcut)\n"
           "  --window WxH        window size in pixels (default 450x800)\n"
           "  --help              print this and exit\n"
           "  --version           print the version and exit\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as this option's value. An empty argument counts as missing.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                error = a + " needs a value";
                return false;
            }
            // Moving i on keeps the loop from reading the value as an option of its own.
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--editor") {
            o.editor = true;
        } else if (a == "--unlock") {
            o.unlock = true;
        } else if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--script") {
            if (!value(v)) return std::nullopt;
            o.script = v;
        } else if (a == "--data-dir") {
            if (!value(v)) return std::nullopt;
            o.dataDir = v;
        } else if (a == "--lang") {
            if (!value(v)) return std::nullopt;
            o.lang = v;
        } else if (a == "--stage-db") {
            if (!value(v)) return std::nullopt;
            o.stageDb = v;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            unsigned long long seed = 0;
            if (!ParseSeed(v, seed)) {
                error = "--seed wants a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
            o.seed = seed;
        } else if (a == "--play") {
            if (!value(v)) return std::nullopt;
            int stage = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), stage);
            // Only the lower end is checked here; RunApp compares the index with the stage count
            // once the stage text is chosen.
            if (ec != std::errc() || end != v.data() + v.size() || stage < 0) {
                error = "--play wants a stage index (0 or more), got \"" + v + "\"";
                return std::nullopt;
            }
            o.play = stage;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            if (!ParseWindow(v, o.windowWidth, o.windowHeight)) {
                error = "--window wants WIDTHxHEIGHT (64..16384 each), got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            error = "unknown option \"" + a + "\"";
            return std::nullopt;
        }
    }
    // This asks whether --play was given, not its value, so --play 0 counts too.
    if (o.editor && o.play) {
        error = "--editor and --play do not go together: the editor starts its own test plays";
        return std::nullopt;
    }
    // Help and version are let through because main answers them and exits before the game starts.
    if (o.headless && !o.script && !o.help && !o.version) {
        error = "--headless needs --script";
        return std::nullopt;
    }
    return o;
}

}  // namespace qv
