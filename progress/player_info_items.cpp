// The item stock, and what the rewarded ads pay into it.

#include "core/game_master.h"
#include "platform/prefs.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "services/ad_manager.h"

namespace qv {

namespace {

// The count field of each item number, 1..4.
constexpr int PlayerInfoManager::*kItemCounts[PlayerInfoManager::iItemCount] = {
    &PlayerInfoManager::item1Count, &PlayerInfoManager::item2Count, &PlayerInfoManager::item3Count,
    &PlayerInfoManager::item4Count};

}  // namespace

// The number is not checked here and indexes the table at number - 1, so 0 or 5 would read outside
// it. Callers test the range first or loop over 1..iItemCount.
int& PlayerInfoManager::ItemCountRef(int number) {
    return this->*kItemCounts[number - 1];
}

int PlayerInfoManager::ItemCount(int number) const {
    return number >= 1 && number <= iItemCount ? this->*kItemCounts[number - 1] : 0;
}

// Writes whatever the field holds now, so the count must be changed before this call. It saves at
// once, so a change outlives the run.
void PlayerInfoManager::StoreItemCount(int number) {
    keys::ItemCount.Write(number, ItemCountRef(number));
    Prefs::Save();
}

void PlayerInfoManager::ReduceItemCount(int indexTemp) {
    if (indexTemp < 1 || indexTemp > iItemCount) return;
    int& count = ItemCountRef(indexTemp);
    // An empty stock stays at 0 and nothing is written.
    if (count <= 0) return;
    --count;
    StoreItemCount(indexTemp);
}

void PlayerInfoManager::AddItemCount(int indexTemp) {
    if (indexTemp < 1 || indexTemp > iItemCount) return;
    int& count = ItemCountRef(indexTemp);
    // 998 still rises to 999; from 999 on the call changes and stores nothing.
    if (count >= iItemCountLimit) return;
    ++count;
    StoreItemCount(indexTemp);
}

void PlayerInfoManager::ChargeItemRewardAd(int itemIndex, int count) {
    if (itemIndex < 0 || itemIndex >= iItemCount) return;
    // Takes an index from 0, while the stock is kept by number from 1: index 2 pays item 3.
    int& stock = ItemCountRef(itemIndex + 1);
    // Below the limit a payment counts in full, so 998 + 2 makes 1000.
    if (stock >= iItemCountLimit) return;
    // The sum is not cut. A count above 10 could pass iItemCountMax (998 + 11 = 1009), which Init
    // would read back as 1008 in the next run.
    stock += count;
    StoreItemCount(itemIndex + 1);
}

void PlayerInfoManager::ChargeItemAll() {
    const auto raise = [this](int number, bool isLow, int floor) {
        if (!isLow) return;
        // Sets the count and does not add to it: item 1 at 0, 1 or 2 becomes 3, and at 3 or more
        // is left alone.
        ItemCountRef(number) = floor;
        StoreItemCount(number);
    };
    raise(1, item1Count <= 2, 3);
    raise(2, item2Count < 2, 2);
    raise(3, item3Count <= 0, 1);
    raise(4, item4Count <= 0, 1);
}

void PlayerInfoManager::UseReviveItem() {
    if (!IsGameMode) return;
    ReduceItemCount(4);
    Instance<UIManager>().HideEndPopup();
    Instance<GameMaster>().ReviveGame();
}

// Only a round can be continued. OnFinishedRewardAdContinue tests the mode again, since the round
// may be gone when the ad ends.
void PlayerInfoManager::CallRewardAdContinue() {
    if (IsGameMode) Instance<AdManager>().LoadRewardAdContinue();
}
void PlayerInfoManager::CallRewardAdItem1() {
    Instance<AdManager>().LoadRewardAdItem1();
}
void PlayerInfoManager::CallRewardAdItem2() {
    Instance<AdManager>().LoadRewardAdItem2();
}
void PlayerInfoManager::CallRewardAdItem3() {
    Instance<AdManager>().LoadRewardAdItem3();
}
void PlayerInfoManager::CallRewardAdItemRandom() {
    Instance<AdManager>().LoadRewardAdItemRandom();
}
void PlayerInfoManager::CallRewardAdItemDouble() {
    Instance<AdManager>().LoadRewardAdItemDouble();
}

// The ad itself pays for the revive, so item 4 is not reduced as in UseReviveItem.
void PlayerInfoManager::OnFinishedRewardAdContinue() {
    if (!IsGameMode) return;
    UIManager& ui = Instance<UIManager>();
    ui.HideEndPopup();
    ui.HideChargePopup();
    Instance<GameMaster>().ReviveGame();
}

namespace {

// An item paid by its own ad is used at once, if the board allows it.
void PayAndPress(PlayerInfoManager& player, int number, void (GameMaster::*press)()) {
    Instance<UIManager>().HideChargePopup();
    // Paid before the press, so the button's handler finds the stock already raised: 0 becomes 2
    // first.
    player.ChargeItemRewardAd(number - 1, 2);
    (Instance<GameMaster>().*press)();
}

}  // namespace

void PlayerInfoManager::OnFinishedRewardAdItem1() {
    PayAndPress(*this, 1, &GameMaster::OnClickedButton1);
}
void PlayerInfoManager::OnFinishedRewardAdItem2() {
    PayAndPress(*this, 2, &GameMaster::OnClickedButton2);
}
void PlayerInfoManager::OnFinishedRewardAdItem3() {
    PayAndPress(*this, 3, &GameMaster::OnClickedButton3);
}

void PlayerInfoManager::OnFinishedRewardAdItemRandom() {
    ShowRewardResultPopup(false, 2, -1);
    // The result popup shows on the menu too; what follows belongs to the round's own screen.
    if (!IsGameMode) return;
    UIManager& ui = Instance<UIManager>();
    ui.HideRewardPopup();
    ui.RefreshItemCountTexts();
}

void PlayerInfoManager::OnFinishedRewardAdItemDouble() {
    ShowRewardResultDouble();
}

}  // namespace qv
