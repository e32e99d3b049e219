// Plays tests/e2e/board_session.txt through the real program: taps by path, the queue after each pick as
// the insertion and matching rules say, and a screenshot with covered tiles darkened and the queue filled.

#include <gtest/gtest.h>

#include <SDL_image.h>

#include <sys/wait.h>
#include <fstream>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"

namespace qv {
namespace {

using nlohmann::json;

// The queue rules in a few lines: a type goes right after the last of its kind; three alike vanish.
void Insert(std::vector<int>& queue, int type) {
    auto last = std::find(queue.rbegin(), queue.rend(), type);
    queue.insert(last == queue.rend() ? queue.end() : last.base(), type);
    if (std::count(queue.begin(), queue.end(), type) == 3) std::erase(queue, type);
}

std::vector<int> Filled(const json& slots) {
    std::vector<int> out;
    for (int t : slots)
        if (t != -1) out.push_back(t);
    return out;
}

// Mean brightness of a narrow band along a tile's left edge: plain face beside the picture, and for a tile
// at the heap's left corner not hidden by the tiles over it.
double Brightness(SDL_Surface* rgba, const json& rect) {
    const double left = rect[0], top = rect[1], width = rect[2], height = rect[3];
    const int x0 = static_cast<int>(left + width * 0.08), y0 = static_cast<int>(top + height * 0.2);
    const int w = static_cast<int>(width * 0.06) + 1, h = static_cast<int>(height * 0.3);
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            sum += p[0] + p[1] + p[2];
        }
    return sum / (w * h * 3);
}

TEST(BoardSessionTest, PicksFillTheQueueByTheRulesAndTheScreenShowsIt) {
    test::TempDir dir;
    const std::string cmd = "cd " + dir.path().string() + " && " + QUORVEL_BINARY +
                            " --headless --data-dir data" + " --play 1 --seed 7 --script " +
                            QUORVEL_SOURCE_DIR + "/tests/e2e/board_session.txt" + " > out.txt 2> err.txt";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    std::ifstream out(dir.path() / "out.txt");
    std::vector<json> answers;
    for (std::string line; std::getline(out, line);)
        answers.push_back(json::parse(line));
    ASSERT_EQ(answers.size(), 30u);

    std::vector<int> expected;
    std::vector<json> dumps;
    int picks = 0;
    for (const json& a : answers) {
        ASSERT_TRUE(a["ok"]) << a;
        if (a.contains("element")) dumps.push_back(a["element"]);
        if (!a.contains("state")) continue;
        // The tile picked last is the last one dumped; it was uncovered when it was tapped.
        const json& tile = dumps.back()["components"]["Tile"];
        ASSERT_TRUE(tile["isEnable"]) << dumps.back()["path"];
        Insert(expected, tile["tileTypeNumber"]);
        const json& gm = a["state"]["GameMaster"];
        ++picks;
        EXPECT_EQ(Filled(gm["arrayQueueTileTypes"]), expected) << "after pick " << picks;
        EXPECT_EQ(gm["listTileHistory"].size(), expected.size());
    }
    EXPECT_EQ(picks, 6);
    // The first five picks read A, A, B, B, C; the sixth matched the As away.
    EXPECT_EQ(expected.size(), 3u);

    SDL_Surface* png = IMG_Load((dir.path() / "board_start.png").string().c_str());
    ASSERT_NE(png, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ABGR8888, 0);
    const json& covered = dumps[0];
    const json& uncovered = dumps[1];
    ASSERT_FALSE(covered["components"]["Tile"]["isEnable"]);
    ASSERT_TRUE(uncovered["components"]["Tile"]["isEnable"]);
    EXPECT_LT(Brightness(rgba, covered["screenRect"]), 0.8 * Brightness(rgba, uncovered["screenRect"]));
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(png);
}

}  // namespace
}  // namespace qv
