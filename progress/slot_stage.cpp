/*
 * Drives one stage button: Init gives it a stage, SetStateLock sets its look and isUnlock, and a
 * tap on an open slot makes that stage the current one and starts the game through the menu. Bind
 * must have filled the pointers first, since both setters write through them.
 */
#include "progress/slot_stage.h"

#include <string>

#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(SlotStage);

namespace {
constexpr float kDimStarAlpha = 0.3f;
}  // namespace

void SlotStage::Bind(const Binder& b) {
    b.Bind("imageSlot", imageSlot);
    b.BindArray("imageStars", imageStars, 3);
    b.Bind("objLock", objLock);
    b.Bind("textStageNum", textStageNum);
}

void SlotStage::Awake() {
    if (auto* button = element()->Get<Button>()) button->onClick = [this] { OnClickedStageSlot(); };
}

void SlotStage::Init(int mStageNum) {
    stageNum = mStageNum;
    // The label shows the number the player knows the stage by.
    textStageNum->SetText(std::to_string(mStageNum + 1));
}

void SlotStage::SetStateLock(int mStateNum) {
    // Replaces the state before the range check, so in unlock mode any number passed shows as
    // cleared.
    if (Instance<PlayerInfoManager>().IsUnlockMode) mStateNum = iStateCleared;
    if (mStateNum < iStateLocked || mStateNum > iStateCleared) return;
    isUnlock = mStateNum != iStateLocked;
    // Only the stars' opacity changes; their colour stays.
    for (Image* star : imageStars)
        star->element()->color.a = mStateNum == iStateCleared ? 1.0f : kDimStarAlpha;
    objLock->SetActive(mStateNum == iStateLocked);
    textStageNum->element()->SetActive(mStateNum != iStateLocked);
}

void SlotStage::OnClickedStageSlot() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    if (!player.IsUnlockMode && !isUnlock) return;
    // The stage is chosen before the start handler runs, as that handler is given no stage number.
    player.ChangeCurrentStageNum(stageNum);
    Instance<MenuManager>().OnClickedStartGameButton();
}

void SlotStage::WriteJson(nlohmann::json& out) const {
    out["stageNum"] = stageNum;
    out["isUnlock"] = isUnlock;
}

}  // namespace qv
