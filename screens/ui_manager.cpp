/*
 * Binds the round's widgets and button handlers to their scene names, then drives the part of the
 * display that stays up during play: the star gauge, the stage label, the item buttons with their
 * counts, and the auto button. ListFields has to have filled the widget pointers and lists before
 * the other methods run, since they use them unchecked. The gauge and the label change through
 * named routines, and a new request replaces the one still running. The other methods set their
 * widgets at once, reading item counts and the stage from PlayerInfoManager.
 */
#include "screens/ui_manager.h"

#include <string>

#include "platform/animator.h"
#include "platform/fields.h"
#include "platform/popup.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/player_info_manager.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(UIManager);

namespace {

// The gauge stars appear at these fills.
constexpr float kGaugeStarFills[] = {0.225f, 0.5f, 0.775f};
// Sizes the bound lists, the loops and the threshold table together. Raising it without adding a
// threshold would leave a 0 there, and the new button would show from stage 1.
constexpr int kItemButtonCount = 3;
// The lesson highlights the three items and the auto complete.
constexpr int kTutorialButtonCount = 4;
// Item button n shows from the stage after this one (0-based).
constexpr int kItemButtonAfterStage[kItemButtonCount] = {1, 3, 5};
// The shake of an item button that has nothing to act on: a tenth of its width, three swings.
constexpr float kRefusedShakeStrength = 10;
constexpr int kRefusedShakeSwings = 3;
constexpr float kRefusedShakeSeconds = 0.35f;

}  // namespace

void UIManager::ListFields(Fields& f) {
    // Both lists are bound from the same numbered names, so entry i of each belongs to the same
    // button; SetItemButtonAnimation relies on that pairing.
    f.Numbered(QV_FIELD(objItemButton), "objItemButton", "", kItemButtonCount);
    f.Numbered(QV_FIELD(animatorItemButtons), "objItemButton", "", kItemButtonCount);
    f.Children(QV_FIELD(imageClearStars), 3);
    f.Ref(QV_FIELD(imageGauge));
    f.Ref(QV_FIELD(imageGaugeBar));
    f.Ref(QV_FIELD(imageClearChapterImage));
    f.Ref(QV_FIELD(imageClearChapterCover));
    f.Ref(QV_FIELD(imageGalleryClose));
    f.Ref(QV_FIELD(objAutoButton));
    f.Ref(QV_FIELD(objAutoLock));
    f.Ref(QV_FIELD(objAutoLockNoti));
    f.Ref(QV_FIELD(objButtonClearHome));
    f.Ref(QV_FIELD(objButtonClearNext));
    f.Ref(QV_FIELD(objButtonClearPic));
    f.Ref(QV_FIELD(objButtonClearShare));
    f.Numbered(QV_FIELD(objFrameChargeItem), "objFrameChargeItem", "", PlayerInfoManager::iItemCount);
    f.Children(QV_FIELD(objGaugeStars), 3);
    f.Ref(QV_FIELD(objPopupCharge));
    f.Ref(QV_FIELD(objPopupClear));
    f.Ref(QV_FIELD(objPopupEnd));
    f.Ref(QV_FIELD(objPopupFailed));
    f.Ref(QV_FIELD(objPopupOption));
    f.Ref(QV_FIELD(objPopupReview));
    f.Ref(QV_FIELD(objPopupReward));
    f.Ref(QV_FIELD(objPopupTutorial));
    f.Ref(QV_FIELD(objTutorialTile));
    f.Ref(QV_FIELD(imageTutorialTile));
    f.Numbered(QV_FIELD(objTutorialButton), "objTutorialButton", "", kTutorialButtonCount);
    f.Ref(QV_FIELD(objTutorialHand));
    // No fixed count here: ShowTutorialText goes by the list's size.
    f.Children(QV_FIELD(objTutorialTexts));
    f.Ref(QV_FIELD(objClearStagePer));
    f.Ref(QV_FIELD(objFailedTutoPopup));
    f.Ref(QV_FIELD(objItemTutoPopup));
    f.Ref(QV_FIELD(textClearStage));
    f.Ref(QV_FIELD(textCurrentStage));
    f.Ref(QV_FIELD(textGetStarCount));
    f.Numbered(QV_FIELD(textItemCount), "textItem", "Count", PlayerInfoManager::iItemCount);
    f.Ref(QV_FIELD(textClearChapterPer));
    f.Ref(QV_FIELD(textClearChapterStar));
    f.Ref(QV_FIELD(textClearChapterTitle));

    f.Handler(QV_OPERATION(UIManager, HideChargePopup));
    f.Handler(QV_OPERATION(UIManager, ShowOptionPopup));
    f.Handler(QV_OPERATION(UIManager, HideOptionPopup));
    f.Handler(QV_OPERATION(UIManager, HideReviewPopup));
    f.Handler(QV_OPERATION(UIManager, OnClickedReviewButton));
    f.Handler(QV_OPERATION(UIManager, HideRewardPopup));
    f.Handler(QV_OPERATION(UIManager, ShowStagePicPopup));
    f.Handler(QV_OPERATION(UIManager, SelectUnlockedTheme));
}

// ---- Star gauge ----

void UIManager::InitStarGauge() {
    // Only the fill is reset; the stars keep their state until RefreshStarGaugeStars runs.
    imageGauge->fillAmount = 0;
}

void UIManager::FillStarGauge(float targetFillAmount) {
    // Two fills running together would both add to the same fillAmount. The new one carries on
    // from wherever the stopped one left the bar.
    StopRoutine(this, "PlayFillStarGauge");
    StartRoutine(this, "PlayFillStarGauge", PlayFillStarGauge(targetFillAmount));
}

Routine UIManager::PlayFillStarGauge(float targetFillAmount) {
    // The gauge never moves down this way.
    if (targetFillAmount <= imageGauge->fillAmount) co_return;
    // The step count is fixed up front and leaves the last stretch to the assignment below. From 0
    // to 0.225, steps starts at 10.25, so eleven passes bring the bar to 0.22 and the assignment
    // ends it on exactly 0.225.
    for (float steps = (targetFillAmount - imageGauge->fillAmount) / fGaugeStep - 1; steps > 0; steps -= 1) {
        imageGauge->fillAmount += fGaugeStep;
        co_await Wait(fGaugeStep);
    }
    imageGauge->fillAmount = targetFillAmount;
    RefreshStarGaugeStars();
}

void UIManager::RefreshStarGaugeStars() {
    // The thresholds are inclusive: a fill of 0.5 shows the first two stars and hides the third. A
    // lower fill hides stars again.
    for (int i = 0; i < 3; ++i)
        objGaugeStars[i]->SetActive(imageGauge->fillAmount >= kGaugeStarFills[i]);
}

// ---- Stage label and item buttons ----

void UIManager::RefreshStageNum() {
    // A repeated call starts the delay afresh.
    StopRoutine(this, "PlayRefreshStageNum");
    StartRoutine(this, "PlayRefreshStageNum", PlayRefreshStageNum());
}

Routine UIManager::PlayRefreshStageNum() {
    co_await Wait(fStageNumDelay);
    // The stage is read after the wait, so a change made during the delay is the one shown.
    SetCurrentStageText(Instance<PlayerInfoManager>().currentStageNum - 1);
}

void UIManager::SetCurrentStageText(int stageNum) {
    const int chapter = PlayerInfoManager::GetChapterNum(stageNum);
    // The place in the chapter is that of the stage in play, whatever stage was passed.
    const int place =
        PlayerInfoManager::GetChapterStageNum(chapter, Instance<PlayerInfoManager>().currentStageNum);
    const std::string label = ChapterStageLabel(Instance<LocalManager>().langType, chapter, place);
    textClearStage->SetText(label);
    textCurrentStage->SetText(label);
}

void UIManager::SetItemButtons(int stageNum) {
    // With stageNum 4, buttons 1 and 2 show (4 > 1, 4 > 3) and button 3 stays hidden (4 > 5
    // fails).
    for (int i = 0; i < kItemButtonCount; ++i)
        objItemButton[i]->SetActive(stageNum > kItemButtonAfterStage[i]);
}

void UIManager::RefreshItemCountTexts() {
    const PlayerInfoManager& player = Instance<PlayerInfoManager>();
    // Item numbers start at 1, list entries at 0.
    for (int n = 1; n <= 4; ++n)
        textItemCount[n - 1]->SetText(std::to_string(player.ItemCount(n)));
}

void UIManager::SetItemButtonAnimation(bool isOn) {
    for (int i = 0; i < kItemButtonCount; ++i) {
        // A hidden button is skipped and keeps its animator's earlier setting, so call this after
        // SetItemButtons.
        if (!objItemButton[i]->activeSelf()) continue;
        // Rewound when switching off as well as on, so a stopped button isn't left partway through
        // its motion.
        animatorItemButtons[i]->Rewind();
        animatorItemButtons[i]->enabled = isOn;
    }
}

void UIManager::ShakeItemButton(int itemNum) {
    // Item 4 has a count text but no entry in objItemButton, so it is ignored here rather than
    // read past the list's end.
    if (itemNum < 1 || itemNum > kItemButtonCount) return;
    Tweens::Shake(objItemButton[itemNum - 1], kRefusedShakeStrength, kRefusedShakeSwings,
                  kRefusedShakeSeconds);
}

// The button, its lock and the lock's notice are switched independently; showing one doesn't hide
// another. HideAllPopup hides all three.
void UIManager::ShowAutoButton() {
    objAutoButton->SetActive(true);
}
void UIManager::HideAutoButton() {
    objAutoButton->SetActive(false);
}
void UIManager::ShowAutoLock() {
    objAutoLock->SetActive(true);
}
void UIManager::HideAutoLock() {
    objAutoLock->SetActive(false);
}
void UIManager::ShowAutoLockNoti() {
    objAutoLockNoti->SetActive(true);
}
void UIManager::HideAutoLockNoti() {
    objAutoLockNoti->SetActive(false);
}

}  // namespace qv
