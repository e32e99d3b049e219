#include "core/tile.h"

#include "core/game_master.h"
#include "platform/tween.h"
#include "progress/resource_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(Tile);

namespace {
constexpr float kFocusScale = 1.15f;
constexpr float kCoverAlpha = 0.375f;
constexpr float kCoverFadeSeconds = 0.4f;
constexpr int kTopLayer = 14;
// The shake of a covered tile that was tapped: a tenth of the tile's width, three swings, short enough
// that the next tap is never held up by it.
constexpr float kRefusedShakeStrength = 7;
constexpr int kRefusedShakeSwings = 3;
constexpr float kRefusedShakeSeconds = 0.3f;
}  // namespace

void Tile::Bind(const Binder& b) {
    colCheckBox = element()->Get<BoxCollider>();
    if (!colCheckBox) throw SceneError("Tile: \"" + element()->FullPath() + "\" has no BoxCollider");
    colCheckBox->owner = this;
    b.Bind("imageBlock", imageBlock);
    b.Bind("imageGrayCover", imageGrayCover);
    b.Bind("objBlockImages", objBlockImages);
    b.Bind("objChecker", objChecker);
}

void Tile::Awake() {
    // Taken once, while the board is at rest where the scene put it.
    const Rect2 box = colCheckBox->WorldRect();
    worldCenter = box.center;
    worldHalfExtents = box.halfExtents;
}

bool Tile::ExistsInLayout() const {
    return element()->activeSelf();
}

void Tile::Init(int tileTypeNum) {
    if (!ExistsInLayout()) {
        isEnable = false;
        isOn = false;
        tileTypeNumber = -1;
        return;
    }
    isCanceled = false;
    isPressed = false;
    tileTypeNumber = tileTypeNum;
    SetTileImage();
    isEnable = true;
    HideCover();
    ShowBlock();
}

void Tile::ShowBlock() {
    isOn = true;
    colCheckBox->SetEnabled(true);
    SetDefaultImageOrder();
    objBlockImages->SetActive(true);
    objChecker->SetActive(true);
}

void Tile::HideBlock() {
    isOn = false;
    colCheckBox->SetEnabled(false);
    objBlockImages->SetActive(false);
    objChecker->SetActive(false);
}

void Tile::ShowCover() {
    imageGrayCover->element()->SetActive(true);
}
void Tile::HideCover() {
    imageGrayCover->element()->SetActive(false);
}

void Tile::EnableBlock() {
    isEnable = true;
    HideCover();
}

void Tile::DisableBlock() {
    isEnable = false;
    ShowCover();
    SetDefaultImageOrder();
}

void Tile::HideCoverImage() {
    imageGrayCover->element()->color = {0, 0, 0, 0};
}

void Tile::ShowAnimCoverDraw() {
    Element& cover = *imageGrayCover->element();
    cover.color = {0, 0, 0, 0};
    Tweens::Fade(&cover, kCoverAlpha, kCoverFadeSeconds);
}

void Tile::SetTileImage() {
    imageBlock->SetSprite(Instance<ResourceManager>().GetSpriteTiles(tileTypeNumber));
}

void Tile::ChangeTileType(int tileTypeNum) {
    tileTypeNumber = tileTypeNum;
    SetTileImage();
}

void Tile::SetTileType(int pTileTypeNum) {
    tileTypeNumber = pTileTypeNum;
}

void Tile::SetTilePosNum(int pTileLayerNum, int pTileNum) {
    tileLayerNumber = pTileLayerNum;
    tileNumber = pTileNum;
    colCheckBox->SetLayer(kCoverGroup);
}

Rect2 Tile::QueryRect() const {
    const Rect2 box = colCheckBox->WorldRect();
    return {box.center, box.halfExtents * 0.5f};
}

void Tile::CheckOverlap() {
    if (tileLayerNumber == kTopLayer) return;
    const Rect2 query = QueryRect();
    // Any on tile of a higher layer over the query rectangle covers this one; the first found settles it.
    const bool covered = Physics2D::Get().FirstOverlap(
        query.center, query.halfExtents, kCoverGroup,
        [](const BoxCollider& other, const void* self) {
            const Tile* me = static_cast<const Tile*>(self);
            const Tile* above = static_cast<const Tile*>(other.owner);
            return above && above != me && above->isOn && above->tileLayerNumber > me->tileLayerNumber;
        },
        this);
    if (covered) {
        if (isEnable) {
            isEnable = false;
            ShowCover();
            SetDefaultImageOrder();
        }
        return;
    }
    if (!isEnable) {
        isEnable = true;
        HideCover();
    }
}

void Tile::CheckChildBlocksOverlap() {
    if (tileLayerNumber == 1) return;
    const Rect2 query = QueryRect();
    // The tiles re-decided below run queries of their own into their own lists.
    Physics2D::Get().OverlapBox(query.center, query.halfExtents, kCoverGroup, overlaps_);
    for (BoxCollider* other : overlaps_) {
        Tile* under = other->element()->Get<Tile>();
        if (under && under != this && under->isOn && under->tileLayerNumber < tileLayerNumber)
            under->CheckOverlap();
    }
}

void Tile::CheckAllBlockOverlap() {
    if (tileLayerNumber == 1) return;
    Physics2D::Get().OverlapBox(worldCenter, worldHalfExtents * 0.5f, kCoverGroup, overlaps_);
    for (BoxCollider* other : overlaps_) {
        Tile* t = static_cast<Tile*>(other->owner);
        if (t && t != this && t->isOn && t->tileLayerNumber != tileLayerNumber) t->CheckOverlap();
    }
}

void Tile::SetFocusImageOrder() {
    if (isPressed) return;
    isPressed = true;
    // A shake still running belongs to the tile's own place, which the face is about to leave.
    Tweens::Kill(objBlockImages, true);
    objBlockImages->SetParent(Instance<GameMaster>().transFocusTilePoint, true);
    objBlockImages->localScale = {kFocusScale, kFocusScale};
}

void Tile::SetDefaultImageOrder() {
    if (!isPressed) return;
    isPressed = false;
    objBlockImages->SetParent(element(), false);
    objBlockImages->rect.anchoredPosition = {0, 0};
    objBlockImages->localScale = {1, 1};
}

void Tile::OnClickedTile() {
    if (isEnable && tileLayerNumber != 0) Instance<GameMaster>().OnSelectedTile(this);
}

void Tile::OnPointerClick(const PointerEvent&) {
    if (isOn && !isEnable && tileLayerNumber != 0)
        Tweens::Shake(objBlockImages, kRefusedShakeStrength, kRefusedShakeSwings, kRefusedShakeSeconds);
}

void Tile::DebugLog_Down() {
    if (!isEnable) return;
    isCanceled = false;
    SetFocusImageOrder();
}

void Tile::DebugLog_Enter() {
    if (!isEnable) return;
    isCanceled = false;
    SetFocusImageOrder();
}

void Tile::DebugLog_Exit() {
    if (!isEnable) return;
    isCanceled = true;
    SetDefaultImageOrder();
}

void Tile::DebugLog_Up() {
    if (!isEnable) return;
    SetDefaultImageOrder();
    if (!isCanceled) OnClickedTile();
}

void Tile::DebugLog_Drop() {
    if (!isEnable) return;
    SetDefaultImageOrder();
    OnClickedTile();
}

void Tile::WriteJson(nlohmann::json& out) const {
    out["tileLayerNumber"] = tileLayerNumber;
    out["tileNumber"] = tileNumber;
    out["tileTypeNumber"] = tileTypeNumber;
    out["isEnable"] = isEnable;
    out["isOn"] = isOn;
    out["isPressed"] = isPressed;
    out["isCanceled"] = isCanceled;
}

}  // namespace qv
