#include "screens/ui_manager.h"

#include <string>

#include "platform/animator.h"
#include "platform/describe.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/player_info_manager.h"
#include "screens/chapter_label.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(UIManager);

namespace {

// The gauge stars appear at these fills.
constexpr float kGaugeStarFills[] = {0.225f, 0.5f, 0.775f};
constexpr int kItemButtonCount = 3;
// Item button n shows from the stage after this one (0-based).
constexpr int kItemButtonAfterStage[kItemButtonCount] = {1, 3, 5};

std::string Numbered(const char* prefix, int n, const char* suffix = "") {
    return prefix + std::to_string(n) + suffix;
}

}  // namespace

void UIManager::Bind(const Binder& b) {
    objItemButton.assign(kItemButtonCount, nullptr);
    animatorItemButtons.assign(kItemButtonCount, nullptr);
    for (int n = 1; n <= kItemButtonCount; ++n) {
        b.Bind(Numbered("objItemButton", n), objItemButton[n - 1]);
        b.Bind(Numbered("objItemButton", n), animatorItemButtons[n - 1]);
    }
    b.Bind("objPopupCharge", animatorPopupCharge);
    b.Bind("objPopupClear", animatorPopupClear);
    b.Bind("objPopupFailed", animatorPopupFailed);
    b.Bind("objPopupOption", animatorPopupOption);
    b.Bind("objPopupReward", animatorPopupReward);
    b.Bind("objPopupReview", animatorPopupReview);
    b.BindArray("imageClearStars", imageClearStars, 3);
    b.Bind("imageGauge", imageGauge);
    b.Bind("imageGaugeBar", imageGaugeBar);
    b.Bind("imageClearChapterCover", imageClearChapterCover);
    b.Bind("objAutoButton", objAutoButton);
    b.Bind("objAutoLock", objAutoLock);
    b.Bind("objAutoLockNoti", objAutoLockNoti);
    b.Bind("objButtonClearHome", objButtonClearHome);
    b.Bind("objButtonClearNext", objButtonClearNext);
    objFrameChargeItem.assign(4, nullptr);
    textItemCount.assign(4, nullptr);
    for (int n = 1; n <= 4; ++n) {
        b.Bind(Numbered("objFrameChargeItem", n), objFrameChargeItem[n - 1]);
        b.Bind(Numbered("textItem", n, "Count"), textItemCount[n - 1]);
    }
    b.BindArray("objGaugeStars", objGaugeStars, 3);
    b.Bind("objPopupCharge", objPopupCharge);
    b.Bind("objPopupClear", objPopupClear);
    b.Bind("objPopupEnd", objPopupEnd);
    b.Bind("objPopupFailed", objPopupFailed);
    b.Bind("objPopupOption", objPopupOption);
    b.Bind("objPopupReview", objPopupReview);
    b.Bind("objPopupReward", objPopupReward);
    b.Bind("objPopupTutorial", objPopupTutorial);
    b.Bind("objClearStagePer", objClearStagePer);
    b.Bind("objFailedTutoPopup", objFailedTutoPopup);
    b.Bind("objItemTutoPopup", objItemTutoPopup);
    b.Bind("textClearStage", textClearStage);
    b.Bind("textCurrentStage", textCurrentStage);
    b.Bind("textGetStarCount", textGetStarCount);
    b.Bind("textClearChapterPer", textClearChapterPer);
    b.Bind("textClearChapterStar", textClearChapterStar);
}

void UIManager::RegisterHandlers(HandlerTable& table) {
    table.Add("UIManager.HideChargePopup", this, &UIManager::HideChargePopup);
    table.Add("UIManager.ShowOptionPopup", this, &UIManager::ShowOptionPopup);
    table.Add("UIManager.HideOptionPopup", this, &UIManager::HideOptionPopup);
    table.Add("UIManager.HideReviewPopup", this, &UIManager::HideReviewPopup);
    table.Add("UIManager.HideRewardPopup", this, &UIManager::HideRewardPopup);
}

// ---- Star gauge ----

void UIManager::InitStarGauge() {
    imageGauge->fillAmount = 0;
}

void UIManager::FillStarGauge(float targetFillAmount) {
    StopRoutine(this, "PlayFillStarGauge");
    StartRoutine(this, "PlayFillStarGauge", PlayFillStarGauge(targetFillAmount));
}

Routine UIManager::PlayFillStarGauge(float targetFillAmount) {
    // The gauge never moves down this way.
    if (targetFillAmount <= imageGauge->fillAmount) co_return;
    for (float steps = (targetFillAmount - imageGauge->fillAmount) / fGaugeStep - 1; steps > 0; steps -= 1) {
        imageGauge->fillAmount += fGaugeStep;
        co_await Wait(fGaugeStep);
    }
    imageGauge->fillAmount = targetFillAmount;
    RefreshStarGaugeStars();
}

void UIManager::RefreshStarGaugeStars() {
    for (int i = 0; i < 3; ++i)
        objGaugeStars[i]->SetActive(imageGauge->fillAmount >= kGaugeStarFills[i]);
}

// ---- Stage label and item buttons ----

void UIManager::RefreshStageNum() {
    StopRoutine(this, "PlayRefreshStageNum");
    StartRoutine(this, "PlayRefreshStageNum", PlayRefreshStageNum());
}

Routine UIManager::PlayRefreshStageNum() {
    co_await Wait(fStageNumDelay);
    SetCurrentStageText(Instance<PlayerInfoManager>().currentStageNum - 1);
}

void UIManager::SetCurrentStageText(int stageNum) {
    const int chapter = PlayerInfoManager::GetChapterNum(stageNum);
    // The place in the chapter is that of the stage in play, whatever stage was passed.
    const int place =
        PlayerInfoManager::GetChapterStageNum(chapter, Instance<PlayerInfoManager>().currentStageNum);
    const std::string label = ChapterStageLabel(DataMaster::CurrentLanguage(), chapter, place);
    textClearStage->SetText(label);
    textCurrentStage->SetText(label);
}

void UIManager::SetItemButtons(int stageNum) {
    for (int i = 0; i < kItemButtonCount; ++i)
        objItemButton[i]->SetActive(stageNum > kItemButtonAfterStage[i]);
}

void UIManager::RefreshItemCountTexts() {
    const PlayerInfoManager& player = Instance<PlayerInfoManager>();
    for (int n = 1; n <= 4; ++n)
        textItemCount[n - 1]->SetText(std::to_string(player.ItemCount(n)));
}

void UIManager::SetItemButtonAnimation(bool isOn) {
    for (int i = 0; i < kItemButtonCount; ++i) {
        if (!objItemButton[i]->activeSelf()) continue;
        animatorItemButtons[i]->Rewind();
        animatorItemButtons[i]->enabled = isOn;
    }
}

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

void UIManager::WriteState(nlohmann::json& out) const {
    out["imageGauge"] = {{"fillAmount", imageGauge->fillAmount}};
    out["imageGaugeBar"] = {{"fillAmount", imageGaugeBar->fillAmount}};
    out["imageClearChapterCover"] = {{"fillAmount", imageClearChapterCover->fillAmount}};
    out["objGaugeStars"] = DescribeRefs(objGaugeStars);
    out["objItemButton"] = DescribeRefs(objItemButton);
    out["objAutoButton"] = DescribeRef(objAutoButton);
    out["objAutoLock"] = DescribeRef(objAutoLock);
    out["objAutoLockNoti"] = DescribeRef(objAutoLockNoti);
    for (const auto& [name, popup] : {std::pair{"objPopupCharge", objPopupCharge},
                                      {"objPopupClear", objPopupClear},
                                      {"objPopupEnd", objPopupEnd},
                                      {"objPopupFailed", objPopupFailed},
                                      {"objPopupOption", objPopupOption},
                                      {"objPopupReview", objPopupReview},
                                      {"objPopupReward", objPopupReward},
                                      {"objFailedTutoPopup", objFailedTutoPopup},
                                      {"objItemTutoPopup", objItemTutoPopup}})
        out[name] = DescribeRef(popup);
    out["objFrameChargeItem"] = DescribeRefs(objFrameChargeItem);
    out["textCurrentStage"] = textCurrentStage->text();
    out["textGetStarCount"] = textGetStarCount->text();
    out["textClearChapterStar"] = textClearChapterStar->text();
    out["textClearChapterPer"] = textClearChapterPer->text();
    std::vector<std::string> counts;
    for (const Text* text : textItemCount)
        counts.push_back(text->text());
    out["textItemCount"] = counts;
}

}  // namespace qv
