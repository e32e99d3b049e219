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
    const auto add = [this, &table](const char* name, void (GameMaster::*op)()) {
        table.Add(std::string("GameMaster.") + name, [this, op](std::string_view) { (this->*op)(); });
    };
    add("OnClickedButton1", &GameMaster::OnClickedButton1);
    add("OnClickedButton2", &GameMaster::OnClickedButton2);
    add("OnClickedButton3", &GameMaster::OnClickedButton3);
    add("OnClickedButton4", &GameMaster::OnClickedButton4);
    add("OnClickedAutoButton", &GameMaster::OnClickedAutoButton);
    add("OnClickedAutoLockButton", &GameMaster::OnClickedAutoLockButton);
    add("NextGame", &GameMaster::NextGame);
    add("RetryGame", &GameMaster::RetryGame);
    add("ReturnMenu", &GameMaster::ReturnMenu);
    add("OnClickedOptionButton", &GameMaster::OnClickedOptionButton);
    add("OnClickedRewardAdButton", &GameMaster::OnClickedRewardAdButton);
    add("OnClickedFailedTutoButton", &GameMaster::OnClickedFailedTutoButton);
    add("OnClickedItemTutoButton", &GameMaster::OnClickedItemTutoButton);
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
