// Plays tests/e2e/take_back_lesson_session.txt through the real program: on stage index 2, reached from the
// menu, the first pick opens the take-back lesson, and its button puts the tile back for free.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/headless_game.h"
#include "support/program.h"

namespace qv {
namespace {

using nlohmann::json;

TEST(TakeBackLessonSessionTest, TheFirstPickOpensTheLessonAndItsButtonTakesTheTileBackForFree) {
    test::TempDir dir;
    std::stringstream script;
    // The temporary ifstream lives until this statement ends, long enough for its buffer to be
    // copied. A file that did not open adds nothing and leaves the script empty, with no error
    // raised here.
    script
        << std::ifstream(std::string(QUORVEL_SOURCE_DIR) + "/tests/e2e/take_back_lesson_session.txt").rdbuf();
    const test::ProgramRun run =
        test::RunProgram("--headless --data-dir " + (dir.path() / "data").string() + " --seed 5 --script -",
                         script.str(), dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<json>& a = run.answers;
    // The indices below are places in the script's order of commands, so a command added or
    // removed there shifts them. Stopping here on a wrong count also keeps a[13] within the
    // vector.
    ASSERT_EQ(a.size(), 14u) << run.err;
    for (const json& answer : a)
        EXPECT_TRUE(answer["ok"]) << answer;

    const json& dealt = a[4]["state"];
    EXPECT_EQ(dealt["PlayerInfoManager"]["currentStageNum"], 2);
    EXPECT_FALSE(dealt["UIManager"]["objPopupTutorial"]["active"]) << "nothing before the first pick";
    // Read before the first pick, so the last answer can be compared with it whatever the starting
    // count is.
    const int item1 = dealt["PlayerInfoManager"]["item1Count"];

    const json& picked = a[7]["state"];
    EXPECT_TRUE(picked["UIManager"]["objPopupTutorial"]["active"]);
    EXPECT_TRUE(picked["UIManager"]["objTutorialButton"][0]["active"]);
    EXPECT_EQ(picked["GameMaster"]["listTileHistory"].size(), 1u);

    const json& after = a[11]["state"];
    EXPECT_FALSE(after["UIManager"]["objPopupTutorial"]["active"]);
    // The pick's single history entry is gone again: 1 after the pick, 0 after the button.
    EXPECT_EQ(after["GameMaster"]["listTileHistory"].size(), 0u);
    EXPECT_EQ(after["GameMaster"]["tutorialStep"], -1);
    EXPECT_TRUE(a[12]["element"]["components"]["Tile"]["isOn"]) << "the tile is back on the board";
    EXPECT_EQ(a[13]["value"], item1) << "item 1 was not used";
}

}  // namespace
}  // namespace qv
