#pragma once
// The level editor: fourteen layers of 90 cells that a designer sets one by one, the count of tiles placed,
// the editor's own stage file (records in stage order, loaded into the grid and saved from it), and a test
// play of the grid as it stands.

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/rules/stage_record.h"
#include "editor/stage_verdict.h"
#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class InputField;
class Text;
class ToolTile;

class ToolManager : public Behaviour, public SingleInstance<ToolManager> {
  public:
    static constexpr int iLayerCount = 14;
    static constexpr int iArrayLayerLength = 90;
    static constexpr float fNoticeTime = 2;
    // Where a layer's frame stands while it is the one edited, as the board lays its layers: the even ones
    // half a cell right and down of the odd ones.
    static constexpr Vec2 kOddLayerPlace{0, 0};
    static constexpr Vec2 kEvenLayerPlace{37.5f, -37.5f};
    static constexpr Vec2 kFrameAway{-10000, 0};
    static constexpr float fToolUIAway = -10000;

    using LayerMap = std::array<bool, iArrayLayerLength>;

    std::string_view TypeName() const override { return "ToolManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    void WriteState(nlohmann::json& out) override;
    void Start() override;
    void Update() override;

    // ---- Opening, the panel, the test play (tool_manager.cpp) ----
    void Init();
    void ShowToolUI();
    void HideToolUI();
    bool IsShownToolUI() const;
    void OnClickedGameStartButton();
    // A test play ended (its end popup, its pause popup's home, or the back key): the grid comes back as
    // it was.
    void OnFinishedTestPlay();

    // ---- The grid (tool_manager_grid.cpp) ----
    void InitTableTiles();
    void InitValuable();
    void OnClickedToolTile(int layer, int cell);
    void OnClickedLayerUpButton();
    void OnClickedLayerDownButton();
    void RefreshLayerText();
    void RefreshLayerTiles();
    void RefreshTileCount();
    void RefreshTileCountText();
    void OnClickedClearLayerButton();
    void OnClickedClearAllButton();
    void ClearTileLayer(int layer);
    void ClearAllLayer();
    // A layer outside 2..14 gives layer 1's map; the stage is not asked, the editor holds one grid.
    const LayerMap& GetArrayMap(int stage, int layer) const;
    // The grid as a stage of `typeCount` types, read through GetArrayMap: what a test play deals and the
    // verdict judges.
    rules::StageLayout EditedLayout(int typeCount) const;

    // ---- The stage file (tool_manager_file.cpp) ----
    void LoadDBText();
    void LoadStage();
    void OnClickedChangeStageNumButton();
    void OnClickedStageUpButton();
    void OnClickedStageDownButton();
    void OnClickedSaveButton();
    // False when the type field holds no whole number: nothing was stored.
    bool SaveStage();
    // False when the file could not be written; the list and the grid stay as they are.
    bool SaveDBText();
    void ShowErrorText();
    void ShowSavedText();
    void RefreshStageNumText();
    void RefreshTypeCountText();
    // The type field's end of edit: the verdict follows the new number.
    void OnEndEditTileType();
    int GetStageNum() const { return currentStageNum; }
    int GetTypeCount(int /*stage*/) const { return currentTypeCountNum; }
    std::filesystem::path StageFilePath() const;

    // The cells of layer L are arrayTilesLayer[L - 1], and so on.
    std::array<std::vector<ToolTile*>, iLayerCount> arrayTilesLayer;
    std::array<LayerMap, iLayerCount> arrayTilesMapLayer{};
    std::array<std::vector<Element*>, iLayerCount> arrayTilePreviewLayer;
    std::vector<Element*> objTilesLayerFrame;
    // The layer under the edited one, shown as a mark where each of its tiles stands.
    Element* objTilesBelow = nullptr;
    std::vector<Element*> arrayTilesBelow;
    int currentLayerNum = 1;
    int totalTileCount = 0;
    InputField* inputLayerNum = nullptr;
    InputField* inputTileNum = nullptr;

    std::vector<std::string> listStageDB;
    int currentStageNum = 0;
    int currentTypeCountNum = 0;
    InputField* inputStageNum = nullptr;
    InputField* inputTileType = nullptr;
    Element* objErrorText = nullptr;
    Element* objSavedText = nullptr;
    // Shown while the grid holds edits that a load would lose.
    Element* objUnsavedText = nullptr;

    Element* objToolPanel = nullptr;
    // What the designer must know about the file: missing, unreadable, kept aside, not saved.
    Text* textToolMessage = nullptr;
    // Whether the grid as it stands can be won, worked out off the main thread.
    Text* textVerdict = nullptr;

  private:
    Routine PlayNotice(Element* notice);
    void ShowNotice(Element* notice, const char* routine);
    void ShowMessage(const std::string& text);
    // The whole number in a field, as a designer types it; none when it holds anything else.
    static std::optional<int> FieldNumber(const InputField* field);
    // The type field's number clamped to 1..32 and written back; none when it holds no number.
    std::optional<int> ReadTypeField();
    void HandleKeys();
    void RefreshTilesBelow();
    void SetEdited(bool edited);
    // Asks for the verdict of the grid as it stands; an older one still being worked out is dropped.
    void RequestVerdict();
    void ShowVerdict();

    // Why the file cannot be read; saving waits until it can.
    std::string unreadable_;
    // The file held pieces the reader left out: the first save keeps the old file first.
    bool keepOldOnSave_ = false;
    StageVerdictWorker verdict_;
};

}  // namespace qv
