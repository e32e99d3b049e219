/*
 * A tap here changes nothing itself: it goes to ToolManager with the layer and cell Init stored.
 * ToolManager flips its map entry, then calls MarkTile or UnMarkTile to repaint. Before Init, a
 * tap would name cell 0 of layer 1.
 */
#include "editor/tool_tile.h"

#include <nlohmann/json.hpp>

#include "editor/tool_manager.h"
#include "platform/ui.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(ToolTile);

namespace {
constexpr Color kMarkedTint{1, 1, 1, 1};
constexpr Color kUnmarkedTint{0.3f, 0.3f, 0.3f, 1};
}  // namespace

void ToolTile::Bind(const Binder& b) {
    b.Bind("imageToolTile", imageToolTile);
}

void ToolTile::Awake() {
    // An element without a Button simply takes no taps.
    if (auto* button = element()->Get<Button>()) button->onClick = [this] { OnClickedToolTileButton(); };
}

void ToolTile::Init(int mLayerNum, int mTileNum) {
    tileLayerNumber = mLayerNum;
    tileNumber = mTileNum;
}

void ToolTile::MarkTile() {
    isEnable = true;
    imageToolTile->element()->color = kMarkedTint;
}

void ToolTile::UnMarkTile() {
    isEnable = false;
    imageToolTile->element()->color = kUnmarkedTint;
}

// Showing and hiding leave isEnable alone, so the mark survives being hidden.
void ToolTile::ShowTile() {
    isOn = true;
    imageToolTile->element()->SetActive(true);
}

void ToolTile::HideTile() {
    isOn = false;
    imageToolTile->element()->SetActive(false);
}

void ToolTile::OnClickedToolTileButton() {
    Instance<ToolManager>().OnClickedToolTile(tileLayerNumber, tileNumber);
}

void ToolTile::WriteJson(nlohmann::json& out) const {
    out["isEnable"] = isEnable;
    out["isOn"] = isOn;
    out["tileLayerNumber"] = tileLayerNumber;
    out["tileNumber"] = tileNumber;
}

}  // namespace qv
