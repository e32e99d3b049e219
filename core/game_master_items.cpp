// The four items and the free auto complete: take back, auto match, shuffle, continue.

#include <algorithm>
#include <array>

#include "core/game_master.h"
#include "progress/player_info_manager.h"
#include "screens/ui_manager.h"
#include "services/audio_manager.h"

namespace qv {

namespace {

// Carries out what the item buttons and the free auto complete do to the board and the queue. The
// handlers for items 1 to 3 refuse while a match is being removed, the auto complete runs or the
// round is not playable, then check the stock, spend and start the move. Auto match and auto
// complete choose tiles in FindMatchAuto and pick them through OnSelectedTile, so the usual rules
// of a pick apply. Take back edits the queue and listTileHistory directly, and those two must stay
// in step.
constexpr int kEmpty = -1;
// Up to stage 2 the lock stands where the button would be; stage 3, the first with the button,
// also gives the lesson.
constexpr int kLastLockedAutoStage = 2;
constexpr int kAutoCompleteLessonStage = kLastLockedAutoStage + 1;
constexpr float kAutoLockNotiTime = 2.0f;
constexpr float kReturnSettleTime = 0.5f;
// The auto complete's longer pause lets the second match's burst finish before the third pick.
constexpr float kAutoCompleteThirdPause = 0.8f;
// More than this many tiles left, the auto complete makes a third match.
constexpr int kAutoCompleteTwoMatchCount = 6;

}  // namespace

// ---- Items 1..3 ----

void GameMaster::OnClickedButton1() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable) return;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    UIManager& ui = Instance<UIManager>();
    if (!IsEnableReturnPrevTile()) {
        // Nothing to take back: the button says so rather than staying silent.
        ui.ShakeItemButton(1);
        return;
    }
    if (player.item1Count <= 0) {
        ui.ShowChargePopup(1);
        return;
    }
    player.ReduceItemCount(1);
    ui.RefreshItemCountTexts();
    StartRoutine(this, "PlayReturnPrevTile", PlayReturnPrevTile());
    StartWaitClickDelay(fClickDelayLength);
}

// Whether a match exists is asked before the stock, so no charge popup opens for a match that
// cannot be made.
void GameMaster::OnClickedButton2() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable || !IsEnableMatchAuto()) return;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    UIManager& ui = Instance<UIManager>();
    if (player.item2Count <= 0) {
        ui.ShowChargePopup(2);
        return;
    }
    if (CheckMatchAuto()) {
        player.ReduceItemCount(2);
        ui.RefreshItemCountTexts();
    }
    StartWaitClickDelay(fClickDelayLength);
}

// ReplaceTileMap parks the board, and OnSelectedTile refuses picks until PlayAnimLayerIn brings it
// back to rest.
void GameMaster::OnClickedButton3() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable || !IsEnableReplaceTileMap()) return;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    UIManager& ui = Instance<UIManager>();
    if (player.item3Count <= 0) {
        ui.ShowChargePopup(3);
        return;
    }
    player.ReduceItemCount(3);
    ui.RefreshItemCountTexts();
    ReplaceTileMap();
    CheckTileTablesCoverAll();
    StartRoutine(this, "PlayAnimLayerIn", PlayAnimLayerIn());
    Instance<AudioManager>().PlayBreakSound();
    StartWaitClickDelay(fClickDelayLength);
}

void GameMaster::OnClickedButton4() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    UIManager& ui = Instance<UIManager>();
    if (player.item4Count <= 0) {
        ui.ShowChargePopup(4);
        return;
    }
    player.UseReviveItem();
    ui.RefreshItemCountTexts();
}

// ---- Take back ----

bool GameMaster::IsEnableReturnPrevTile() const {
    return !listTileHistory.empty();
}

// Takes back the tile in the last filled slot, which need not be the last one picked, because a
// pick is inserted behind its own type. Picking A, B, A gives the queue A A B, so B goes back and
// the history keeps A, A.
void GameMaster::ReturnPrevTile() {
    if (listTileHistory.empty()) return;
    int f = iArrayQueueLength - 1;
    while (f >= 0 && arrayQueueTileTypes[f] == kEmpty)
        --f;
    if (f < 0) return;

    const int t = arrayQueueTileTypes[f];
    // Searched from the newest entry, so of several picks of one type the latest returns to its
    // place.
    const auto entry = std::find_if(listTileHistory.rbegin(), listTileHistory.rend(),
                                    [t](const Tile* tile) { return tile->GetTileTypeNum() == t; });
    if (entry == listTileHistory.rend()) return;

    AnimTileMoveReverse(t, *entry, f);
    RemoveQueueBlock(f);
    SortQueueTypes();
    SyncQueueTilesType();
    SetQueueBlocks();
    // The base of a reverse iterator lies one past its element, so it is advanced once to make
    // erase hit the entry itself.
    listTileHistory.erase(std::next(entry).base());
    AssertQueueInvariant(*this);
}

Routine GameMaster::PlayReturnPrevTile() {
    Instance<AudioManager>().PlayRefreshSound();
    ReturnPrevTile();
    co_await Wait(kReturnSettleTime);
    // The tile is shown again by OnFinishedAnimReverse when its flight ends, so a re-check made at
    // once would come too early.
    CheckTileTablesCoverAll();
}

// ---- Auto match ----

std::vector<Tile*> GameMaster::FindMatchAuto() const {
    const int free = GetLeftQueueCount();
    std::array<int, iMaxTypeCount> queued{};
    for (int type : arrayQueueTileTypes)
        if (type >= 0 && type < iMaxTypeCount) ++queued[type];

    // One pass in the scan order: top layer first, high positions first, then the special layer.
    const auto pass = [&](bool uncoveredOnly) -> std::vector<Tile*> {
        std::array<int, iMaxTypeCount> c = queued;
        std::array<std::vector<Tile*>, iMaxTypeCount> candidates;
        const auto consider = [&](Tile* tile) {
            if (!tile->isOn || (uncoveredOnly && !tile->isEnable)) return false;
            const int t = tile->GetTileTypeNum();
            if (t < 0 || t >= iMaxTypeCount) return false;
            // Skips a type that already has its three, such as one still waiting for its removal,
            // and a type whose missing tiles outnumber the free slots. With two slots free, a type
            // with one queued tile needs two more and qualifies; a type with none needs three and
            // does not. The free count stays fixed while c[t] grows, so a type that qualified once
            // keeps qualifying until complete.
            if (c[t] > iMatchSuccessCount - 1 || free < iMatchSuccessCount - c[t]) return false;
            candidates[t].push_back(tile);
            return ++c[t] == iMatchSuccessCount;
        };
        for (int layer = iLayerCount - 1; layer >= 0; --layer)
            for (int pos = iArrayLayerLength - 1; pos >= 0; --pos)
                if (Tile* tile = arrayTilesLayer[layer][pos]; consider(tile))
                    return candidates[tile->GetTileTypeNum()];
        for (int pos = static_cast<int>(arrayTilesLayerSpecial.size()) - 1; pos >= 0; --pos)
            if (Tile* tile = arrayTilesLayerSpecial[pos]; consider(tile))
                return candidates[tile->GetTileTypeNum()];
        return {};
    };

    // Covered tiles are considered only when the uncovered ones cannot complete a match.
    std::vector<Tile*> found = pass(true);
    if (found.empty()) found = pass(false);
    return found;
}

bool GameMaster::IsEnableMatchAuto() const {
    return !FindMatchAuto().empty();
}

// The result holds just the tiles missing from a set, so one already queued means two picks here.
bool GameMaster::CheckMatchAuto() {
    const std::vector<Tile*> found = FindMatchAuto();
    for (Tile* tile : found)
        OnSelectedTile(tile);
    return !found.empty();
}

// ---- Shuffle ----

bool GameMaster::IsEnableReplaceTileMap() const {
    int firstType = kEmpty;
    bool isMixed = false;
    ForEachBoardTile([&](const Tile& tile) {
        // Tiles off the board do not count, and an empty board or one with a single type left has
        // nothing to shuffle.
        if (!tile.isOn || isMixed) return;
        if (firstType == kEmpty) {
            firstType = tile.tileTypeNumber;
        } else if (tile.tileTypeNumber != firstType) {
            isMixed = true;
        }
    });
    return isMixed;
}

void GameMaster::ChangeTile(Tile* tile, int targetTypeNum) {
    Tile* other = nullptr;
    // If the tile already has the wanted type, the swap changes nothing, whichever candidate is
    // found.
    ForEachBoardTile([&](Tile& candidate) {
        if (!other && candidate.isOn && candidate.tileTypeNumber == targetTypeNum) other = &candidate;
    });
    if (!other) return;
    // A swap keeps the board's count of each type.
    other->ChangeTileType(tile->tileTypeNumber);
    tile->ChangeTileType(targetTypeNum);
}

// ---- Auto complete ----

void GameMaster::SetEnableAutoButton() {
    // leftCount falls only when a match is removed, so tiles waiting in the queue are still part
    // of it. A full queue has no room for a pick and leaves the button as it was.
    if (isAutoPlay || leftCount > iAutoCompleteCount || GetLeftQueueCount() == 0) return;
    UIManager& ui = Instance<UIManager>();
    const int stage = Instance<PlayerInfoManager>().currentStageNum;
    const bool isLocked = stage <= kLastLockedAutoStage;
    if (leftCount != 0) {
        isLocked ? ui.ShowAutoLock() : ui.ShowAutoButton();
        // The auto-complete lesson, once the auto complete can be taken: not over a round that ended, nor
        // while a match is being removed (the button would refuse it; the removal's end comes back here).
        if (stage == kAutoCompleteLessonStage && tutorialStep == iTutorialAutoComplete && isPlayable &&
            !isDelayMatchBreak) {
            ui.ShowTutorialPopup();
            ShowTutorialStep();
        }
    } else {
        isLocked ? ui.HideAutoLock() : ui.HideAutoButton();
    }
}

void GameMaster::OnClickedAutoButton() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable) return;
    // Asked again at the click, since picks may have filled the queue after the button appeared.
    if (leftCount > iAutoCompleteCount || GetLeftQueueCount() == 0) return;
    Instance<UIManager>().HideAutoButton();
    StartRoutine(this, "PlayAutoComplete", PlayAutoComplete());
}

Routine GameMaster::PlayAutoComplete() {
    // Decided before the first match, because leftCount drops as matches are removed: 9 left means
    // three matches, 6 left means two.
    const bool isThreeMatches = leftCount > kAutoCompleteTwoMatchCount;
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.SetWaitFrame(true);
    isAutoPlay = true;
    co_await NextFrame();

    // Whenever nothing is left to match, the auto complete gives up and the round goes on by hand.
    const auto giveUp = [&] {
        player.SetWaitFrame(false);
        isAutoPlay = false;
    };
    if (!CheckMatchAuto()) {
        giveUp();
        co_return;
    }
    co_await Wait(fAnimTimeShortLength);
    if (!CheckMatchAuto()) {
        giveUp();
        co_return;
    }
    co_await Wait(fAnimTimeVShortLength);
    if (isThreeMatches) {
        co_await Wait(kAutoCompleteThirdPause);
        if (!CheckMatchAuto()) {
            giveUp();
            co_return;
        }
        co_await Wait(fAnimTimeVShortLength);
    }

    // isAutoPlay stays set: items and the auto button stay shut for the rest of the round.
    player.SetWaitFrame(false);
    // If a removal is still running, CheckGameOver returns at once and the removal's own last step
    // makes the check instead.
    CheckGameOver();
    SetEnableAutoButton();
}

void GameMaster::OnClickedAutoLockButton() {
    StartRoutine(this, "PlayAutoLockNoti", PlayAutoLockNoti());
}

Routine GameMaster::PlayAutoLockNoti() {
    UIManager& ui = Instance<UIManager>();
    ui.ShowAutoLockNoti();
    co_await Wait(kAutoLockNotiTime);
    ui.HideAutoLockNoti();
}

}  // namespace qv
