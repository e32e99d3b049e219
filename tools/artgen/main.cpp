// artgen <out-dir>: draws every picture of the game into <out-dir> as PNG files.
// artgen --chapter-sheet <images-dir> <sheet.png>: lays the chapter pictures drawn there out on one contact
// sheet, for looking them over side by side (the sheet is not part of the game).
// artgen --wall-sheet <images-dir> <sheet.png>: the same for the walls and the patterns.
// artgen --profile-sheet <images-dir> <sheet.png>: the same for the profile images.
// artgen --icons <out-dir> <name>: the launcher icon at every usual size, as an icon theme lays it out.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "app_icon.h"
#include "contact_sheet.h"
#include "picture.h"
#include "profile_art.h"

namespace {

const std::vector<artgen::Family (*)()> kFamilies = {
    artgen::titleArt, artgen::interfaceArt, artgen::boardArt, artgen::roundArt,   artgen::chapterArt,
    artgen::dailyArt, artgen::wallArt,      artgen::themeArt, artgen::profileArt, artgen::galleryArt};

// A few threads: the build runs other jobs beside this one.
constexpr unsigned kMaxThreads = 3;

void drawAll(const std::filesystem::path& outDir) {
    std::filesystem::create_directories(outDir);
    std::vector<artgen::Picture> pictures;
    std::set<std::string> names;
    for (const auto family : kFamilies) {
        for (artgen::Picture& picture : family()) {
            if (!names.insert(picture.name).second) {
                throw std::runtime_error("two pictures are named \"" + picture.name + "\"");
            }
            pictures.push_back(std::move(picture));
        }
    }
    // Each thread draws with fonts of its own, since a font is not to be used by two threads at once; they
    // are opened here, one after another.
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMaxThreads);
    std::vector<std::unique_ptr<artgen::Fonts>> fonts;
    for (unsigned i = 0; i < threads; ++i)
        fonts.push_back(std::make_unique<artgen::Fonts>());
    std::atomic<size_t> next{0};
    std::mutex failure;
    std::string firstError;
    const auto work = [&](const artgen::Fonts& own) {
        for (size_t i; (i = next++) < pictures.size();) {
            try {
                const artgen::Picture& picture = pictures[i];
                artgen::savePng(picture.draw(own), (outDir / (picture.name + ".png")).string());
            } catch (const std::exception& e) {
                const std::lock_guard lock(failure);
                if (firstError.empty()) firstError = pictures[i].name + ": " + e.what();
                next = pictures.size();
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i)
        pool.emplace_back(work, std::cref(*fonts[i]));
    work(*fonts[0]);
    for (std::thread& t : pool)
        t.join();
    if (!firstError.empty()) throw std::runtime_error(firstError);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 4 ? argv[1] : "";
    const bool sheet = mode == "--chapter-sheet" || mode == "--wall-sheet" || mode == "--profile-sheet";
    if (argc != 2 && !sheet && mode != "--icons") {
        std::cerr << "usage: artgen <out-dir>\n       artgen --chapter-sheet <images-dir> <sheet.png>\n"
                     "       artgen --wall-sheet <images-dir> <sheet.png>\n"
                     "       artgen --profile-sheet <images-dir> <sheet.png>\n"
                     "       artgen --icons <out-dir> <name>\n";
        return 2;
    }
    if (TTF_Init() != 0) {
        std::cerr << "artgen: cannot start SDL_ttf: " << TTF_GetError() << '\n';
        return 1;
    }
    int status = 0;
    try {
        if (mode == "--chapter-sheet") {
            artgen::writeChapterSheet(argv[2], argv[3]);
        } else if (mode == "--wall-sheet") {
            artgen::writeWallSheet(argv[2], argv[3]);
        } else if (mode == "--profile-sheet") {
            artgen::writeProfileSheet(argv[2], argv[3]);
        } else if (mode == "--icons") {
            artgen::writeAppIcons(argv[2], argv[3]);
        } else {
            drawAll(argv[1]);
        }
    } catch (const std::exception& e) {
        std::cerr << "artgen: " << e.what() << '\n';
        status = 1;
    }
    TTF_Quit();
    SDL_Quit();
    return status;
}
