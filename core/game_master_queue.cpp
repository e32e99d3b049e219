// The rule of play: a picked tile leaves the board and joins the queue next to its own type, three alike
// vanish together, and the round is won or lost on what is left.

#include <algorithm>

#include "core/game_master.h"
#include "progress/player_info_manager.h"
#include "screens/ui_manager.h"
#include "services/audio_manager.h"

namespace qv {

namespace {

constexpr int kEmpty = -1;
constexpr int kLastSlot = GameMaster::iArrayQueueLength - 1;
// Slot 4 filled: five or more tiles wait in the queue.
constexpr int kWarnSlot = 4;
// Slot 5 filled and slot 6 free: one free slot left, the moment to hint at the items.
constexpr int kItemHintSlot = 5;
constexpr const char* kQueueWarningState = "Animation_Queue_Warning";

}  // namespace

void GameMaster::OnSelectedTile(Tile* tile) {
    // A parked board waits for its deal (the menu's preloaded board, a deal before its slide-in).
    if (!isPlayable || IsFulledQueue() || IsBoardParked()) return;
    Instance<AudioManager>().PlayDropSound();
    selectedTile = tile;

    RemoveTileFromTable(tile);

    AddSelectedTileInQueue();
    SortQueueTypes();
    SyncQueueTilesType();

    ReAnimAddQueuePushMove();
    AnimSelectedTileMove();
    AnimAddQueuePushMove();
    ChechTileFocusAnimation();

    ProcessTurnOver();
    AssertQueueInvariant(*this);

    // The take-back lesson waits for the round's first pick.
    if (tutorialStep == iTutorialTakeBack) {
        Instance<UIManager>().ShowTutorialPopup();
        StartRoutine(this, "PlayShowTutorialStep", PlayShowTutorialStep());
    }
}

void GameMaster::RemoveTileFromTable(Tile* tile) {
    tile->HideBlock();
    listTileHistory.push_back(tile);
    tile->CheckChildBlocksOverlap();
}

void GameMaster::AddSelectedTileInQueue() {
    const int t = selectedTile->GetTileTypeNum();
    const int f = FindLastQueueIndex();
    if (f == kEmpty) return;

    const int l = LastQueueIndexOf(t);
    if (l == kEmpty) {
        arrayQueueTileTypes[f] = t;
        return;
    }
    if (l == kLastSlot) return;

    // Everything behind the last tile of its type moves one slot right, which leaves t in slot l + 1 too.
    for (int k = kLastSlot; k > l; --k)
        arrayQueueTileTypes[k] = arrayQueueTileTypes[k - 1];
}

bool GameMaster::IsFulledQueue() const {
    return arrayQueueTileTypes[kLastSlot] != kEmpty;
}

int GameMaster::FindLastQueueIndex() const {
    for (int k = 0; k < iArrayQueueLength; ++k)
        if (arrayQueueTileTypes[k] == kEmpty) return k;
    return kEmpty;
}

int GameMaster::GetLeftQueueCount() const {
    const int f = FindLastQueueIndex();
    return f == kEmpty ? 0 : iArrayQueueLength - f;
}

bool GameMaster::IsTileMatched() const {
    if (selectedTile == nullptr) return false;
    const auto n =
        std::count(arrayQueueTileTypes.begin(), arrayQueueTileTypes.end(), selectedTile->GetTileTypeNum());
    return n == iMatchSuccessCount || n == 2 * iMatchSuccessCount;
}

bool GameMaster::IsTileMatchedReady() const {
    for (int k = 0; k < iArrayQueueLength; ++k) {
        const int t = arrayQueueTileTypes[k];
        if (t == kEmpty) continue;
        const auto others = std::count(arrayQueueTileTypes.begin(), arrayQueueTileTypes.end(), t) - 1;
        if (others > iMatchSuccessCount - 1) return true;
    }
    return false;
}

bool GameMaster::IsPlayingAnimMatchBlock(int typeTemp) const {
    int seen = 0;
    for (int k = 0; k < iArrayQueueLength && seen < iMatchSuccessCount; ++k) {
        if (arrayQueueTileTypes[k] != typeTemp) continue;
        ++seen;
        if (arrayAnimTileTargets[k] != kEmpty) return true;
    }
    return false;
}

void GameMaster::SortQueueTypes() {
    if (recursiveCount > 14) {
        recursiveCount = 0;
        return;
    }
    // One move per step: the rightmost filled slot with an empty slot before it steps left.
    while (recursiveCount < 15) {
        int n = kLastSlot;
        while (n >= 1 && !(arrayQueueTileTypes[n] != kEmpty && arrayQueueTileTypes[n - 1] == kEmpty))
            --n;
        if (n < 1) break;
        arrayQueueTileTypes[n - 1] = arrayQueueTileTypes[n];
        arrayQueueTileTypes[n] = kEmpty;
        ++recursiveCount;
    }
    recursiveCount = 0;
}

void GameMaster::SyncQueueTilesType() {
    for (int k = 0; k < iArrayQueueLength; ++k)
        arrayQueueTiles[k]->SetTileType(arrayQueueTileTypes[k]);
}

void GameMaster::SetQueueBlocks() {
    for (int k = 0; k < iArrayQueueLength; ++k) {
        Tile& picture = *arrayQueueTiles[k];
        if (arrayQueueTileTypes[k] == kEmpty) {
            picture.HideBlock();
        } else {
            picture.ChangeTileType(arrayQueueTileTypes[k]);
            picture.ShowBlock();
        }
    }
}

void GameMaster::RemoveQueueBlock(int queueNum) {
    if (queueNum < 0 || queueNum >= iArrayQueueLength) return;
    arrayQueueTileTypes[queueNum] = kEmpty;
}

void GameMaster::RemoveMatchTypes(int typeTemp) {
    breakedQueueIndex = kEmpty;
    int removed = 0;
    for (int k = 0; k < iArrayQueueLength && removed < iMatchSuccessCount; ++k) {
        if (arrayQueueTileTypes[k] != typeTemp) continue;
        if (breakedQueueIndex == kEmpty) breakedQueueIndex = k;
        arrayAnimTileTargets[k] = kEmpty;
        arrayAnimTiles[k]->StopAnim();
        arrayAnimTiles[k]->HideAnimTile();
        arrayQueueTiles[k]->HideBlock();
        RemoveQueueBlock(k);
        RemoveTileHistory(typeTemp);
        --leftCount;
        ++removed;
    }
}

void GameMaster::RemoveTileHistory(int tileType) {
    // The earliest entry goes, so a tile picked while its three are removed keeps its own entry.
    const auto it = std::find_if(listTileHistory.begin(), listTileHistory.end(),
                                 [tileType](const Tile* t) { return t->GetTileTypeNum() == tileType; });
    if (it != listTileHistory.end()) listTileHistory.erase(it);
}

void GameMaster::ClearBlankQueueTiles() {
    for (int k = 0; k < iArrayQueueLength; ++k) {
        if (arrayQueueTileTypes[k] != kEmpty || arrayAnimTileTargets[k] != kEmpty) continue;
        arrayAnimTiles[k]->StopAnim();
        arrayAnimTiles[k]->HideAnimTile();
        arrayQueueTiles[k]->HideBlock();
    }
}

void GameMaster::ChechTileFocusAnimation() {
    const bool isWarning = arrayQueueTileTypes[kWarnSlot] != kEmpty;
    for (Animator* animator : animatorQueueTiles) {
        if (isWarning) {
            animator->enabled = true;
            animator->Play(kQueueWarningState);
        } else if (animator->enabled) {
            // The first frame of the warning is the picture's rest pose. A stopped animator was rewound
            // when it stopped and nothing else moves the picture, so every pick need not rewind it again.
            animator->Rewind();
            animator->enabled = false;
        }
    }
    objQueueWarnEffect->SetActive(isWarning);
    Instance<UIManager>().SetItemButtonAnimation(arrayQueueTileTypes[kItemHintSlot] != kEmpty &&
                                                 arrayQueueTileTypes[kLastSlot] == kEmpty);
}

void GameMaster::CheckGameOver() {
    if (isDelayMatchBreak || IsTileMatchedReady()) return;
    if (leftCount <= 2) {
        GameClear();
    } else if (Instance<PlayerInfoManager>().currentStageNum > 0 && IsFulledQueue()) {
        StopRoutine(this, "PlayCountGameOver");
        StartRoutine(this, "PlayCountGameOver", PlayCountGameOver());
    }
}

Routine GameMaster::PlayCountGameOver() {
    co_await Wait(fAnimTimeShortLength);
    if (IsTileMatchedReady() || !IsFulledQueue()) co_return;
    co_await Wait(fAnimTimeShortLength);
    if (!IsTileMatchedReady() && IsFulledQueue()) GameOver();
}

void GameMaster::ProcessTurnOver() {
    if (IsTileMatched()) {
        ProcessMatchBreak();
        return;
    }
    ClearBlankQueueTiles();
    CheckGameOver();
    SetEnableAutoButton();
}

void GameMaster::ProcessMatchBreak() {
    StartRoutine(this, "PlayProcessMatchBreak", PlayProcessMatchBreak());
}

Routine GameMaster::PlayProcessMatchBreak() {
    // 1. Hold items back while the three go; picks may still come in.
    isDelayMatchBreak = true;
    const int t = selectedTile->GetTileTypeNum();
    co_await NextFrame();

    // 2. A burst must not start under a tile still flying into its slot.
    while (IsPlayingAnimMatchBlock(t))
        co_await Wait(fAnimTimeVShortLength);
    AnimQueueTilesClearMove(t);
    Instance<AudioManager>().PlayGainScoreSound();
    co_await Wait(fAnimTimeVShortLength);

    // 3. The three leave the queue and the tiles behind close up.
    RemoveMatchTypes(t);
    SortQueueTypes();
    SyncQueueTilesType();
    ReAnimTileMoveWhenMatch();
    AnimQueueTilesMatchMove();
    ClearBlankQueueTiles();
    RefreshStarGauge();
    AssertQueueInvariant(*this);
    co_await Wait(fAnimTimeVShortLength);

    // 4. With the removal done, the round may be won or lost.
    isDelayMatchBreak = false;
    CheckGameOver();
    SetEnableAutoButton();
}

int GameMaster::LastQueueIndexOf(int type) const {
    for (int k = kLastSlot; k >= 0; --k)
        if (arrayQueueTileTypes[k] == type) return k;
    return kEmpty;
}

}  // namespace qv
