#pragma once
// One cell button of the level editor: a cell of one layer, white while it holds a tile and dark grey while
// it is empty. A tap toggles the cell through the editor, which keeps the maps.

#include "platform/scene.h"

namespace qv {

class Image;

class ToolTile : public Behaviour {
  public:
    std::string_view TypeName() const override { return "ToolTile"; }
    void Bind(const Binder& b) override;
    // The button on this element taps OnClickedToolTileButton.
    void Awake() override;
    void WriteJson(nlohmann::json& out) const override;

    void Init(int mLayerNum, int mTileNum);
    void MarkTile();
    void UnMarkTile();
    void ShowTile();
    void HideTile();
    void OnClickedToolTileButton();

    Image* imageToolTile = nullptr;
    bool isEnable = false;
    bool isOn = true;
    int tileLayerNumber = 1;
    int tileNumber = 0;
};

}  // namespace qv
