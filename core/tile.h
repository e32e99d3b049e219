#pragma once
// One picture tile: a board tile (layers 1..14 and the special layer) or a queue picture (layer 0). It
// knows its type, layer and position, whether it is on the board and whether it is uncovered, decides its
// own cover state through the box-overlap query, and turns a tap into a pick.

#include <vector>

#include "platform/input.h"
#include "platform/math.h"
#include "platform/physics2d.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace qv {

class Tile : public Behaviour, public PointerHandler {
  public:
    // The collision group the cover queries search; only board tiles join it (SetTilePosNum).
    static constexpr int kCoverGroup = 1;

    std::string_view TypeName() const override { return "Tile"; }
    void Bind(const Binder& b) override;
    void Awake() override;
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

    // The query rectangle: centred on the check box, half its width and height.
    Rect2 QueryRect() const;
    // Whether the scene's layout holds this tile (its element is active).
    bool ExistsInLayout() const;

    BoxCollider* colCheckBox = nullptr;
    Image* imageBlock = nullptr;
    Image* imageGrayCover = nullptr;
    Element* objBlockImages = nullptr;
    Element* objChecker = nullptr;
    bool isCanceled = false;
    bool isPressed = false;
    Vec2 worldCenter{};
    Vec2 worldHalfExtents{};
    int tileLayerNumber = 0;
    int tileNumber = 0;
    int tileTypeNumber = -1;
    bool isEnable = false;
    bool isOn = false;

  private:
    // Reused by the cover queries, so a pick allocates nothing. A tile's query never runs while another
    // of its own is being walked: the tiles it re-decides query into their own lists.
    std::vector<BoxCollider*> overlaps_;
};

}  // namespace qv
