#include "support/main_scene.h"

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "screens/menu_manager.h"

namespace qv::test {

std::string StageRecord(const std::vector<Cell>& cells, const std::vector<int>& special, int typeCount) {
    std::string record(StageMapManager::kRecordLength, '0');
    for (const Cell& c : cells)
        record[static_cast<size_t>((c.layer - 1) * 90 + c.position)] = '1';
    for (int s : special)
        record[static_cast<size_t>(1260 + s)] = '1';
    record.back() = static_cast<char>(64 + typeCount);
    return record;
}

std::string RowStage(int tiles, int typeCount) {
    std::vector<Cell> cells;
    for (int p = 0; p < tiles; ++p)
        cells.push_back({1, p});
    return StageRecord(cells, {}, typeCount);
}

MainSceneTest::MainSceneTest() {
    System::SetLanguageOverride("en");
    SceneManager::Get().LoadScene("MainScene");
    // The menu's loading sequence deals a first board of its own; a test's round starts after it.
    EXPECT_TRUE(headless::RunUntil(
        [] { return !IsRoutineRunning(&Instance<MenuManager>(), "PlayLoadingProcess"); }, 10));
}

void MainSceneTest::Deal(int stageNum, const std::string& record) {
    Instance<StageMapManager>().listStageDB = rules::StageRecords(static_cast<size_t>(stageNum) + 2, record);
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.currentStageNum = stageNum;
    // As a start from the menu does: the round is on, the menu canvas away.
    player.IsGameMode = true;
    player.HideMenuCanvas();
    gm().InitGame(false);
}

void MainSceneTest::SettleBoard() {
    ASSERT_TRUE(headless::RunUntil(
        [&] {
            return !gm().isDelayMatchBreak && !gm().objTouchBlockLayer->activeSelf() &&
                   gm().objTileSlot->rect.anchoredPosition == GameMaster::kBoardRest &&
                   !IsRoutineRunning(&gm(), "PlayAnimLayerIn");
        },
        10));
    // The full re-check after the slide-in waits 0.2 s.
    game.RunFor(0.25);
}

void MainSceneTest::LoseRound(int stageNum) {
    Deal(stageNum, RowStage(12, 7));
    SettleBoard();
    for (int p = 0; p < 7; ++p)
        BoardTile(1, p).ChangeTileType(p);
    for (int p = 0; p < 7; ++p)
        Pick(BoardTile(1, p), 0.05);
    // The count-down, then the failed popup 0.4 s after the loss.
    game.RunFor(1.0);
}

void MainSceneTest::Pick(Tile& tile, double seconds) {
    tile.OnClickedTile();
    if (seconds > 0) game.RunFor(seconds);
}

void MainSceneTest::PressBack() {
    Engine::Get().events().SetBackKeyHeld(true);
    game.Frames(1);
    Engine::Get().events().SetBackKeyHeld(false);
    game.RunFor(0.6);
}

}  // namespace qv::test
