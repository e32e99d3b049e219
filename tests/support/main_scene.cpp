#include "support/main_scene.h"

#include "platform/headless/headless.h"
#include "platform/scene.h"
#include "platform/system.h"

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

MainSceneTest::MainSceneTest() {
    System::SetLanguageOverride("en");
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
}

void MainSceneTest::Deal(int stageNum, const std::string& record) {
    auto& db = Instance<StageMapManager>().listStageDB;
    db.assign(static_cast<size_t>(stageNum) + 1, record);
    Instance<PlayerInfoManager>().currentStageNum = stageNum;
    // The game canvas is on screen while a round runs, the menu canvas away.
    gm().element()->SetActive(true);
    SceneManager::Get().active()->root().Find("MenuCanvas")->SetActive(false);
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

void MainSceneTest::Pick(Tile& tile, double seconds) {
    tile.OnClickedTile();
    if (seconds > 0) game.RunFor(seconds);
}

}  // namespace qv::test
