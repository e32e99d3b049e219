// artgen <out-dir>: draws every picture of the game into <out-dir> as PNG files.
#include <SDL.h>
#include <SDL_ttf.h>

#include <exception>
#include <filesystem>
#include <iostream>
#include <set>

#include "picture.h"

namespace {

const std::vector<artgen::Family (*)()> kFamilies = {artgen::titleArt, artgen::interfaceArt, artgen::boardArt,
                                                     artgen::roundArt};

void drawAll(const std::filesystem::path& outDir) {
    const artgen::Fonts fonts;
    std::filesystem::create_directories(outDir);
    std::set<std::string> written;
    for (const auto family : kFamilies) {
        for (const artgen::Picture& picture : family()) {
            if (!written.insert(picture.name).second) {
                throw std::runtime_error("two pictures are named \"" + picture.name + "\"");
            }
            artgen::savePng(picture.draw(fonts), (outDir / (picture.name + ".png")).string());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: artgen <out-dir>\n";
        return 2;
    }
    if (TTF_Init() != 0) {
        std::cerr << "artgen: cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return 1;
    }
    int status = 0;
    try {
        drawAll(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        status = 1;
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
