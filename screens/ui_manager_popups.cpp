// The popups of a round: charge, clear (with its star drop, chapter progress and star-box bar), failed,
// option, review, reward offer and the failed-round lessons.

#include <algorithm>

#include "core/rules/chapters.h"
#include "core/rules/star_box.h"
#include "core/rules/unlocked_themes.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "services/audio_manager.h"

namespace qv {

namespace {

using rules::kStarsPerClear;
constexpr int kFirstFailTutorialStage = 4;
// The clear stars drop from large and clear to their resting size; the middle one is larger.
constexpr float kStarDropScale[] = {3.5f, 4.0f, 3.5f};
constexpr float kStarRestScale[] = {1.75f, 2.0f, 1.75f};
constexpr float kStarDropTime = 0.4f;
constexpr float kStarStep = 0.2f;
constexpr float kBeforeButtons = 0.5f;
// Three stars spread over 16 steps of the bar.
constexpr int kBoxBarSteps = 16;

std::string OutOf(int a, int b) {
    return std::to_string(a) + " / " + std::to_string(b);
}

void SetStar(Image* star, float scale, float alpha) {
    star->element()->localScale = {scale, scale};
    star->element()->color.a = alpha;
}

}  // namespace

// ---- Charge ----

void UIManager::ShowChargePopup(int index) {
    for (int n = 1; n <= 4; ++n)
        objFrameChargeItem[n - 1]->SetActive(n == index);
    objPopupCharge->Show();
}

void UIManager::HideChargePopup() {
    objPopupCharge->Hide();
}
bool UIManager::IsActivedChargePopup() const {
    return objPopupCharge->IsActive();
}

// ---- Clear ----

void UIManager::ShowClearPopup(bool isNewClear, int starCount, bool isFirstBox) {
    StartRoutine(this, "PlayClearPopup", PlayClearPopup(isNewClear, starCount, isFirstBox));
}

void UIManager::ShowChapterProgress(int cleared, int chapterSize) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.GetLastStage();  // refreshes IsClearMax
    if (player.IsClearMax) {
        textClearChapterStar->SetText("60 / 60");
        imageClearChapterCover->fillAmount = 0;
        objClearStagePer->SetActive(false);
        return;
    }
    // A replay of an earlier chapter counts the whole chapter, not the stages cleared beyond it.
    cleared = std::clamp(cleared, 0, chapterSize);
    const float share = static_cast<float>(cleared) / static_cast<float>(chapterSize);
    textClearChapterStar->SetText(OutOf(cleared * kStarsPerClear, chapterSize * kStarsPerClear));
    imageClearChapterCover->fillAmount = 1 - share;
    textClearChapterPer->SetText(std::to_string(static_cast<int>(share * 100)) + "%");
    objClearStagePer->SetActive(cleared < chapterSize);
}

Routine UIManager::PlayClearPopup(bool isNewClear, int starCount, bool isFirstBox) {
    const int box = rules::BoxSize(isFirstBox);
    PlayerInfoManager& player = Instance<PlayerInfoManager>();

    // A. The popup opens with the chapter's progress as it stood before this clear.
    player.HideClearGalleryCloseEffect();
    objPopupEnd->Show();
    objPopupFailed->Hide();
    SetClearButtons(false);
    objPopupClear->Show();
    // Once the first box is full, the count reads against the later box size.
    textGetStarCount->SetText(OutOf(starCount, rules::BoxSize(isFirstBox && starCount > 0)));
    const int chapter = PlayerInfoManager::GetChapterNum(player.currentStageNum - 1);
    const int first = rules::ChapterStart(chapter);
    const int size = rules::ChapterLength(chapter);
    textClearChapterTitle->SetText(ChapterLabel(Instance<LocalManager>().langType, chapter));
    const ResourceManager& art = Instance<ResourceManager>();
    art.ShowChapterPicture(chapter, *imageClearChapterImage);
    art.ShowChapterPicture(chapter, *imageGalleryClose);
    ShowChapterProgress(player.GetLastStage() + (isNewClear ? 0 : 1) - first, size);

    if (isNewClear) {
        Instance<AudioManager>().PlayNewRecordSoundSound();
        for (int i = 0; i < 3; ++i)
            SetStar(imageClearStars[i], kStarDropScale[i], 0);
        StartRoutine(this, "PlayBoxBar", PlayBoxBar(starCount, isFirstBox));
        co_await Wait(kStarStep);
        // B. The three stars drop in one after another.
        for (int i = 0; i < 3; ++i) {
            Element* star = imageClearStars[i]->element();
            star->SetActive(true);
            Tweens::Scale(star, kStarRestScale[i], kStarDropTime);
            Tweens::Fade(star, 1, kStarDropTime);
            co_await Wait(kStarStep);
        }
        co_await Wait(kStarStep);
    } else {
        co_await Wait(kStarStep);
    }

    // C. Everything at rest, with this clear counted.
    ShowChapterProgress(player.GetLastStage() + 1 - first, size);
    for (int i = 0; i < 3; ++i)
        SetStar(imageClearStars[i], kStarRestScale[i], 1);
    imageGaugeBar->fillAmount = static_cast<float>(starCount) / static_cast<float>(box);
    co_await Wait(kBeforeButtons);

    // D. A first clear that uncovered the whole chapter opens the gallery on it, in its clear mode. The
    // clear buttons come together, none before, so an eager tap cannot leave the popup early and a shared
    // picture shows the clear at rest.
    if (isNewClear && imageClearChapterCover->fillAmount == 0) {
        player.ShowGalleryPopup(true);
        player.ShowGalleryClearEffect(-1);
        co_await NextFrame();
        player.SetGalleryClearCloseButton();
    }
    SetClearButtons(true);
}

void UIManager::SetClearButtons(bool isOn) {
    for (Element* button : {objButtonClearNext, objButtonClearHome, objButtonClearPic, objButtonClearShare})
        button->SetActive(isOn);
}

Routine UIManager::PlayBoxBar(int starCount, bool isFirstBox) {
    const int box = rules::BoxSize(isFirstBox);
    int before = starCount - kStarsPerClear;
    if (before < 0) before += box;  // this clear filled the box
    imageGaugeBar->fillAmount = static_cast<float>(before) / static_cast<float>(box);
    const float increment = static_cast<float>(kStarsPerClear) / static_cast<float>(box) / kBoxBarSteps;
    co_await Wait(fGaugeStep);
    for (int i = 0; i < kBoxBarSteps; ++i) {
        const float next = imageGaugeBar->fillAmount + increment;
        if (next > 1) break;
        imageGaugeBar->fillAmount = next;
        co_await Wait(fGaugeStep);
    }
    // A filled box starts empty.
    if (imageGaugeBar->fillAmount >= 1) imageGaugeBar->fillAmount = 0;
}

// ---- Failed, end ----

void UIManager::ShowFailedPopup() {
    objPopupEnd->Show();
    objPopupClear->Hide();
    objPopupFailed->Show();
    Instance<AudioManager>().PlayGameOverSound();
    // The failed-round lesson is shown once, on the first loss from the fifth stage on.
    if (keys::IsFirstFail.Read() == 1 &&
        Instance<PlayerInfoManager>().currentStageNum >= kFirstFailTutorialStage) {
        keys::IsFirstFail.Write(0);
        Prefs::Save();
        ShowFailedTutoPopup();
    }
}

void UIManager::HideEndPopup() {
    objPopupEnd->Hide();
}
bool UIManager::IsActivedEndPopup() const {
    return objPopupEnd->IsActive();
}

// ---- Option, review, reward offer ----

void UIManager::ShowOptionPopup() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.HideRewardPopup();
    player.HideTipPopup();
    player.HideThemePopup();
    objPopupOption->Show();
}
void UIManager::HideOptionPopup() {
    objPopupOption->Hide();
}
bool UIManager::IsActivedOptionPopup() const {
    return objPopupOption->IsActive();
}

void UIManager::ShowReviewPopup() {
    objPopupReview->Show();
}
void UIManager::HideReviewPopup() {
    objPopupReview->Hide();
}
void UIManager::OnClickedReviewButton() {
    Instance<MenuManager>().ShowReviewPage();
    HideReviewPopup();
}
bool UIManager::IsActivedReviewPopup() const {
    return objPopupReview->IsActive();
}

void UIManager::ShowRewardPopup() {
    objPopupReward->Show();
}
void UIManager::HideRewardPopup() {
    objPopupReward->Hide();
}
bool UIManager::IsActivedRewardPopup() const {
    return objPopupReward->IsActive();
}

// ---- The failed-round lessons ----

void UIManager::ShowFailedTutoPopup() {
    objFailedTutoPopup->Show();
}
void UIManager::HideFailedTutoPopup() {
    objFailedTutoPopup->Hide();
}
void UIManager::ShowItemTutoPopup() {
    objItemTutoPopup->Show();
}
void UIManager::HideItemTutoPopup() {
    objItemTutoPopup->Hide();
}
void UIManager::ShowStagePicPopup() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.ShowGalleryPopup(
        PlayerInfoManager::GalleryChapter{PlayerInfoManager::GetChapterNum(player.currentStageNum - 1)});
}

void UIManager::SelectUnlockedTheme() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const std::optional<rules::UnlockedTheme> theme = rules::UnlockedThemeOf(player.currentStageNum);
    if (!theme) return;
    switch (theme->kind) {
        case rules::ThemeKind::Profile:
            player.ChangeSelectedProfile(theme->index);
            break;
        case rules::ThemeKind::Tile:
            player.ChangeSelectedTile(theme->index);
            break;
        case rules::ThemeKind::Wall:
            player.ChangeSelectedWall(theme->index);
            break;
        case rules::ThemeKind::Pattern:
            player.ChangeSelectedPattern(theme->index);
            break;
    }
}

void UIManager::HideAllPopup() {
    // In this order; a new popup of the round is one more row.
    static constexpr void (UIManager::*kHides[])() = {
        &UIManager::HideEndPopup,        &UIManager::HideOptionPopup,   &UIManager::HideChargePopup,
        &UIManager::HideRewardPopup,     &UIManager::HideTutorialPopup, &UIManager::HideReviewPopup,
        &UIManager::HideAutoButton,      &UIManager::HideAutoLock,      &UIManager::HideAutoLockNoti,
        &UIManager::HideFailedTutoPopup, &UIManager::HideItemTutoPopup,
    };
    for (auto hide : kHides)
        (this->*hide)();
}

}  // namespace qv
