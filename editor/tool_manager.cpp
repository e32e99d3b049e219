/*
 * Runs the level editor's screen: it lists the bound fields and button handlers, sets the editor
 * up, takes its keys and switches between editing and test play. The start button checks the type
 * field, turns game mode on, starts the round and moves the panel aside; OnFinishedTestPlay turns
 * game mode off and brings the panel back. Update goes by the panel's position to decide whether
 * the keys count.
 */
#include "editor/tool_manager.h"

#include <nlohmann/json.hpp>

#include "core/game_master.h"
#include "editor/tool_tile.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ToolManager);

namespace {
// What the start button puts in an empty type field: a stage of seven kinds of tile.
constexpr std::string_view kDefaultTypeCount = "7";
}  // namespace

void ToolManager::ListFields(Fields& f) {
    // The bound names count layers from 1 and the arrays from 0, so "arrayTilesLayer1" fills
    // arrayTilesLayer[0].
    for (int layer = 1; layer <= iLayerCount; ++layer) {
        const std::string n = std::to_string(layer);
        f.BoundChildren("arrayTilesLayer" + n, arrayTilesLayer[layer - 1], iArrayLayerLength);
        f.BoundChildren("arrayTilePreviewLayer" + n, arrayTilePreviewLayer[layer - 1], iArrayLayerLength);
    }
    f.Numbered(QV_FIELD(objTilesLayerFrame), "objTilesLayer", "Frame", iLayerCount);
    f.Bound(QV_FIELD(objTilesBelow));
    f.BoundChildren(QV_FIELD(arrayTilesBelow), iArrayLayerLength);
    f.Value(QV_FIELD(currentLayerNum));
    f.Value(QV_FIELD(totalTileCount));
    f.Ref(QV_FIELD(inputLayerNum));
    f.Ref(QV_FIELD(inputTileNum));
    f.Value(QV_FIELD(currentStageNum));
    f.Value(QV_FIELD(currentTypeCountNum));
    f.Ref(QV_FIELD(inputStageNum));
    f.Ref(QV_FIELD(inputTileType));
    f.Ref(QV_FIELD(objErrorText));
    f.Ref(QV_FIELD(objSavedText));
    f.Ref(QV_FIELD(objUnsavedText));
    f.Ref(QV_FIELD(objToolPanel));
    f.Ref(QV_FIELD(textToolMessage));
    f.Ref(QV_FIELD(textVerdict));

    f.Handler(QV_OPERATION(ToolManager, OnClickedLayerUpButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedLayerDownButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedClearLayerButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedClearAllButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedChangeStageNumButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedStageUpButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedStageDownButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedSaveButton));
    f.Handler(QV_OPERATION(ToolManager, OnClickedGameStartButton));
    f.Handler(QV_OPERATION(ToolManager, OnEndEditTileType));
}

void ToolManager::WriteState(nlohmann::json& out) {
    Behaviour::WriteState(out);
    // A layer's map as 90 characters, "1" where a tile stands, as the stage file writes it.
    nlohmann::json maps = nlohmann::json::array();
    for (const LayerMap& map : arrayTilesMapLayer) {
        std::string cells;
        for (bool set : map)
            cells += set ? '1' : '0';
        maps.push_back(cells);
    }
    out["arrayTilesMapLayer"] = maps;
    out["listStageDB"]["Count"] = listStageDB.size();
    out["stageFile"] = StageFilePath().string();
}

void ToolManager::Start() {
    Init();
}

void ToolManager::Init() {
    LoadDBText();
    InitTableTiles();
    InitValuable();
    LoadStage();
    ShowToolUI();
}

void ToolManager::Update() {
    // This runs during a test play too, but the keys are ignored then, so Page Up or Save cannot
    // act on the editor in the middle of a round.
    ShowVerdict();
    if (IsShownToolUI()) HandleKeys();
}

void ToolManager::HandleKeys() {
    // The keys call the buttons' own handlers, so both ways behave alike. When several arrive in
    // one frame, the layer changes come before the save.
    if (Input::GetCommandKey(CommandKey::PageUp)) OnClickedLayerUpButton();
    if (Input::GetCommandKey(CommandKey::PageDown)) OnClickedLayerDownButton();
    if (Input::GetCommandKey(CommandKey::Save)) OnClickedSaveButton();
}

void ToolManager::ShowToolUI() {
    objToolPanel->rect.anchoredPosition = {0, 0};
}

void ToolManager::HideToolUI() {
    objToolPanel->rect.anchoredPosition = {fToolUIAway, 0};
}

bool ToolManager::IsShownToolUI() const {
    // The exact float comparison works because HideToolUI writes this very value. Any other x
    // counts as shown, so a panel moved only part of the way would leave the keys on.
    return objToolPanel->rect.anchoredPosition.x != fToolUIAway;
}

void ToolManager::SetEdited(bool edited) {
    objUnsavedText->SetActive(edited);
}

void ToolManager::ShowMessage(const std::string& text) {
    textToolMessage->SetText(text);
    // An empty text hides the line, so ShowMessage("") clears the message.
    textToolMessage->element()->SetActive(!text.empty());
}

void ToolManager::OnClickedGameStartButton() {
    if (inputTileType->text().empty()) inputTileType->SetTextWithoutNotify(std::string(kDefaultTypeCount));
    // A refused type field ends the start before the player info or the game is touched, though a
    // default filled in above stays in the field.
    if (!ReadTypeField()) return;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.currentStageNum = currentStageNum;
    player.IsGameMode = true;
    // A field left in the middle of an edit would take the keys of the round.
    Engine::Get().events().SetFocus(nullptr);
    Instance<GameMaster>().InitGame(false);
    HideToolUI();
}

// Reverses the start button's mode switch and panel move; the stage number it gave the player info
// is left as it is.
void ToolManager::OnFinishedTestPlay() {
    Instance<PlayerInfoManager>().IsGameMode = false;
    ShowToolUI();
}

}  // namespace qv
