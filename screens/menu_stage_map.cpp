// The line naming the next stage with its chapter picture, and the stage popup: the chapter page (label,
// stars, percentage, cover, picture), the list of stage buttons, and the slide between chapters.

#include <algorithm>
#include <string>

#include "core/rules/chapters.h"
#include "platform/popup.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "progress/slot_stage.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "screens/menu_manager.h"
#include "services/analytics_manager.h"

namespace qv {

namespace {

constexpr int kStarsPerStage = 3;
constexpr int kAllStars = kStarsPerStage * DataMaster::stageMax;
// Where the chapter page rests, and how far to the side the page out of sight waits.
constexpr Vec2 kPagePlace{0, -25};
constexpr float kPageAside = 880;

// "3 / 24": stars won over stars to win.
std::string StarCount(int won, int of) {
    return std::to_string(won) + " / " + std::to_string(of);
}

// The page's numbers for chapter n with `last` the last cleared stage.
struct ChapterProgress {
    int first, count, cleared;
};

ChapterProgress ProgressOf(int chapter, int last) {
    const int first = rules::ChapterStart(chapter), count = rules::ChapterLength(chapter);
    return {first, count, std::clamp(last + 1 - first, 0, count)};
}

// Steps 2 and 6 of a page's refresh: its stars, cover and percentage, and its picture.
void ShowChapterNumbers(int chapter, const ChapterProgress& p, bool isClearMax, Text& star, Image& gauge,
                        Text& per, Image& picture) {
    if (isClearMax) {
        // Every chapter reads as full, the short first two as well.
        constexpr int kFull = kStarsPerStage * MenuManager::iStageListLength;
        star.SetText(StarCount(kFull, kFull));
        gauge.element()->SetActive(false);
    } else {
        star.SetText(StarCount(kStarsPerStage * p.cleared, kStarsPerStage * p.count));
        const float share = static_cast<float>(p.cleared) / static_cast<float>(p.count);
        gauge.fillAmount = 1 - share;
        per.SetText(std::to_string(static_cast<int>(share * 100)) + "%");
        gauge.element()->SetActive(p.cleared < p.count);
    }
    Instance<ResourceManager>().ShowChapterPicture(chapter, picture);
}

}  // namespace

void MenuManager::RefreshCurrnetStageText() {
    const int last = Instance<PlayerInfoManager>().GetLastStage();
    const int chapter = PlayerInfoManager::GetChapterNum(std::min(last, DataMaster::stageMax - 1));
    const int place = PlayerInfoManager::GetChapterStageNum(chapter, last);
    const std::string line = ChapterStageLabel(Instance<LocalManager>().langType, chapter, place + 1);
    textStageCurrent->SetText(line);
    textCurrentStage->SetText(line);
    Instance<ResourceManager>().ShowChapterPicture(chapter, *imageTitleStage);
}

void MenuManager::InitStageChapter() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const int s = std::min(player.GetLastStage(), DataMaster::stageMax - 1);
    textStageStarNum->SetText(
        StarCount(player.IsClearMax ? kAllStars : kStarsPerStage * s + kStarsPerStage, kAllStars));

    isAniChapter = false;
    PutPages(kPagePlace, {-kPageAside, kPagePlace.y});
    SetStageChapter(PlayerInfoManager::GetChapterNum(s));

    // The menu's picture is covered as much as the chapter page's.
    if (player.IsClearMax) {
        imageTitleStageCover->element()->SetActive(false);
    } else {
        imageTitleStageCover->element()->SetActive(imageStageGauge->fillAmount > 0);
        imageTitleStageCover->fillAmount = imageStageGauge->fillAmount;
    }
}

void MenuManager::SetStageChapter(int mChapterNum) {
    currentChapterNum = mChapterNum;
    textStageChapterNum->SetText(ChapterLabel(Instance<LocalManager>().langType, mChapterNum));
    ChangeStageScroll(mChapterNum);
}

void MenuManager::SetStageChapterAni(int mChapterNum) {
    textStageChapterNumAni->SetText(ChapterLabel(Instance<LocalManager>().langType, mChapterNum));
    ChangeStageScrollAni(mChapterNum);
}

void MenuManager::ChangeStageScroll(int mChapterNum) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const int last = player.GetLastStage();
    const ChapterProgress p = ProgressOf(mChapterNum, last);
    ShowChapterNumbers(mChapterNum, p, player.IsClearMax, *textStageChapterStar, *imageStageGauge,
                       *textStagePer, *imageScrollBg);

    HideStageScrollRect();
    // The same buttons, numbered and dressed again: browsing the chapters makes none.
    for (size_t i = 0; i < listSlotStageView.size(); ++i) {
        SlotStage& slot = *listSlotStageView[i];
        slot.element()->SetActive(static_cast<int>(i) < p.count);
        slot.Init(p.first + static_cast<int>(i));
        const int next = last + 1;
        slot.SetStateLock(slot.stageNum == next  ? SlotStage::iStateNext
                          : slot.stageNum > next ? SlotStage::iStateLocked
                                                 : SlotStage::iStateCleared);
        if (slot.stageNum == DataMaster::stageMax - 1 && player.IsClearMax)
            slot.SetStateLock(SlotStage::iStateCleared);
    }
    scrollStage->SetVerticalNormalizedPosition(0);
}

void MenuManager::ChangeStageScrollAni(int mChapterNum) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const ChapterProgress p = ProgressOf(mChapterNum, player.GetLastStage());
    ShowChapterNumbers(mChapterNum, p, player.IsClearMax, *textStageChapterAniStar, *imageStageAniGauge,
                       *textStagePerAni, *imageScrollAniBg);
    if (player.IsClearMax) imageStageAniGauge->fillAmount = 0;
}

void MenuManager::ShowStagePopup() {
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile6, 0);
    InitStageChapter();
    HideStageScrollRect();
    objPopupStage->Show();
}
void MenuManager::HideStagePopup() {
    objPopupStage->Hide();
}
bool MenuManager::IsActiveStagePopup() const {
    return objPopupStage->IsActive();
}

void MenuManager::ShowStageScrollRect() {
    transScrollRect->localScale = {1, 1};
    objScrollStageButton->SetActive(true);
}
void MenuManager::HideStageScrollRect() {
    transScrollRect->localScale = {0, 0};
    objScrollStageButton->SetActive(false);
}

void MenuManager::ShowStagePicPopup() {
    Instance<PlayerInfoManager>().ShowGalleryPopup(PlayerInfoManager::GalleryChapter{currentChapterNum});
}

void MenuManager::ChangeStageChapter(bool isLeft) {
    if (isAniChapter) return;
    if (isLeft && currentChapterNum <= 1) return;
    if (!isLeft && currentChapterNum >= DataMaster::chapterMax) return;

    SetStageChapterAni(currentChapterNum);
    SetStageChapter(currentChapterNum + (isLeft ? -1 : 1));

    // The new page comes in from the side the arrow points to, pushing the old one out at the other.
    const float side = isLeft ? -kPageAside : kPageAside;
    PutPages({side, kPagePlace.y}, kPagePlace);
    Tweens::MoveLocal(transScrollImage, kPagePlace, fChapterSlideTime);
    Tweens::MoveLocal(transScrollImageAni, {-side, kPagePlace.y}, fChapterSlideTime);

    isAniChapter = true;
    StartRoutine(this, "PlayAniChapter", PlayAniChapter());
}

// A slide still under way would carry the pages off the places they are put in: it ends here.
void MenuManager::PutPages(Vec2 page, Vec2 outgoing) {
    Tweens::Kill(transScrollImage);
    Tweens::Kill(transScrollImageAni);
    transScrollImage->rect.anchoredPosition = page;
    transScrollImageAni->rect.anchoredPosition = outgoing;
}

Routine MenuManager::PlayAniChapter() {
    co_await Wait(fChapterSlideGuard);
    isAniChapter = false;
}

}  // namespace qv
