// A designer's session through the real programs: the editor opened on an empty data folder, a stage of 24
// tiles on two layers laid out with taps and saved, found again after a restart, test-played to a clear,
// moved into a copy of the game's database with stageconv, and played there with --stage-db and --play.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;

// Layer 1: the top two rows, columns 0..5; layer 2: rows 4 and 5, columns 1..6, over nothing of layer 1, so
// every tile is uncovered and any good player clears the stage.
std::vector<int> Layer1Cells() {
    std::vector<int> cells;
    for (int row : {0, 1})
        for (int column = 0; column < 6; ++column)
            cells.push_back(row * 9 + column);
    return cells;
}
std::vector<int> Layer2Cells() {
    std::vector<int> cells;
    for (int row : {4, 5})
        for (int column = 1; column < 7; ++column)
            cells.push_back(row * 9 + column);
    return cells;
}

std::string MapOf(const std::vector<int>& cells) {
    std::string map(90, '0');
    for (int cell : cells)
        map[static_cast<size_t>(cell)] = '1';
    return map;
}

json ToolState(test::Program& editor) {
    return test::GameState(editor)["ToolManager"];
}

bool IsActive(test::Program& game, const std::string& path) {
    return game.Send("dump " + path)["element"]["activeInHierarchy"];
}

// Plays the round on screen to its clear: true when the clear popup came.
bool PlayToClear(test::Program& game) {
    if (!test::PlayRoundCarefully(game)) return false;
    game.Send("wait 2");
    return IsActive(game, "objPopupClear");
}

TEST(EditorSessionTest, AStageLaidOutWithTapsIsSavedTestPlayedAndPlayedInTheGamesDatabase) {
    test::TempDir dir;
    {
        test::Program editor(dir.path(), "--editor --data-dir data --seed 5");
        editor.Send("wait 0.5");
        for (int cell : Layer1Cells())
            ASSERT_TRUE(
                editor.Send("tap objTilesLayer1Frame/arrayTilesLayer1/" + std::to_string(cell))["ok"]);
        ASSERT_TRUE(editor.Send("key pageup")["ok"]);
        for (int cell : Layer2Cells())
            ASSERT_TRUE(
                editor.Send("tap objTilesLayer2Frame/arrayTilesLayer2/" + std::to_string(cell))["ok"]);
        EXPECT_EQ(ToolState(editor)["totalTileCount"], 24);
        ASSERT_TRUE(editor.Send("tap buttonSave")["ok"]);
        EXPECT_TRUE(IsActive(editor, "objSavedText"));
        EXPECT_EQ(editor.Quit(), 0);
    }
    const std::filesystem::path stageFile = dir.path() / "data" / "TileStageDB.csv";
    ASSERT_EQ(Files::ReadText(stageFile)->size(), 1261u);
    {
        test::Program editor(dir.path(), "--editor --data-dir data --seed 5");
        editor.Send("wait 0.5");
        const json tool = ToolState(editor);
        EXPECT_EQ(tool["listStageDB"]["Count"], 1);
        EXPECT_EQ(tool["totalTileCount"], 24);
        EXPECT_EQ(tool["arrayTilesMapLayer"][0], MapOf(Layer1Cells()));
        EXPECT_EQ(tool["arrayTilesMapLayer"][1], MapOf(Layer2Cells()));

        ASSERT_TRUE(editor.Send("tap buttonGameStart")["ok"]);
        editor.Send("wait 2");
        EXPECT_EQ(test::GameState(editor)["GameMaster"]["tilesOnBoard"].size(), 24u);
        ASSERT_TRUE(PlayToClear(editor));
        ASSERT_TRUE(editor.Send("tap objButtonClearNext")["ok"]);
        editor.Send("wait 1");
        EXPECT_EQ(editor.Send("dump objToolPanel")["element"]["position"][0], 0.0);
        EXPECT_EQ(ToolState(editor)["arrayTilesMapLayer"][1], MapOf(Layer2Cells()));
        EXPECT_EQ(editor.Quit(), 0);
    }
    // No saved progress was made by the editor or its test play.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "data" / "prefs.sqlite"));

    const std::string put = std::string(QUORVEL_STAGECONV) + " put " + stageFile.string() + " 0 " +
                            QUORVEL_SOURCE_DIR "/data/TileStageDB.csv 1499 " +
                            (dir.path() / "stages.csv").string() + " > " +
                            (dir.path() / "stageconv.out").string() + " 2>&1";
    ASSERT_EQ(std::system(put.c_str()), 0) << *Files::ReadText(dir.path() / "stageconv.out");

    test::Program game(dir.path(), "--data-dir game --seed 5 --stage-db stages.csv --play 1499");
    game.Send("wait 2");
    const json state = test::GameState(game);
    EXPECT_EQ(state["PlayerInfoManager"]["currentStageNum"], 1499);
    EXPECT_EQ(state["GameMaster"]["tilesOnBoard"].size(), 24u);
    EXPECT_EQ(state["GameMaster"]["tileTypeCount"], 7);
    EXPECT_TRUE(PlayToClear(game));
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
