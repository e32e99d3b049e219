#pragma once
// One picture tile: a board tile (layers 1..14 and the special layer) or a queue picture (layer 0). It
// knows its type, layer and position, whether it is on the board and whether it is uncovered, decides its
// own cover state from the board's cover counts, and turns a tap into a pick.

#include "platform/input.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace qv {

class Tile : public Behaviour, public PointerHandler {
  public:
    std::string_view TypeName() const override { return "Tile"; }
    void Bind(const Binder& b) override;
    void WriteJson(nlohmann::json& out) const override;

    void Init(int tileTypeNum);
    void ShowBlock();
    void HideBlock();
    void ShowCover();
    void HideCover();
    void EnableBlock();
    void DisableBlock();
    void HideCoverImage();
    void ShowAnimCoverDraw();
    void SetTileImage();
    void ChangeTileType(int tileTypeNum);
    void SetTileType(int pTileTypeNum);
    void SetTilePosNum(int pTileLayerNum, int pTileNum);
    int GetLayerNum() const { return tileLayerNumber; }
    int GetTileTypeNum() const { return tileTypeNumber; }
    void CheckOverlap();
    void CheckChildBlocksOverlap();
    void CheckAllBlockOverlap();
    void SetFocusImageOrder();
    void SetDefaultImageOrder();
    void OnClickedTile();

    // The five pointer events of the press feedback.
    void DebugLog_Down();
    void DebugLog_Enter();
    void DebugLog_Exit();
    void DebugLog_Up();
    void DebugLog_Drop();
    void OnPointerDown(const PointerEvent&) override { DebugLog_Down(); }
    void OnPointerEnter(const PointerEvent&) override { DebugLog_Enter(); }
    void OnPointerExit(const PointerEvent&) override { DebugLog_Exit(); }
    void OnPointerUp(const PointerEvent&) override { DebugLog_Up(); }
    void OnDrop(const PointerEvent&) override { DebugLog_Drop(); }
    // A tap that cannot pick: the covered tile shakes, so the player sees why nothing happened.
    void OnPointerClick(const PointerEvent&) override;

    // Whether the scene's layout holds this tile (its element is active).
    bool ExistsInLayout() const;

    Image* imageShadow = nullptr;
    Image* imageBlock = nullptr;
    Image* imageGrayCover = nullptr;
    Element* objBlockImages = nullptr;
    Element* objChecker = nullptr;
    bool isCanceled = false;
    bool isPressed = false;
    int tileLayerNumber = 0;
    int tileNumber = 0;
    int tileTypeNumber = -1;
    bool isEnable = false;
    bool isOn = false;
    // The cell of the board this tile stands on, numbered as the stage record numbers them (GameMaster sets
    // it); -1 for a queue picture, which takes no part in the cover rule.
    int boardCell = -1;

  private:
    // The outcome of a cover decision: covered shows the gray cover and lets go of a press.
    void SetCovered(bool covered);

    // The gray cover's element, held apart from its image: a re-check after a deal shows or hides the cover
    // of every tile, and each step through the image to its element was one more cache miss.
    Element* grayCover_ = nullptr;
};

}  // namespace qv
