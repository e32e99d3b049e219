/*
 * Connects the in-game controller to the engine: it names the controller's fields and button
 * operations for the scene, starts the board and reports its state as JSON. ListFields ties each
 * name to a member or a method, so a tap in the scene ends in one of the handlers listed there.
 * Start then hands over to InitTileArray. WriteState walks the same board tiles through
 * ForEachBoardTile, which follows every tile pointer unchecked, so the tile arrays must be filled
 * before it runs.
 */
#include "core/game_master.h"

#include "platform/fields.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(GameMaster);

void GameMaster::ListFields(Fields& f) {
    // The names are built by hand because the lists are elements of one array: they count from 1
    // while the array counts from 0, so index 0 is "arrayTilesLayer1".
    for (int i = 0; i < iLayerCount; ++i)
        f.BoundChildren("arrayTilesLayer" + std::to_string(i + 1), arrayTilesLayerN[i], iArrayLayerLength);
    // The board's tiles are shown as tilesOnBoard, below.
    f.BoundChildren(QV_FIELD(arrayTilesLayerSpecial), iArrayLayerSpecialLength);
    f.BoundChildren(QV_FIELD(slotLayers), iLayerCount);
    f.BoundChildren(QV_FIELD(objPosPoints), 6);
    f.Bound(QV_FIELD(objTileSlot));
    f.Bound(QV_FIELD(transFocusTilePoint));
    f.Ref(QV_FIELD(objTouchBlockLayer));
    f.Ref(QV_FIELD(objQueueWarnEffect));
    f.Children(QV_FIELD(arrayQueueTiles), iArrayQueueLength);
    f.BoundChildren(QV_FIELD(animatorQueueTiles), iArrayQueueLength, "arrayQueueTiles");
    f.BoundChildren(QV_FIELD(arrayAnimTiles), iArrayQueueLength);
    f.BoundChildren(QV_FIELD(arrayAnimClearTiles), iArrayQueueLength);

    f.Value(QV_FIELD(tileTypeCount));
    f.Value(QV_FIELD(leftCount));
    f.Value(QV_FIELD(totalCount));
    f.Value(QV_FIELD(layerMaxCount));
    f.Value(QV_FIELD(arrayBlankLayer));
    f.Value(QV_FIELD(arrayQueueTileTypes));
    f.Held(QV_FIELD(listTileHistory));
    f.Held(QV_FIELD(selectedTile));
    f.Value(QV_FIELD(breakedQueueIndex));
    f.Value(QV_FIELD(isDelayMatchBreak));
    f.Value(QV_FIELD(isPlayable));
    f.Value(QV_FIELD(isAutoPlay));
    f.Value(QV_FIELD(arrayAnimTileTargets));
    f.Value(QV_FIELD(arrayClearAnimTargets));
    f.Value(QV_FIELD(tutorialStep));
    f.Held(QV_FIELD(tutorialTile));

    f.Handler(QV_OPERATION(GameMaster, OnClickedButton1));
    f.Handler(QV_OPERATION(GameMaster, OnClickedButton2));
    f.Handler(QV_OPERATION(GameMaster, OnClickedButton3));
    f.Handler(QV_OPERATION(GameMaster, OnClickedButton4));
    f.Handler(QV_OPERATION(GameMaster, OnClickedAutoButton));
    f.Handler(QV_OPERATION(GameMaster, OnClickedAutoLockButton));
    f.Handler(QV_OPERATION(GameMaster, NextGame));
    f.Handler(QV_OPERATION(GameMaster, RetryGame));
    f.Handler(QV_OPERATION(GameMaster, ReturnMenu));
    f.Handler(QV_OPERATION(GameMaster, OnClickedOptionButton));
    f.Handler(QV_OPERATION(GameMaster, OnClickedRewardAdButton));
    f.Handler(QV_OPERATION(GameMaster, OnClickedTutorialTile));
    f.Handler("OnClickedTutorialButton", [this](std::string_view arg) {
        // The scene names buttons 1..4; anything else is no button of the lesson.
        const int index = arg.size() == 1 && arg[0] >= '1' && arg[0] <= '4' ? arg[0] - '0' : 0;
        // "3" arrives as 3, while "", "0" and "12" all arrive as 0; the length is tested first, so
        // an empty argument is never indexed.
        OnClickedTutorialButton(index);
    });
    f.Handler(QV_OPERATION(GameMaster, OnClickedFailedTutoButton));
    f.Handler(QV_OPERATION(GameMaster, OnClickedItemTutoButton));
}

void GameMaster::Start() {
    InitTileArray();
}

void GameMaster::WriteState(nlohmann::json& out) {
    Behaviour::WriteState(out);
    // The tiles on the board, for scripts that play: where each is, its type and whether it is uncovered.
    nlohmann::json onBoard = nlohmann::json::array();
    // Entries come in dealing order with tiles that are off left out, so an entry's index is not
    // its cell number.
    ForEachBoardTile([&onBoard](const Tile& tile) {
        if (tile.isOn)
            onBoard.push_back({{"path", tile.element()->FullPath()},
                               {"type", tile.tileTypeNumber},
                               {"isEnable", tile.isEnable}});
    });
    out["tilesOnBoard"] = std::move(onBoard);
    // Set after the base call, so this replaces any entry it wrote under the same name. The slot
    // must be bound by now; at x 5, y 120 it gives a "position" of [5, 120].
    out["objTileSlot"] = {
        {"position", {objTileSlot->rect.anchoredPosition.x, objTileSlot->rect.anchoredPosition.y}}};
}

}  // namespace qv
