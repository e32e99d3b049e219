#include "core/tile.h"

#include "core/game_master.h"
#include "core/rules/cover_graph.h"
#include "platform/tween.h"
#include "progress/resource_manager.h"
#include "services/audio_manager.h"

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
    b.Bind("imageShadow", imageShadow);
    b.Bind("imageBlock", imageBlock);
    b.Bind("imageGrayCover", imageGrayCover);
    grayCover_ = imageGrayCover->element();
    b.Bind("objBlockImages", objBlockImages);
    b.Bind("objChecker", objChecker);
}

bool Tile::ExistsInLayout() const {
    return element()->activeSelf();
}

void Tile::Init(int tileTypeNum) {
    if (!ExistsInLayout()) {
        isEnable = false;
        tileTypeNumber = -1;
        HideBlock();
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
    // The cells under it count one more tile over them.
    if (boardCell >= 0) Instance<GameMaster>().coverCounts.Add(boardCell);
    isOn = true;
    SetDefaultImageOrder();
    objBlockImages->SetActive(true);
    objChecker->SetActive(true);
}

void Tile::HideBlock() {
    if (boardCell >= 0) Instance<GameMaster>().coverCounts.Remove(boardCell);
    isOn = false;
    objBlockImages->SetActive(false);
    objChecker->SetActive(false);
}

void Tile::ShowCover() {
    grayCover_->SetActive(true);
}
void Tile::HideCover() {
    grayCover_->SetActive(false);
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
    // The shadow and the cover come from the face's sheet, so the board's tiles batch into one draw.
    ResourceManager& resources = Instance<ResourceManager>();
    imageShadow->SetSprite(resources.GetSpriteTileShadow());
    imageBlock->SetSprite(resources.GetSpriteTiles(tileTypeNumber));
    imageGrayCover->SetSprite(resources.GetSpriteTileCover());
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
}

void Tile::CheckOverlap() {
    if (tileLayerNumber == kTopLayer || boardCell < 0) return;
    // Any on tile of a higher layer whose check box reaches this one's covers it.
    SetCovered(Instance<GameMaster>().coverCounts.IsCovered(boardCell));
}

void Tile::SetCovered(bool covered) {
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
    if (tileLayerNumber == 1 || boardCell < 0) return;
    // The counts know which tiles are on without a look at each tile.
    const GameMaster& gm = Instance<GameMaster>();
    for (int cell : rules::CoverGraph::Get().Below(boardCell))
        if (gm.coverCounts.IsOn(cell)) gm.TileAt(cell)->CheckOverlap();
}

void Tile::CheckAllBlockOverlap() {
    if (tileLayerNumber == 1 || boardCell < 0) return;
    const GameMaster& gm = Instance<GameMaster>();
    const rules::CoverGraph& graph = rules::CoverGraph::Get();
    for (auto cells : {graph.Below(boardCell), graph.Above(boardCell)})
        for (int cell : cells)
            if (gm.coverCounts.IsOn(cell)) gm.TileAt(cell)->CheckOverlap();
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

// The tile rises under the finger with a faint tap (the pick); the drop follows when it goes to the queue.
void Tile::DebugLog_Down() {
    if (!isEnable) return;
    isCanceled = false;
    SetFocusImageOrder();
    Instance<AudioManager>().PlayPickSound();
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
