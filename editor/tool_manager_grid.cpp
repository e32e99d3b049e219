// The grid: the fourteen maps are what is edited; the cell buttons, the markers and the count follow them.

#include <string>

#include "editor/tool_manager.h"
#include "editor/tool_tile.h"
#include "platform/ui.h"

namespace qv {

namespace {
constexpr Color kCountInThrees{0, 0.6f, 0, 1};
constexpr Color kCountNotInThrees{0.6f, 0, 0, 1};

// Layers count from 1 and the arrays from 0; layers 0 and 15 are refused.
bool IsLayer(int layer) {
    return layer >= 1 && layer <= ToolManager::iLayerCount;
}
}  // namespace

// Needs 90 buttons and 90 previews in each layer's vectors already. It empties the maps but
// repaints no button and leaves totalTileCount alone; InitValuable does both.
void ToolManager::InitTableTiles() {
    for (int layer = 1; layer <= iLayerCount; ++layer) {
        arrayTilesMapLayer[layer - 1].fill(false);
        for (int cell = 0; cell < iArrayLayerLength; ++cell) {
            arrayTilesLayer[layer - 1][cell]->Init(layer, cell);
            arrayTilePreviewLayer[layer - 1][cell]->SetActive(false);
        }
    }
}

// Zero is the right count only over empty maps, as InitTableTiles leaves them; nothing is
// recounted here.
void ToolManager::InitValuable() {
    totalTileCount = 0;
    currentLayerNum = 1;
    currentStageNum = 0;
    RefreshStageNumText();
    RefreshLayerText();
    RefreshTileCountText();
    RefreshLayerTiles();
    // A stopped notice never reaches the line that hides it, and ShowNotice ignores one still
    // active, so both are hidden by hand.
    StopRoutine(this, "ShowErrorText");
    StopRoutine(this, "ShowSavedText");
    objErrorText->SetActive(false);
    objSavedText->SetActive(false);
}

void ToolManager::OnClickedToolTile(int layer, int cell) {
    if (IsLayer(layer) && cell >= 0 && cell < iArrayLayerLength) {
        bool& entry = arrayTilesMapLayer[layer - 1][cell];
        ToolTile& tile = *arrayTilesLayer[layer - 1][cell];
        // entry refers into the map, so this flips the stored cell, and the count follows by one
        // without a recount.
        entry = !entry;
        if (entry) {
            tile.MarkTile();
            ++totalTileCount;
        } else {
            tile.UnMarkTile();
            --totalTileCount;
        }
        arrayTilePreviewLayer[layer - 1][cell]->SetActive(entry);
        SetEdited(true);
    }
    RefreshTileCountText();
}

void ToolManager::OnClickedLayerUpButton() {
    if (currentLayerNum >= iLayerCount) return;
    ++currentLayerNum;
    RefreshLayerText();
    RefreshLayerTiles();
}

void ToolManager::OnClickedLayerDownButton() {
    if (currentLayerNum <= 1) return;
    --currentLayerNum;
    RefreshLayerText();
    RefreshLayerTiles();
}

void ToolManager::RefreshLayerText() {
    inputLayerNum->SetTextWithoutNotify(std::to_string(currentLayerNum));
}

void ToolManager::RefreshLayerTiles() {
    for (int layer = 1; layer <= iLayerCount; ++layer) {
        const Vec2 place = layer % 2 == 1 ? kOddLayerPlace : kEvenLayerPlace;
        // With layer 4 edited, its frame goes to (37.5, -37.5) and the other thirteen to x =
        // -10000.
        objTilesLayerFrame[layer - 1]->rect.anchoredPosition = layer == currentLayerNum ? place : kFrameAway;
        for (int cell = 0; cell < iArrayLayerLength; ++cell) {
            const bool set = arrayTilesMapLayer[layer - 1][cell];
            if (set) {
                arrayTilesLayer[layer - 1][cell]->MarkTile();
            } else {
                arrayTilesLayer[layer - 1][cell]->UnMarkTile();
            }
            arrayTilePreviewLayer[layer - 1][cell]->SetActive(set);
        }
    }
    RefreshTilesBelow();
}

void ToolManager::RefreshTilesBelow() {
    const int below = currentLayerNum - 1;
    objTilesBelow->SetActive(IsLayer(below));
    // On layer 1, below is 0: the marks are hidden and their cells keep their old state.
    if (!IsLayer(below)) return;
    objTilesBelow->rect.anchoredPosition = below % 2 == 1 ? kOddLayerPlace : kEvenLayerPlace;
    for (int cell = 0; cell < iArrayLayerLength; ++cell)
        arrayTilesBelow[cell]->SetActive(arrayTilesMapLayer[below - 1][cell]);
}

// For maps written in bulk, as by LoadStage; taps and clears keep the count in step themselves.
void ToolManager::RefreshTileCount() {
    totalTileCount = 0;
    for (const LayerMap& map : arrayTilesMapLayer)
        for (bool set : map)
            totalTileCount += set ? 1 : 0;
}

void ToolManager::RefreshTileCountText() {
    inputTileNum->SetTextWithoutNotify(std::to_string(totalTileCount));
    // An empty grid counts as in threes, since 0 % 3 is 0; 7 tiles leave 1 and turn the number
    // red.
    inputTileNum->textElement->color = totalTileCount % 3 == 0 ? kCountInThrees : kCountNotInThrees;
    // Every change of the grid comes by here.
    RequestVerdict();
}

void ToolManager::OnClickedClearLayerButton() {
    ClearTileLayer(currentLayerNum);
}

void ToolManager::OnClickedClearAllButton() {
    ClearAllLayer();
}

void ToolManager::ClearTileLayer(int layer) {
    if (IsLayer(layer)) {
        for (int cell = 0; cell < iArrayLayerLength; ++cell) {
            bool& entry = arrayTilesMapLayer[layer - 1][cell];
            // Skipping empty cells keeps the count from falling for them and an already empty
            // layer from being marked as edited.
            if (!entry) continue;
            entry = false;
            arrayTilesLayer[layer - 1][cell]->UnMarkTile();
            arrayTilePreviewLayer[layer - 1][cell]->SetActive(false);
            --totalTileCount;
            SetEdited(true);
        }
        // The marks copy only the layer under the edited one: with layer 5 edited, clearing 4
        // refreshes them.
        if (layer == currentLayerNum - 1) RefreshTilesBelow();
    }
    RefreshTileCountText();
}

// Each pass asks for a verdict, and the last sees the empty grid. Clearing a tile marks the grid
// edited, so LoadStage resets that afterwards.
void ToolManager::ClearAllLayer() {
    for (int layer = 1; layer <= iLayerCount; ++layer)
        ClearTileLayer(layer);
}

const ToolManager::LayerMap& ToolManager::GetArrayMap(int /*stage*/, int layer) const {
    return arrayTilesMapLayer[layer >= 2 && layer <= iLayerCount ? layer - 1 : 0];
}

// The cells are copied out, so later edits do not reach a layout already handed to the verdict;
// typeCount is taken unclamped.
rules::StageLayout ToolManager::EditedLayout(int typeCount) const {
    rules::StageLayout layout{.cells = {}, .typeCount = typeCount};
    for (int layer = 1; layer <= iLayerCount; ++layer) {
        const LayerMap& map = GetArrayMap(GetStageNum(), layer);
        for (int cell = 0; cell < iArrayLayerLength; ++cell)
            if (map[cell]) layout.cells.Set(rules::RegularCell(layer, cell));
    }
    return layout;
}

}  // namespace qv
