// The reward result popup, which pays and shows a random item (and a bonus for one more ad), and the
// menu's offer of a free item.

#include "platform/popup.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "services/ad_manager.h"

namespace qv {

namespace {

constexpr float kSlotGrowTime = 0.4f;
constexpr float kSlotStartScale = 0.6f;
// A lone reward sits in the centre; when the second one comes, the two stand 110 to either side of
// that point, at the same height.
constexpr Vec2 kSlotCentre{0, 125};
constexpr Vec2 kSlotLeft{-110, 125};
constexpr Vec2 kSlotRight{110, 125};

// One entry for each item, in the order of the item index that also picks the sprite. The scale is
// relative to the sprite's native size.
struct RewardIconLook {
    float scale;
    Color tint;
};
constexpr Color kItemBlue{0.196f, 0.573f, 1, 1};
constexpr RewardIconLook kRewardIconLooks[PlayerInfoManager::iItemCount] = {
    {1.0f, kItemBlue}, {1.2f, kItemBlue}, {1.0f, kItemBlue}, {1.0f, {0.82f, 0.2f, 0.357f, 1}}};

// The daily bonus's second item, by the stored day of the next claim.
constexpr int kDailyBonusCounts[] = {5, 1, 1, 2, 2, 3, 3};

std::string AmountCaption(int count) {
    return "x" + std::to_string(count);
}

// The small scale is set afresh each time, so a slot left at full size by an earlier showing grows
// again.
void GrowIn(Element* slot, Vec2 place) {
    slot->rect.anchoredPosition = place;
    slot->localScale = {kSlotStartScale, kSlotStartScale};
    Tweens::Scale(slot, 1.0f, kSlotGrowTime);
}

}  // namespace

// The index is used unchecked for both the sprite and the look, so it must lie from 0 to
// iItemCount - 1. The scale and tint are written every time, so nothing of the icon's last item
// remains.
void PlayerInfoManager::ApplyRewardIcon(Image& icon, int itemIndex) {
    icon.SetSprite(Instance<ResourceManager>().spriteItems[itemIndex]);
    icon.SetNativeSize();
    const RewardIconLook& look = kRewardIconLooks[itemIndex];
    icon.element()->localScale = {look.scale, look.scale};
    icon.element()->color = look.tint;
}

// Draws the item and dresses the icon in one step, so the index the caller goes on to pay is the
// one on screen.
int PlayerInfoManager::ChooseRewardItem(Image& icon) {
    const int itemIndex = rand.Next(iItemCount);
    ApplyRewardIcon(icon, itemIndex);
    return itemIndex;
}

void PlayerInfoManager::ShowRewardResultPopup(bool isStarBox, int multiply, int fixItemNum) {
    // A fixed reward is always the take-back item, whichever number was asked for.
    int itemIndex = 0;
    // A fixItemNum of 0 is outside the range and gives a random item; 1 gives item 0.
    if (fixItemNum >= 1 && fixItemNum <= iItemCount) {
        ApplyRewardIcon(*imageRewardResult1, itemIndex);
    } else {
        itemIndex = ChooseRewardItem(*imageRewardResult1);
    }
    textRewardResult1->SetText(AmountCaption(multiply));
    textRewardResultOK->SetText(RewardClaimCaption(Instance<LocalManager>().langType));
    // Paid before the popup is shown, so the reward doesn't hang on how or when the player closes
    // it.
    ChargeItemRewardAd(itemIndex, multiply);

    objPopupRewardResult->Show();
    // Hidden first and brought back by the delayed call below; the double button is there at once,
    // but only for a star box.
    objRewardOKButton->SetActive(false);
    objRewardDoubleButton->SetActive(isStarBox);
    GrowIn(objRewardSlot[0], kSlotCentre);
    objRewardSlot[1]->SetActive(false);
    Invoke(this, "ShowRewardResultOKButton", fRewardOKDelay, [this] { ShowRewardResultOKButton(); });
}

// Adds a second reward to the popup that ShowRewardResultPopup opened: slot 0 keeps its icon and
// amount and moves left, and only the new slot grows in. The OK button goes through its delay
// again.
void PlayerInfoManager::ShowRewardResultDouble() {
    const int itemIndex = ChooseRewardItem(*imageRewardResult2);
    int count = 1;
    if (Instance<AdManager>().IsAdDailyItem()) {
        const int day = keys::DailyRewardNum.Read();
        // A stored day of 0 gives 5 and a day of 3 gives 2; a day outside the table, such as 7,
        // keeps the count of 1.
        if (day >= 0 && day < static_cast<int>(std::size(kDailyBonusCounts))) count = kDailyBonusCounts[day];
    }
    ChargeItemRewardAd(itemIndex, count);
    textRewardResult2->SetText(AmountCaption(count));

    objRewardOKButton->SetActive(false);
    objRewardDoubleButton->SetActive(false);
    objRewardSlot[0]->rect.anchoredPosition = kSlotLeft;
    objRewardSlot[0]->localScale = {1, 1};
    objRewardSlot[1]->SetActive(true);
    GrowIn(objRewardSlot[1], kSlotRight);
    Invoke(this, "ShowRewardResultOKButton", fRewardOKDelay, [this] { ShowRewardResultOKButton(); });
}

void PlayerInfoManager::ShowRewardResultOKButton() {
    objRewardOKButton->SetActive(true);
}
void PlayerInfoManager::HideRewardResultPopup() {
    objPopupRewardResult->Hide();
}
bool PlayerInfoManager::IsActiveRewardResultPopup() const {
    return objPopupRewardResult->IsActive();
}

void PlayerInfoManager::ShowRewardPopup() {
    objPopupReward->Show();
}
void PlayerInfoManager::HideRewardPopup() {
    objPopupReward->Hide();
}
bool PlayerInfoManager::IsActiveRewardPopup() const {
    return objPopupReward->IsActive();
}

}  // namespace qv
