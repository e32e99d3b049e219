#include "core/game_master.h"

#include "platform/describe.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(GameMaster);

void GameMaster::Bind(const Binder& b) {
    for (int i = 0; i < iLayerCount; ++i)
        b.BindArray("arrayTilesLayer" + std::to_string(i + 1), arrayTilesLayerN[i], iArrayLayerLength);
    b.BindArray("arrayTilesLayerSpecial", arrayTilesLayerSpecial, iArrayLayerSpecialLength);
    b.BindArray("slotLayers", slotLayers, iLayerCount);
    b.BindArray("objPosPoints", objPosPoints, 6);
    b.Bind("objTileSlot", objTileSlot);
    b.Bind("transFocusTilePoint", transFocusTilePoint);
    b.Bind("objTouchBlockLayer", objTouchBlockLayer);
    b.Bind("objQueueWarnEffect", objQueueWarnEffect);
    b.BindArray("arrayQueueTiles", arrayQueueTiles, iArrayQueueLength);
    b.BindArray("arrayQueueTiles", animatorQueueTiles, iArrayQueueLength);
    b.BindArray("arrayAnimTiles", arrayAnimTiles, iArrayQueueLength);
    b.BindArray("arrayAnimClearTiles", arrayAnimClearTiles, iArrayQueueLength);
}

void GameMaster::RegisterHandlers(HandlerTable& table) {
    table.Add("GameMaster.OnClickedButton1", this, &GameMaster::OnClickedButton1);
    table.Add("GameMaster.OnClickedButton2", this, &GameMaster::OnClickedButton2);
    table.Add("GameMaster.OnClickedButton3", this, &GameMaster::OnClickedButton3);
    table.Add("GameMaster.OnClickedButton4", this, &GameMaster::OnClickedButton4);
    table.Add("GameMaster.OnClickedAutoButton", this, &GameMaster::OnClickedAutoButton);
    table.Add("GameMaster.OnClickedAutoLockButton", this, &GameMaster::OnClickedAutoLockButton);
    table.Add("GameMaster.NextGame", this, &GameMaster::NextGame);
    table.Add("GameMaster.RetryGame", this, &GameMaster::RetryGame);
    table.Add("GameMaster.ReturnMenu", this, &GameMaster::ReturnMenu);
    table.Add("GameMaster.OnClickedOptionButton", this, &GameMaster::OnClickedOptionButton);
    table.Add("GameMaster.OnClickedRewardAdButton", this, &GameMaster::OnClickedRewardAdButton);
    table.Add("GameMaster.OnClickedFailedTutoButton", this, &GameMaster::OnClickedFailedTutoButton);
    table.Add("GameMaster.OnClickedItemTutoButton", this, &GameMaster::OnClickedItemTutoButton);
}

void GameMaster::Start() {
    InitTileArray();
}

void GameMaster::WriteState(nlohmann::json& out) const {
    out["tileTypeCount"] = tileTypeCount;
    out["leftCount"] = leftCount;
    out["totalCount"] = totalCount;
    out["layerMaxCount"] = layerMaxCount;
    out["arrayBlankLayer"] = arrayBlankLayer;
    out["arrayQueueTileTypes"] = arrayQueueTileTypes;
    out["arrayQueueTiles"] = DescribeComponents(arrayQueueTiles);
    out["listTileHistory"] = DescribeComponents(listTileHistory);
    out["selectedTile"] = selectedTile ? DescribeRef(selectedTile->element()) : nlohmann::json();
    out["breakedQueueIndex"] = breakedQueueIndex;
    out["isDelayMatchBreak"] = isDelayMatchBreak;
    out["isPlayable"] = isPlayable;
    out["isAutoPlay"] = isAutoPlay;
    out["arrayAnimTileTargets"] = arrayAnimTileTargets;
    out["arrayClearAnimTargets"] = arrayClearAnimTargets;
    out["objTouchBlockLayer"] = DescribeRef(objTouchBlockLayer);
    out["objQueueWarnEffect"] = DescribeRef(objQueueWarnEffect);
    // The tiles on the board, for scripts that play: where each is, its type and whether it is uncovered.
    nlohmann::json onBoard = nlohmann::json::array();
    ForEachBoardTile([&onBoard](const Tile& tile) {
        if (tile.isOn)
            onBoard.push_back({{"path", tile.element()->FullPath()},
                               {"type", tile.tileTypeNumber},
                               {"isEnable", tile.isEnable}});
    });
    out["tilesOnBoard"] = std::move(onBoard);
    out["objTileSlot"] = {
        {"position", {objTileSlot->rect.anchoredPosition.x, objTileSlot->rect.anchoredPosition.y}}};
}

}  // namespace qv
