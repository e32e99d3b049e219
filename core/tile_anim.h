#pragma once
// A flying picture: carries a tile's picture on its flight into a queue slot, back to the board, or on the
// burst of a match, so that the real queue pictures can stay hidden until the flight lands.

#include <memory>

#include "platform/math.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace qv {

class Tile;

class TileAnim : public Behaviour {
  public:
    std::string_view TypeName() const override { return "TileAnim"; }
    void Bind(const Binder& b) override;
    void WriteJson(nlohmann::json& out) const override;

    // Positions are screen points (the element's place on screen).
    void MoveAnim(Vec2 startPos, Vec2 finishPos, int mTargetSlotIndex, std::shared_ptr<Sprite> sprite,
                  float fAnimTimeLength, bool isVisiable);
    void MoveScaleAnim();
    void MoveScaleAnimReverse();
    void MoveAnimReverse(Vec2 startPos, Vec2 finishPos, Tile* mTargetTile, std::shared_ptr<Sprite> sprite,
                         float fAnimTimeLength);
    void ClearAnim(Vec2 startPos, int mTargetSlotIndex, std::shared_ptr<Sprite> sprite);
    void ScaleClearAnim();
    void StopAnim();
    void HideAnimTile();
    void ReturnScale();
    std::shared_ptr<Sprite> GetSprite() const;
    // Where the picture is on screen now.
    Vec2 Position() const;

    Image* imageTile = nullptr;
    Element* objTile = nullptr;
    int targetSlotIndex = -1;
};

}  // namespace qv
