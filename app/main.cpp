// Quorvel: a tile-matching puzzle game.

#include <iostream>

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = qv::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "quorvel: " << error << "\n" << qv::Usage();
        return 2;
    }
    if (options->help) {
        std::cout << qv::Usage();
        return 0;
    }
    if (options->version) {
        std::cout << "quorvel " << QUORVEL_VERSION << "\n";
        return 0;
    }
    return qv::RunApp(*options, std::cout, std::cerr);
}
