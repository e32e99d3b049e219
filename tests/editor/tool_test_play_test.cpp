// A test play from the editor: the round deals the edited grid, plays by the game's rules, records nothing
// of the player's, and its end brings the editor back with the grid as it was.

#include <gtest/gtest.h>

#include <map>

#include "core/game_master.h"
#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "support/editor_scene.h"

namespace qv::test {
namespace {

class ToolTestPlayTest : public EditorSceneTest {
  protected:
    GameMaster& gm() { return Instance<GameMaster>(); }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }

    // Stage 1 of two (stage 0 deals its own fixed list): six tiles in the top row of layer 1 and three on
    // layer 2 well away from them, of three types.
    void PaintStage() {
        Open(std::string(1260, '0') + "G,\n" + std::string(1260, '0') + "G");
        tool().OnClickedStageUpButton();
        for (int cell : {0, 1, 2, 3, 4, 5})
            TapCell(1, cell);
        for (int cell : {60, 61, 62})
            TapCell(2, cell);
        TypeInto(tool().inputTileType, "3");
        painted_ = tool().arrayTilesMapLayer;
    }
    void StartAndSettle() {
        tool().OnClickedGameStartButton();
        ASSERT_TRUE(headless::RunUntil(
            [&] { return gm().isPlayable && !IsRoutineRunning(&gm(), "PlayAnimLayerIn"); }, 10));
        game.RunFor(0.25);
    }

    std::array<ToolManager::LayerMap, ToolManager::iLayerCount> painted_{};
};

TEST_F(ToolTestPlayTest, TheRoundDealsExactlyTheEditedCellsInThrees) {
    PaintStage();
    StartAndSettle();
    EXPECT_FALSE(tool().IsShownToolUI());
    EXPECT_EQ(player().currentStageNum, 1);
    EXPECT_EQ(gm().tileTypeCount, 3);
    std::map<int, int> types;
    for (int layer = 1; layer <= ToolManager::iLayerCount; ++layer) {
        for (int cell = 0; cell < ToolManager::iArrayLayerLength; ++cell) {
            const Tile& tile = *gm().arrayTilesLayer[layer - 1][cell];
            ASSERT_EQ(tile.isOn, painted_[layer - 1][cell]) << "layer " << layer << " cell " << cell;
            if (tile.isOn) ++types[tile.GetTileTypeNum()];
        }
    }
    EXPECT_EQ(types.size(), 3u);
    for (const auto& [type, count] : types)
        EXPECT_EQ(count, 3) << type;
}

TEST_F(ToolTestPlayTest, AClearGoesBackToTheEditorAndRecordsNoProgress) {
    PaintStage();
    StartAndSettle();
    while (gm().isPlayable) {
        ASSERT_TRUE(gm().CheckMatchAuto());
        game.RunFor(1.0);
    }
    game.RunFor(2);
    ASSERT_TRUE(Instance<UIManager>().objPopupClear->IsActive());
    gm().NextGame();
    game.RunFor(1);

    EXPECT_TRUE(tool().IsShownToolUI());
    EXPECT_FALSE(player().IsGameMode);
    EXPECT_EQ(tool().arrayTilesMapLayer, painted_);
    EXPECT_EQ(tool().totalTileCount, 9);
    EXPECT_FALSE(Prefs::HasKey(keys::LastStageNum.name));
    EXPECT_FALSE(Prefs::HasKey(keys::GetStarCount.name));
}

TEST_F(ToolTestPlayTest, TheBackKeyGoesBackToTheEditorAndAnotherPlayDealsAgain) {
    PaintStage();
    StartAndSettle();
    gm().arrayTilesLayer[0][0]->OnClickedTile();
    game.RunFor(0.5);
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    Engine::Get().events().SetBackKeyHeld(false);
    game.RunFor(0.6);
    EXPECT_TRUE(tool().IsShownToolUI());
    EXPECT_FALSE(player().IsGameMode);
    EXPECT_EQ(tool().arrayTilesMapLayer, painted_);

    // In the editor the back key has nothing to go back to.
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    Engine::Get().events().SetBackKeyHeld(false);
    game.RunFor(0.6);
    EXPECT_TRUE(tool().IsShownToolUI());

    TapCell(1, 0);
    StartAndSettle();
    EXPECT_FALSE(gm().arrayTilesLayer[0][0]->isOn);
    EXPECT_EQ(gm().leftCount, 8);
}

}  // namespace
}  // namespace qv::test
