#include "core/game_master.h"

#include "platform/describe.h"
#include "platform/launch.h"
#include "progress/player_info_manager.h"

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

void GameMaster::Start() {
    InitTileArray();
    // The designer's shortcut: --play N deals stage N at once. The start hooks of the other managers (the
    // stage database among them) have all run one frame later.
    if (const std::optional<int> stage = Launch::Get().playStage) {
        StartRoutine(this, "PlayDesignerStart", [](GameMaster& gm, int stageNum) -> Routine {
            co_await NextFrame();
            Instance<PlayerInfoManager>().currentStageNum = stageNum;
            gm.element()->SetActive(true);
            if (Element* menu = gm.scene()->root().Find("MenuCanvas")) menu->SetActive(false);
            gm.InitGame(false);
        }(*this, *stage));
    }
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
    out["objTileSlot"] = {
        {"position", {objTileSlot->rect.anchoredPosition.x, objTileSlot->rect.anchoredPosition.y}}};
}

}  // namespace qv
