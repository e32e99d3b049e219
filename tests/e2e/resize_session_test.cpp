// Plays tests/e2e/resize_session.txt through the real program and checks each screenshot's layout: every
// tile of the board, the queue, the HUD and an open popup lie whole on the screen, the board between the
// HUD's top bar and the queue.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "support/headless_game.h"
#include "support/program.h"

namespace qv {
namespace {

using nlohmann::json;

// Edges rather than a position and size, so bounds compare directly; y grows downward, so top is
// the smaller of top and bottom.
struct Box {
    double left, top, right, bottom;
};

class ResizeSessionTest : public ::testing::Test {
  protected:
    // A failed dump is recorded as a test failure and yields an all-zero box, so the remaining
    // checks still run.
    Box Bounds(const std::string& path) {
        const json answer = game.Send("dump " + path);
        if (!answer["ok"]) {
            ADD_FAILURE() << answer;
            return {};
        }
        const json& r = answer["element"]["screenRect"];
        // The rect comes as x, y, width, height: [10, 20, 30, 40] becomes left 10, top 20, right
        // 40, bottom 60.
        return {r[0], r[1], r[0].get<double>() + r[2].get<double>(), r[1].get<double>() + r[3].get<double>()};
    }
    void ExpectOnScreen(const std::string& what, const Box& b) {
        EXPECT_GE(b.left, 0) << what << " at " << shot;
        EXPECT_GE(b.top, 0) << what << " at " << shot;
        EXPECT_LE(b.right, width) << what << " at " << shot;
        EXPECT_LE(b.bottom, height) << what << " at " << shot;
    }
    // What the screenshot just taken shows, measured on the live game.
    void CheckLayout() {
        const Box gear = Bounds("objOptionButton"), gauge = Bounds("objStarGauge");
        const Box queue = Bounds("objQueue");
        for (const char* part : {"objOptionButton", "objRewardAdButton", "objHudTop/textCurrentStage",
                                 "objStarGauge", "objItemButton1", "objItemButton2", "objItemButton3"})
            ExpectOnScreen(part, Bounds(part));
        ExpectOnScreen("the queue", queue);
        const json state = game.Send("state")["state"];
        // Without tiles the loop below would pass having checked nothing. A failure here leaves
        // only this method, not the test.
        ASSERT_FALSE(state["GameMaster"]["tilesOnBoard"].empty());
        for (const json& tile : state["GameMaster"]["tilesOnBoard"]) {
            const std::string path = tile["path"].get<std::string>() + "/objBlockImages";
            const Box b = Bounds(path);
            ExpectOnScreen(path, b);
            // The lower of the two bottoms is the limit: with the gear ending at 60 and the gauge
            // at 75, a tile may start at 75 but not at 74.
            EXPECT_GE(b.top, std::max(gear.bottom, gauge.bottom)) << path << " under the HUD at " << shot;
            EXPECT_LE(b.bottom, queue.top) << path << " over the queue at " << shot;
        }
        if (state["UIManager"]["objPopupOption"]["active"]) {
            ExpectOnScreen("the pause popup", Bounds("imagePopupOptionPanel"));
            ExpectOnScreen("the pause popup's title", Bounds("textPauseTitle"));
        }
    }

    // Declared before the game, which takes its path when constructed, and so also destroyed after
    // it.
    test::TempDir dir;
    test::Program game{dir.path(), "--data-dir data --window 450x800 --play 6 --seed 7"};
    // Must match the --window flag above until a window command changes them.
    double width = 450, height = 800;
    std::string shot;
};

TEST_F(ResizeSessionTest, TheWholeBoardAndHudStayOnScreenAsTheWindowChanges) {
    std::ifstream script(std::string(QUORVEL_SOURCE_DIR) + "/tests/e2e/resize_session.txt");
    ASSERT_TRUE(script);
    int shots = 0;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        const json answer = game.Send(line);
        ASSERT_TRUE(answer["ok"]) << line << ": " << answer;
        // The size comes from the program's answer, and the comma keeps both assignments under the
        // if.
        if (line.rfind("window ", 0) == 0) width = answer["width"], height = answer["height"];
        if (line.rfind("shot ", 0) == 0) {
            shot = line.substr(5);
            ASSERT_TRUE(std::filesystem::exists(dir.path() / shot)) << shot;
            // Measured before the next script line is sent, while the game still has the layout of
            // the shot.
            CheckLayout();
            ++shots;
        }
    }
    // Catches a script that lost a shot, and with it a layout check.
    EXPECT_EQ(shots, 4);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
