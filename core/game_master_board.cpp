// The board set-up: taking over the scene's tiles, dealing a stage record onto them so that the types come
// in threes, counting what was dealt, and the full cover re-check.

#include <string>
#include <utility>

#include "core/game_master.h"
#include "core/rules/dealing.h"
#include "core/rules/stage_record.h"
#include "core/stage_map_manager.h"
#include "editor/tool_manager.h"
#include "platform/tween.h"
#include "progress/player_info_manager.h"

namespace qv {

void GameMaster::InitTileArray() {
    for (int i = 0; i < iLayerCount; ++i) {
        std::vector<Tile*>& source = arrayTilesLayerN[i];
        for (size_t p = 0; p < source.size() && p < iArrayLayerLength; ++p)
            arrayTilesLayer[i][p] = std::exchange(source[p], nullptr);
        source.clear();
        for (int p = 0; p < iArrayLayerLength; ++p) {
            Tile& tile = *arrayTilesLayer[i][p];
            tile.SetTilePosNum(i + 1, p);
            tile.boardCell = rules::RegularCell(i + 1, p);
            tilesByCell_[tile.boardCell] = &tile;
            tile.HideBlock();
        }
    }
    for (int s = 0; s < static_cast<int>(arrayTilesLayerSpecial.size()) && s < iArrayLayerSpecialLength;
         ++s) {
        Tile& tile = *arrayTilesLayerSpecial[s];
        tile.SetTilePosNum(rules::CellLayer(rules::SpecialCell(s)), rules::SpecialTileNumber(s));
        tile.boardCell = rules::SpecialCell(s);
        tilesByCell_[tile.boardCell] = &tile;
        tile.HideBlock();
    }
}

void GameMaster::InitValable() {
    isPlayable = true;
    isAutoPlay = false;
    isDelayMatchBreak = false;
    // A slide-in fades the cover of every tile it moves, so the pool must hold a whole board at once.
    Tweens::SetCapacity(1250, 50);
}

void GameMaster::InitTileQueue() {
    listTileHistory.clear();
    Tweens::KillAll();
    for (int k = 0; k < iArrayQueueLength; ++k) {
        arrayQueueTileTypes[k] = -1;
        arrayQueueTiles[k]->SetTileType(-1);
        arrayQueueTiles[k]->HideCover();
        arrayQueueTiles[k]->HideBlock();
        arrayAnimTileTargets[k] = -1;
        arrayClearAnimTargets[k] = -1;
        // Their flights were just stopped midway; park them so no picture hangs over the new board.
        arrayAnimTiles[k]->HideAnimTile();
        arrayAnimClearTiles[k]->HideAnimTile();
    }
}

void GameMaster::Shuffle(std::vector<int>& list) {
    rules::Shuffle(list, rand);
}

std::vector<int> GameMaster::MakeDealingList(int tileCount) {
    return rules::MakeDealingList(tileCount, tileTypeCount, Instance<PlayerInfoManager>().currentStageNum,
                                  rand);
}

void GameMaster::SetTileTables() {
    objTileSlot->rect.anchoredPosition = kBoardParked;

    // A test play from the level editor deals the editor's grid; a round of the game, its stage's record.
    rules::StageLayout layout;
    if (Instance<PlayerInfoManager>().IsEditorMode) {
        const ToolManager& tool = Instance<ToolManager>();
        layout = tool.EditedLayout(tool.GetTypeCount(tool.GetStageNum()));
    } else {
        const std::string record =
            Instance<StageMapManager>().GetStageDBText(Instance<PlayerInfoManager>().currentStageNum);
        if (record.empty()) return;
        layout = rules::ReadLayout(record, rules::RecordKind::kGame);
    }
    tileTypeCount = layout.typeCount;
    const rules::DealtBoard board = rules::Deal(layout, Instance<PlayerInfoManager>().currentStageNum, rand);

    auto deal = [&](Tile& tile, int cell) {
        if (board.cells.Test(cell))
            tile.Init(board.types[cell]);
        else
            tile.HideBlock();
    };
    for (int j = 0; j < iLayerCount; ++j) {
        arrayBlankLayer[j] = true;
        for (int p = 0; p < iArrayLayerLength; ++p) {
            const int cell = rules::RegularCell(j + 1, p);
            if (board.cells.Test(cell)) arrayBlankLayer[j] = false;
            deal(*arrayTilesLayer[j][p], cell);
        }
    }
    for (size_t s = 0; s < arrayTilesLayerSpecial.size() && s < iArrayLayerSpecialLength; ++s)
        deal(*arrayTilesLayerSpecial[s], rules::SpecialCell(static_cast<int>(s)));
}

void GameMaster::RefreshLeftBlockCount() {
    leftCount = 0;
    layerMaxCount = 0;
    for (int j = 0; j < iLayerCount; ++j) {
        for (Tile* tile : arrayTilesLayer[j]) {
            if (!tile->isOn) continue;
            ++leftCount;
            // One step per tile above the current count, not a jump to its layer.
            if (j > layerMaxCount) ++layerMaxCount;
        }
    }
    for (Tile* tile : arrayTilesLayerSpecial)
        if (tile->isOn) ++leftCount;
    totalCount = leftCount;
}

void GameMaster::CheckTileTablesCoverAll() {
    StartRoutine(this, "PlayTileTableCoverAll", PlayTileTableCoverAll());
}

Routine GameMaster::PlayTileTableCoverAll() {
    co_await Wait(fAnimTimeShortLength);
    RecheckCoverAll();
}

void GameMaster::RecheckCoverAll() {
    // Every on tile re-decides itself from the counts. That comes to what re-deciding only the tiles under
    // an uncovered one would: a tile that no uncovered tile lies over was decided when a tile over it last
    // came or went, and the counts have not moved since.
    coverCounts.On().ForEach([this](int cell) { tilesByCell_[cell]->CheckOverlap(); });
}

void GameMaster::Preload() {
    InitValable();
    InitTileQueue();
    SetTileTables();
    // The counts follow the board that lies ready, as after any deal.
    RefreshLeftBlockCount();
}

bool GameMaster::IsBoardParked() const {
    return objTileSlot->rect.anchoredPosition == kBoardParked;
}

void GameMaster::RefreshTileMap() {
    ForEachBoardTile([](Tile& tile) {
        if (tile.tileTypeNumber != -1) tile.SetTileImage();
    });
    for (int k = 0; k < iArrayQueueLength; ++k)
        if (arrayQueueTileTypes[k] != -1) arrayQueueTiles[k]->SetTileImage();
}

void GameMaster::ReplaceTileMap() {
    objTileSlot->rect.anchoredPosition = kBoardParked;
    std::vector<int> types;
    ForEachBoardTile([&](const Tile& tile) {
        if (tile.isOn) types.push_back(tile.tileTypeNumber);
    });
    Shuffle(types);
    Shuffle(types);
    // The tiles keep their places; only their types move.
    size_t next = 0;
    ForEachBoardTile([&](Tile& tile) {
        if (tile.isOn) tile.Init(types[next++]);
    });
}

}  // namespace qv
