// Plays tests/e2e/first_lesson_session.txt through the real program on a fresh install: the first stage's
// lesson, tapped only where it points, takes two triples from the top layer and closes; the rest of the stage
// is then cleared by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "support/headless_game.h"
#include "support/program.h"

namespace qv {
namespace {

using nlohmann::json;

TEST(FirstLessonSessionTest, TheLessonPointsAtTwoTriplesThenTheStagePlaysOnToItsClear) {
    test::TempDir dir;
    test::Program game(dir.path(), "--data-dir data --seed 9");
    std::ifstream script(std::string(QUORVEL_SOURCE_DIR) + "/tests/e2e/first_lesson_session.txt");
    std::vector<std::string> pointedAt;
    std::vector<int> queueLengths;
    json state;
    for (std::string line; std::getline(script, line);) {
        if (line.empty() || line[0] == '#') continue;
        const json answer = game.Send(line);
        ASSERT_TRUE(answer["ok"]) << line << ": " << answer;
        if (!answer.contains("state")) continue;
        state = answer["state"];
        const json& gm = state["GameMaster"];
        if (state["UIManager"]["objPopupTutorial"]["active"]) pointedAt.push_back(gm["tutorialTile"]["path"]);
        int queued = 0;
        for (int t : gm["arrayQueueTileTypes"])
            queued += t != -1;
        queueLengths.push_back(queued);
    }
    // Six tiles, all different, each on the top layer; the queue never holds more than the triple being
    // made, and once the second has vanished it is empty.
    ASSERT_EQ(pointedAt.size(), 6u);
    EXPECT_EQ(std::set(pointedAt.begin(), pointedAt.end()).size(), 6u);
    for (const std::string& path : pointedAt)
        EXPECT_NE(path.find("arrayTilesLayer2/"), std::string::npos) << path;
    EXPECT_LE(*std::max_element(queueLengths.begin(), queueLengths.end()), 3);
    EXPECT_EQ(queueLengths.back(), 0);
    EXPECT_FALSE(state["UIManager"]["objPopupTutorial"]["active"]);
    EXPECT_EQ(state["GameMaster"]["tutorialStep"], 6);

    // The stage has three kinds, so seven tiles always hold a three: any uncovered tile clears it.
    for (int turns = 0; state["GameMaster"]["isPlayable"]; ++turns) {
        ASSERT_LT(turns, 60);
        for (const json& tile : state["GameMaster"]["tilesOnBoard"])
            if (tile["isEnable"]) {
                ASSERT_TRUE(game.Send("tap " + tile["path"].get<std::string>())["ok"]);
                break;
            }
        game.Send("wait 0.3");
        state = game.Send("state")["state"];
    }
    game.Send("wait 2");
    EXPECT_EQ(game.Send("pref LastStageNum")["value"], 0);
    EXPECT_TRUE(game.Send("dump objButtonClearNext")["element"]["active"]);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
