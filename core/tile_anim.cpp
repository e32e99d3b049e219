#include "core/tile_anim.h"

#include <nlohmann/json.hpp>

#include "core/game_master.h"
#include "platform/describe.h"
#include "platform/engine.h"
#include "platform/tween.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(TileAnim);

namespace {
constexpr float kSwellScale = 2.0f;
constexpr float kSwellSeconds = 0.2f;
constexpr float kSwellBackSeconds = 0.3f;
constexpr float kBurstRise = 0.75f;  // board units
constexpr float kBurstScale = 1.25f;
constexpr float kBurstSeconds = 0.2f;
constexpr float kBurstShrinkSeconds = 0.3f;
// An end action starts at most one follow-up tween (the swell's shrink, the burst's shrink).
constexpr int kTweenChainDepth = 2;

// Screen pixels per board unit for this element: a camera draws its world at PixelsPerUnit, while an
// element outside any camera is drawn straight in screen pixels.
float PixelsPerBoardUnit(const Element& e) {
    for (const Element* at = e.parent(); at; at = at->parent())
        if (const Camera* camera = at->Get<Camera>())
            return camera->PixelsPerUnit(Engine::Get().backend().ScreenSize());
    return 1.0f;
}
}  // namespace

void TileAnim::Bind(const Binder& b) {
    b.Bind("imageTile", imageTile);
    objTile = imageTile->element();
}

void TileAnim::WriteJson(nlohmann::json& out) const {
    out["targetSlotIndex"] = targetSlotIndex;
    out["objTile"] = DescribeRef(objTile);
    out["imageTile"] = imageTile && imageTile->sprite ? imageTile->sprite->name() : std::string();
    out["flying"] = Tweens::IsTweening(element());
}

void TileAnim::MoveAnim(Vec2 startPos, Vec2 finishPos, int mTargetSlotIndex, std::shared_ptr<Sprite> sprite,
                        float fAnimTimeLength, bool isVisiable) {
    ReturnScale();
    targetSlotIndex = mTargetSlotIndex;
    imageTile->SetSprite(std::move(sprite));
    element()->SetScreenPosition(startPos);
    objTile->SetActive(isVisiable);
    Tweens::MoveScreen(element(), finishPos, fAnimTimeLength).OnComplete([this] {
        HideAnimTile();
        if (GameMaster* gm = TryInstance<GameMaster>()) gm->OnFinishedAnim(targetSlotIndex);
    });
}

void TileAnim::MoveScaleAnim() {
    Tweens::Scale(element(), kSwellScale, kSwellSeconds).OnComplete([this] { MoveScaleAnimReverse(); });
}

void TileAnim::MoveScaleAnimReverse() {
    Tweens::Scale(element(), 1.0f, kSwellBackSeconds);
}

void TileAnim::MoveAnimReverse(Vec2 startPos, Vec2 finishPos, Tile* mTargetTile,
                               std::shared_ptr<Sprite> sprite, float fAnimTimeLength) {
    imageTile->SetSprite(std::move(sprite));
    element()->SetScreenPosition(startPos);
    Tweens::MoveScreen(element(), finishPos, fAnimTimeLength).OnComplete([this, mTargetTile] {
        HideAnimTile();
        if (GameMaster* gm = TryInstance<GameMaster>()) gm->OnFinishedAnimReverse(mTargetTile);
    });
}

void TileAnim::ClearAnim(Vec2 startPos, int mTargetSlotIndex, std::shared_ptr<Sprite> sprite) {
    ReturnScale();
    targetSlotIndex = mTargetSlotIndex;
    imageTile->SetSprite(std::move(sprite));
    element()->SetScreenPosition(startPos);
    // The rise is a distance on the board, so it is carried into screen pixels by the camera that draws the
    // board; screen y grows downwards.
    const Vec2 top = startPos - Vec2{0, kBurstRise * PixelsPerBoardUnit(*element())};
    Tweens::MoveScreen(element(), top, kBurstSeconds);
    Tweens::Scale(element(), kBurstScale, kBurstSeconds).OnComplete([this] { ScaleClearAnim(); });
}

void TileAnim::ScaleClearAnim() {
    Tweens::Scale(element(), 0.0f, kBurstShrinkSeconds).OnComplete([this] {
        HideAnimTile();
        if (GameMaster* gm = TryInstance<GameMaster>()) gm->OnFinishedAnimClear(targetSlotIndex);
    });
}

void TileAnim::StopAnim() {
    // Finishing a swell or a burst starts its shrink; finish that as well, so nothing of the picture runs on.
    for (int pass = 0; pass < kTweenChainDepth && Tweens::IsTweening(element()); ++pass)
        Tweens::Kill(element(), true);
}

void TileAnim::HideAnimTile() {
    element()->rect.anchoredPosition = {0, 0};
    // Placing by screen point works from the laid-out place, so lay the picture out where it now stands.
    element()->LayoutSubtree();
}

void TileAnim::ReturnScale() {
    element()->localScale = {1, 1};
    element()->LayoutSubtree();
}

std::shared_ptr<Sprite> TileAnim::GetSprite() const {
    return imageTile->sprite;
}

Vec2 TileAnim::Position() const {
    return element()->ScreenPosition();
}

}  // namespace qv
