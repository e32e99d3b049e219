// Quorvel: a tile-matching puzzle game.

#include <iostream>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/app.h"
#include "app/options.h"

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Large blocks (a decoded picture, its copy shrunk for upload, a texture in llvmpipe) are mapped on their
    // own and given back to the system when freed. By default glibc raises that threshold once such a block
    // is freed, and the pixels of every wall decoded afterwards stay resident in the heap once uploaded.
    // Setting it keeps it where it starts.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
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
