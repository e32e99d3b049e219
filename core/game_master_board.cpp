// The board set-up: taking over the scene's tiles, dealing a stage record onto them so that the types come
// in threes, counting what was dealt, and the full cover re-check.

#include <algorithm>
#include <numeric>
#include <string>
#include <utility>

#include "core/game_master.h"
#include "core/stage_map_manager.h"
#include "platform/tween.h"
#include "progress/player_info_manager.h"

namespace qv {

namespace {

constexpr int kRegularCells = GameMaster::iLayerCount * GameMaster::iArrayLayerLength;
constexpr int kAllCells = kRegularCells + GameMaster::iArrayLayerSpecialLength;

// Special tiles climb from layer 1 to 14 within each run of 14 while their numbers fall from 103 to 90.
int SpecialLayer(int s) {
    return s % GameMaster::iLayerCount + 1;
}
int SpecialNumber(int s) {
    return 103 - s % GameMaster::iLayerCount;
}

}  // namespace

void GameMaster::InitTileArray() {
    for (int i = 0; i < iLayerCount; ++i) {
        std::vector<Tile*>& source = arrayTilesLayerN[i];
        for (size_t p = 0; p < source.size() && p < iArrayLayerLength; ++p)
            arrayTilesLayer[i][p] = std::exchange(source[p], nullptr);
        source.clear();
        for (int p = 0; p < iArrayLayerLength; ++p) {
            arrayTilesLayer[i][p]->SetTilePosNum(i + 1, p);
            arrayTilesLayer[i][p]->HideBlock();
        }
    }
    for (int s = 0; s < static_cast<int>(arrayTilesLayerSpecial.size()); ++s) {
        arrayTilesLayerSpecial[s]->SetTilePosNum(SpecialLayer(s), SpecialNumber(s));
        arrayTilesLayerSpecial[s]->HideBlock();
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
    for (size_t n = list.size(); n >= 2; --n) {
        const size_t k = static_cast<size_t>(rand.Next(static_cast<int>(n)));
        std::swap(list[k], list[n - 1]);
    }
}

std::vector<int> GameMaster::MakeDealingList(int tileCount) {
    std::vector<int> pool(iMaxTypeCount);
    std::iota(pool.begin(), pool.end(), 0);
    Shuffle(pool);
    Shuffle(pool);

    // Two start types among the first five pictures, always different.
    const int v = rand.Next(5);
    int w = rand.Next(5);
    if (w == v) w = v == 4 ? 0 : v + 1;
    std::erase(pool, v);
    std::erase(pool, w);

    if (Instance<PlayerInfoManager>().currentStageNum == 0) {
        // The first stage teaches with a fixed set, whatever its record holds.
        std::vector<int> list(9, 0);
        list.insert(list.end(), 9, 2);
        list.insert(list.end(), 6, 25);
        return list;
    }
    std::vector<int> list{v, v, v, w, w, w};
    // A type count of 33 or 34 would run past the 32 types left in the pool; the cycle stays inside it.
    const int cycle = std::min(tileTypeCount, static_cast<int>(pool.size()));
    int k = 0;
    for (int triple = 2; triple < tileCount / iMatchSuccessCount; ++triple) {
        list.insert(list.end(), iMatchSuccessCount, pool[k]);
        k = k + 1 >= cycle ? 0 : k + 1;
    }
    return list;
}

void GameMaster::SetTileTables() {
    objTileSlot->rect.anchoredPosition = kBoardParked;

    // One flag per record cell: the 14 layers of 90, then the special layer.
    std::array<bool, kAllCells> cells{};
    if (!Instance<PlayerInfoManager>().IsEditorMode) {
        const std::string record =
            Instance<StageMapManager>().GetStageDBText(Instance<PlayerInfoManager>().currentStageNum);
        if (record.empty()) return;
        const int code = static_cast<unsigned char>(record.back());
        tileTypeCount = std::clamp(code - 64, 1, iMaxTypeCount);
        const size_t cellCount = std::min(record.size() - 1, cells.size());
        for (size_t i = 0; i < cellCount; ++i)
            cells[i] = record[i] == '1';
    }
    const int tileCount = static_cast<int>(std::count(cells.begin(), cells.end(), true));

    std::vector<int> list = MakeDealingList(tileCount);
    Shuffle(list);
    Shuffle(list);

    // A tile count that is not a multiple of three runs out of list: the last tiles get type 0.
    size_t next = 0;
    auto deal = [&](Tile& tile, bool set) {
        if (set)
            tile.Init(next < list.size() ? list[next++] : 0);
        else
            tile.HideBlock();
    };
    for (int j = 0; j < iLayerCount; ++j) {
        arrayBlankLayer[j] = true;
        for (int p = 0; p < iArrayLayerLength; ++p) {
            const bool set = cells[j * iArrayLayerLength + p];
            if (set) arrayBlankLayer[j] = false;
            deal(*arrayTilesLayer[j][p], set);
        }
    }
    for (size_t s = 0; s < arrayTilesLayerSpecial.size() && s < iArrayLayerSpecialLength; ++s)
        deal(*arrayTilesLayerSpecial[s], cells[kRegularCells + s]);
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

void GameMaster::SyncOverlapIndex() {
    // When the board has moved since the last check (parked for the deal, layers slid in), the overlap
    // index takes every tile's place anew; that costs far more than the check itself, so only then.
    std::array<Vec2, iLayerCount + 1> places;
    places[0] = objTileSlot->rect.anchoredPosition;
    for (int j = 0; j < iLayerCount; ++j)
        places[j + 1] = slotLayers[j]->rect.anchoredPosition;
    if (places != boardPlacesAtLastCheck_) {
        Physics2D::Get().MarkAllMoved();
        boardPlacesAtLastCheck_ = places;
    }
}

void GameMaster::RecheckCoverAll() {
    SyncOverlapIndex();
    // Walking upwards, a tile is still uncovered when its own layer comes, so everything under an uncovered
    // tile is re-decided.
    for (int j = 1; j < iLayerCount; ++j)
        for (Tile* tile : arrayTilesLayer[j])
            if (tile->isEnable) tile->CheckChildBlocksOverlap();
    for (Tile* tile : arrayTilesLayerSpecial)
        tile->CheckChildBlocksOverlap();
}

void GameMaster::Preload() {
    InitValable();
    InitTileQueue();
    SetTileTables();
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
