// Tile motion: the flights into the queue and back to the board, the slides of the queue around a pick and
// a match, the clear bursts, and the slide-in of the layers at the start of a round.

#include "core/game_master.h"
#include "platform/tween.h"
#include "progress/resource_manager.h"

namespace qv {

namespace {

// Moves the pictures that follow changes already made to the queue's types. A slot has a resting
// picture, a flight picture and a burst picture; arrayAnimTileTargets and arrayClearAnimTargets
// tell whether a flight or a burst is under way there. Starting a flight hides the resting
// picture, and OnFinishedAnim shows it again on landing. After a pick or a match, flights under
// way must be redirected first, and only then are the resting tiles slid. The layer slide-in at
// the end shuts out input while it runs.
constexpr int kNoFlight = -1;
constexpr int kEmpty = -1;
constexpr int kLastSlot = GameMaster::iArrayQueueLength - 1;
// The slide of the last layer, and as long again before the board is released.
constexpr float kLayerSettleSeconds = 2 * GameMaster::fAnimLayerTimeLength;

bool IsSlot(int k) {
    return k >= 0 && k < GameMaster::iArrayQueueLength;
}

std::shared_ptr<Sprite> TilePicture(int tileType) {
    return Instance<ResourceManager>().GetSpriteTiles(tileType);
}

}  // namespace

// Flights use screen positions at both ends, so a tile on the board and a slot in the queue can be
// joined directly.
Vec2 GameMaster::QueuePosition(int slot) const {
    return arrayQueueTiles[slot]->element()->ScreenPosition();
}

Vec2 GameMaster::TilePosition(const Tile& tile) const {
    return tile.element()->ScreenPosition();
}

void GameMaster::AnimTileMove(int tileType, Vec2 startPos, int finishQueueIndex, bool isVisiable,
                              bool isPickMove) {
    if (!IsSlot(finishQueueIndex)) return;
    const int f = finishQueueIndex;
    arrayAnimTileTargets[f] = f;
    TileAnim& anim = *arrayAnimTiles[f];
    anim.MoveAnim(startPos, QueuePosition(f), f, TilePicture(tileType), fAnimTimeLength, isVisiable);
    if (isPickMove) anim.MoveScaleAnim();
    arrayQueueTiles[f]->HideBlock();
}

void GameMaster::AnimSelectedTileMove() {
    if (!selectedTile) return;
    // The queue has already taken the pick in, behind its own type, so the last slot of that type
    // is where it lands.
    const int t = selectedTile->GetTileTypeNum();
    const int f = LastQueueIndexOf(t);
    if (f == kEmpty) return;
    AnimTileMove(t, TilePosition(*selectedTile), f, true, true);
}

// Must run before the other two pick motions: the picked tile's flight would otherwise overwrite
// one still bound for its slot, and fresh slides would be pushed on a slot too far. With A B
// queued and B still flying to slot 1, picking A sends that flight on to slot 2.
void GameMaster::ReAnimAddQueuePushMove() {
    if (!selectedTile) return;
    const int l = LastQueueIndexOf(selectedTile->GetTileTypeNum());
    if (l == kEmpty || l == kLastSlot) return;
    // From the back, so a flight is moved on before the one behind it takes its slot.
    for (int k = kLastSlot - 1; k >= l; --k) {
        if (arrayAnimTileTargets[k] == kNoFlight) continue;
        TileAnim& from = *arrayAnimTiles[k];
        TileAnim& to = *arrayAnimTiles[k + 1];
        // Stopped before its marker is taken over, so an end report cannot clear the new marker.
        to.StopAnim();
        arrayAnimTileTargets[k + 1] = arrayAnimTileTargets[k];
        to.MoveAnim(from.Position(), QueuePosition(k + 1), k + 1, from.GetSprite(), fAnimTimeLength, true);
        arrayAnimTileTargets[k] = kNoFlight;
        from.StopAnim();
        from.HideAnimTile();
        arrayQueueTiles[k]->HideBlock();
        arrayQueueTiles[k + 1]->HideBlock();
    }
}

// Slides the resting tiles behind the picked one a slot to the right; slots with a flight were
// dealt with by ReAnimAddQueuePushMove.
void GameMaster::AnimAddQueuePushMove() {
    if (!selectedTile) return;
    const int i = LastQueueIndexOf(selectedTile->GetTileTypeNum());
    if (i == kEmpty || i + 1 == FindLastQueueIndex()) return;
    for (int j = i + 1; j < iArrayQueueLength; ++j) {
        if (arrayAnimTileTargets[j] != kNoFlight) continue;
        // The queue has no gaps, so the first empty slot ends it.
        if (arrayQueueTileTypes[j] == kEmpty) break;
        AnimTileMove(arrayQueueTileTypes[j], QueuePosition(j - 1), j,
                     arrayClearAnimTargets[j - 1] == kNoFlight, false);
    }
}

// Takes the first three of the type from the left, in the same scan order as RemoveMatchTypes. The
// types stay in the queue during the burst, so those slots still count as taken.
void GameMaster::AnimQueueTilesClearMove(int typeTemp) {
    int found = 0;
    for (int s = 0; s < iArrayQueueLength && found < iMatchSuccessCount; ++s) {
        if (arrayQueueTileTypes[s] != typeTemp) continue;
        ++found;
        arrayAnimTileTargets[s] = kNoFlight;
        arrayAnimTiles[s]->StopAnim();
        arrayAnimTiles[s]->HideAnimTile();
        arrayQueueTiles[s]->HideBlock();
        arrayClearAnimTargets[s] = 0;
        arrayAnimClearTiles[s]->ClearAnim(QueuePosition(s), s, TilePicture(typeTemp));
    }
}

void GameMaster::ReAnimTileMoveWhenMatch() {
    const int b = breakedQueueIndex;
    // A first removed slot this far back has nothing behind its three. With seven slots, 3 is the
    // last that does: slots 3 to 5 go and the tile in 6 moves to 3.
    if (b < 0 || b > kLastSlot - iMatchSuccessCount) return;
    // Runs from the front, so a flight bound for slot 3 is moved to 0 before the one for slot 6
    // takes over slot 3.
    for (int m = b; m + iMatchSuccessCount < iArrayQueueLength; ++m) {
        const int from = m + iMatchSuccessCount;
        if (arrayAnimTileTargets[from] == kNoFlight) continue;
        TileAnim& source = *arrayAnimTiles[from];
        TileAnim& target = *arrayAnimTiles[m];
        // Stopped before its marker is taken over, so an end report cannot clear the new marker.
        target.StopAnim();
        arrayAnimTileTargets[m] = arrayAnimTileTargets[from];
        target.MoveAnim(source.Position(), QueuePosition(m), m, source.GetSprite(), fAnimTimeLength, true);
        arrayAnimTileTargets[from] = kNoFlight;
        source.StopAnim();
        source.HideAnimTile();
        arrayQueueTiles[from]->HideBlock();
        arrayQueueTiles[m]->HideBlock();
    }
}

void GameMaster::AnimQueueTilesMatchMove() {
    const int b = breakedQueueIndex;
    if (b < 0 || b > kLastSlot - iMatchSuccessCount) return;
    // The types have already closed up, so the tile now in slot s is drawn starting from s + 3,
    // where it lay before the match.
    for (int s = b; s + iMatchSuccessCount < iArrayQueueLength; ++s) {
        if (arrayAnimTileTargets[s] != kNoFlight) continue;
        if (arrayQueueTileTypes[s] == kEmpty) break;
        const int from = s + iMatchSuccessCount;
        AnimTileMove(arrayQueueTileTypes[s], QueuePosition(from), s, arrayClearAnimTargets[from] == kNoFlight,
                     false);
    }
}

void GameMaster::AnimTileMoveReverse(int tileType, Tile* finishTile, int finishQueueIndex) {
    if (!finishTile || !IsSlot(finishQueueIndex)) return;
    // The slot is no longer a destination, and its flight picture is reused for the way back.
    arrayAnimTileTargets[finishQueueIndex] = kNoFlight;
    arrayAnimTiles[finishQueueIndex]->MoveAnimReverse(QueuePosition(finishQueueIndex),
                                                      TilePosition(*finishTile), finishTile,
                                                      TilePicture(tileType), fAnimTimeLength);
}

void GameMaster::OnFinishedAnim(int targetTileNum) {
    if (!IsSlot(targetTileNum)) return;
    arrayAnimTileTargets[targetTileNum] = kNoFlight;
    // Reads the slot's type at landing time, since the queue may have changed during the flight;
    // an emptied slot stays hidden.
    if (const int type = arrayQueueTileTypes[targetTileNum]; type != kEmpty) {
        Tile& picture = *arrayQueueTiles[targetTileNum];
        picture.ChangeTileType(type);
        picture.ShowBlock();
    }
    ChechTileFocusAnimation();
}

void GameMaster::OnFinishedAnimClear(int targetTileNum) {
    if (!IsSlot(targetTileNum)) return;
    arrayClearAnimTargets[targetTileNum] = kNoFlight;
    ChechTileFocusAnimation();
}

// Only now does the tile reappear on the board, so the overlaps are worked out after ShowBlock.
void GameMaster::OnFinishedAnimReverse(Tile* targetTile) {
    if (!targetTile) return;
    targetTile->ShowBlock();
    targetTile->CheckAllBlockOverlap();
    ChechTileFocusAnimation();
}

Routine GameMaster::PlayAnimLayerIn() {
    co_await Wait(fAnimTimeLength);
    SetInitLayersPos();

    co_await NextFrame();
    // This flag makes the items and the auto button refuse for the length of the slide-in.
    isDelayMatchBreak = true;
    objTouchBlockLayer->SetActive(true);

    for (int j = 0; j < iLayerCount; ++j) {
        Element* layer = slotLayers[j];
        // Rest points alternate between 0 and 1 and start points cycle through 2 to 5, so layer 5
        // slides from point 3 to point 1.
        const Vec2 rest = objPosPoints[j % 2]->rect.anchoredPosition;
        layer->rect.anchoredPosition = objPosPoints[2 + j % 4]->rect.anchoredPosition;
        Tweens::MoveLocal(layer, rest, fAnimLayerTimeLength).OnComplete([layer, rest] {
            layer->rect.anchoredPosition = rest;
        });
        StartRoutine(this, "PlayShowTileTablesCover", PlayShowTileTablesCover(j));
        // Tested after the layer has started, so layer layerMaxCount itself still slides in.
        if (j >= layerMaxCount) break;
        // A blank layer has nothing to watch, so the next one follows at once.
        if (!arrayBlankLayer[j]) co_await Wait(fAnimTimeVShortLength);
    }
    co_await Wait(kLayerSettleSeconds);

    isDelayMatchBreak = false;
    objTouchBlockLayer->SetActive(false);
    CheckTileTablesCoverAll();
}

void GameMaster::SetInitLayersPos() {
    // Leaving the parked position is also what lets OnSelectedTile accept picks again.
    objTileSlot->rect.anchoredPosition = kBoardRest;
    for (int j = 0; j < iLayerCount; ++j) {
        slotLayers[j]->rect.anchoredPosition = objPosPoints[2 + j % 4]->rect.anchoredPosition;
        if (j == layerMaxCount) break;
    }
}

Routine GameMaster::PlayShowTileTablesCover(int layerNum) {
    if (layerNum < 0 || layerNum >= iLayerCount) co_return;
    // Covers stay hidden for as long as the layer slides and are drawn once it has arrived.
    HideTileTablesCover(layerNum);
    co_await Wait(fAnimLayerTimeLength);
    ShowTileTablesCover(layerNum);
}

void GameMaster::ShowTileTablesCover(int layerNum) {
    if (layerNum < 0 || layerNum >= iLayerCount) return;
    for (Tile* tile : arrayTilesLayer[layerNum])
        tile->ShowAnimCoverDraw();
}

void GameMaster::HideTileTablesCover(int layerNum) {
    if (layerNum < 0 || layerNum >= iLayerCount) return;
    for (Tile* tile : arrayTilesLayer[layerNum])
        tile->HideCoverImage();
}

}  // namespace qv
