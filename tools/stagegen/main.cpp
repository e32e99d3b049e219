// stagegen --seed N --out FILE [--check DEALS]: writes the 1,500-stage database made from the seed, and with
// --check prints how solvable and how hard each chapter plays.
#include <charconv>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "core/rules/stage_text.h"
#include "tools/stagegen/check.h"
#include "tools/stagegen/stagegen.h"

namespace {

constexpr uint64_t kCheckNodeBudget = 200'000;

template <typename T>
bool ParseNumber(std::string_view text, T& value) {
    // from_chars skips no leading blanks and takes no plus sign, and it stops at the first
    // character that doesn't fit, so the test on end is what turns away "12x". Empty text and
    // numbers too big for T come back as an error, with value left as it was.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && end == text.data() + text.size();
}

int Usage(const std::string& problem) {
    std::cerr << "stagegen: " << problem << "\nusage: stagegen --seed N --out FILE [--check DEALS]\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t seed = 0;
    int deals = 0;
    bool haveSeed = false;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Each option takes a value, so this test comes before the name is looked at and keeps the
        // ++i below inside argv. A lone unknown option at the end is therefore reported as missing
        // its value.
        if (i + 1 >= argc) return Usage("missing value after " + std::string(arg));
        const std::string_view value = argv[++i];
        if (arg == "--seed") {
            if (!ParseNumber(value, seed))
                return Usage("--seed needs a whole number, got \"" + std::string(value) + "\"");
            haveSeed = true;
        } else if (arg == "--out") {
            out = value;
        } else if (arg == "--check") {
            if (!ParseNumber(value, deals) || deals < 1)
                return Usage("--check needs a positive number of deals, got \"" + std::string(value) + "\"");
        } else {
            return Usage("unknown option " + std::string(arg));
        }
    }
    // A flag of its own, because 0 is a seed like any other.
    if (!haveSeed) return Usage("--seed is required");
    if (out.empty()) return Usage("--out is required");

    const std::vector<std::string> records = qv::stagegen::GenerateRecords(seed);
    const std::string text = qv::rules::JoinStageText(records);
    // Opened only once the arguments are checked and the text is made, since trunc empties an
    // existing file. Binary mode keeps each "\n" a single byte on every platform.
    std::ofstream file(out, std::ios::binary | std::ios::trunc);
    // The stream buffers, so a full disk may show only at the flush; without it the program could
    // return 0 over a cut-off file.
    if (!file || !file.write(text.data(), static_cast<std::streamsize>(text.size())) || !file.flush()) {
        std::cerr << "stagegen: cannot write " << out << "\n";
        return 1;
    }
    if (deals > 0) {
        const auto scores = qv::stagegen::ScoreStages(records, deals, kCheckNodeBudget);
        qv::stagegen::PrintChapterSummary(scores, std::cout);
    }
    return 0;
}
