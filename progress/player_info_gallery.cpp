// The chapter gallery: one chapter's picture at a time under a cover that shrinks as its stages are
// cleared, paged with the arrows or a swipe; the stamp of a complete chapter, the unlock gift of a clear,
// and the closing effect that hands the picture back to the round's clear popup.

#include <vector>

#include "core/rules/chapters.h"
#include "core/rules/gallery.h"
#include "platform/animator.h"
#include "platform/input.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/player_info_manager.h"
#include "progress/popup_skin.h"
#include "progress/resource_manager.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "screens/ui_manager.h"

namespace qv {

namespace {

constexpr Vec2 kSkinGiftSize{185, 230};
constexpr Vec2 kProfileGiftSize{152, 152};

const std::vector<std::shared_ptr<Sprite>>* GiftTable(rules::GiftPictures pictures) {
    const ResourceManager& art = Instance<ResourceManager>();
    switch (pictures) {
        case rules::GiftPictures::TileMain:
            return &art.spriteTileMain;
        case rules::GiftPictures::BGSkin:
            return &art.spriteBGSkin;
        case rules::GiftPictures::Profiles:
            return &art.spriteProfiles;
        case rules::GiftPictures::None:
            break;
    }
    return nullptr;
}

// Plays the state its scene gave the element's animator, from the start.
void PlayOwnAnimation(Element* e) {
    if (auto* animator = e->Get<Animator>()) animator->Play(animator->defaultState);
}

}  // namespace

// ---- Choosing the chapter ----

void PlayerInfoManager::InitGalleryChapter(GalleryChapter stageTemp) {
    currentGalleryNum = rules::GalleryChapterOfNumber(stageTemp.stageTemp);
    SetGalleryChapter();
}

void PlayerInfoManager::InitGalleryChapter(bool isClearCall) {
    currentGalleryNum = rules::GalleryChapterOfProgress(GetLastStage(), isClearCall);
    SetGalleryChapter();
}

void PlayerInfoManager::ShowGalleryPopup(GalleryChapter stageTemp) {
    InitGalleryChapter(stageTemp);
    OpenGalleryPopup();
}

void PlayerInfoManager::ShowGalleryPopup(bool isClearCall) {
    InitGalleryChapter(isClearCall);
    OpenGalleryPopup();
}

void PlayerInfoManager::OpenGalleryPopup() {
    objUnlockImage->SetActive(false);
    objUnlockButton->SetActive(false);
    objGalleryCloseButton->SetActive(true);
    objGalleryClearCloseButton->SetActive(false);
    objPopupGallery->Show();
}

void PlayerInfoManager::SetGalleryChapter() {
    const int n = currentGalleryNum;
    textGalleyNum->SetText(ChapterLabel(Instance<LocalManager>().langType, n));
    Instance<ResourceManager>().ShowChapterPicture(n, *imageGalleryPic);

    const int size = rules::ChapterLength(n);
    int cleared = GetChapterStageNum(n, GetLastStage());
    if (IsClearMax) cleared = size;

    objGalleryButtons[0]->SetActive(n > 1);
    objGalleryButtons[1]->SetActive(n < DataMaster::chapterMax);

    const float share = static_cast<float>(cleared) / static_cast<float>(size);
    imageGalleryCover->fillAmount = 1 - share;
    textGalleryPer->SetText(std::to_string(static_cast<int>(share * 100)) + "%");

    imageGalleryCover->element()->SetActive(cleared < size);
    SetGalleryChapterMark(cleared >= size);
}

// ---- Paging ----

void PlayerInfoManager::ChangeGalleryChapter(bool isLeft) {
    if (isLeft && currentGalleryNum != 1) {
        --currentGalleryNum;
    } else if (!isLeft && currentGalleryNum != DataMaster::chapterMax) {
        ++currentGalleryNum;
    } else {
        return;
    }
    SetGalleryChapter();
}

void PlayerInfoManager::SetDragPos(const PointerEvent& eventTemp) {
    dragPos = {eventTemp.position.x, eventTemp.position.y, 0};
}

// Any movement to the side pages, however small: the picture is the only thing there to swipe.
void PlayerInfoManager::SetDropPos(const PointerEvent& eventTemp) {
    const float release = eventTemp.position.x;
    if (dragPos[0] < release) {
        ChangeGalleryChapter(true);
    } else if (dragPos[0] > release) {
        ChangeGalleryChapter(false);
    }
}

void PlayerInfoManager::SetGalleryChapterMark(bool isOn) {
    objGalleryChapterMark->SetActive(isOn);
}

// ---- The clear effect and its gift ----

void PlayerInfoManager::ShowGalleryClearEffect(int unlockIndex) {
    // No gift is no effect at all: nothing shows, and input stays free.
    if (unlockIndex == -1) return;
    StartRoutine(this, "PlayGalleryClearEffect", PlayGalleryClearEffect(unlockIndex));
}

Routine PlayerInfoManager::PlayGalleryClearEffect(int unlockIndex) {
    SetWaitFrame(true);
    SetUnlockGift(unlockIndex);
    co_await Wait(fGalleryClearMarkDelay);

    SetGalleryChapterMark(true);
    animClearMark->Play("Animation_Stamp");
    co_await Wait(fGalleryClearStep);

    objUnlockImage->SetActive(true);
    co_await Wait(fGalleryClearStep);

    objUnlockButton->SetActive(true);
    SetWaitFrame(false);
}

void PlayerInfoManager::SetUnlockGift(int unlockIndex) {
    const rules::GalleryGift gift = rules::GalleryGiftOf(unlockIndex);
    // A table without that entry (its pictures not made yet) keeps the picture shown before.
    const auto* table = GiftTable(gift.pictures);
    if (table && gift.entry < static_cast<int>(table->size()))
        imageUnlockGift->SetSprite((*table)[static_cast<size_t>(gift.entry)]);
    imageUnlockGift->element()->rect.sizeDelta = gift.isSquare ? kProfileGiftSize : kSkinGiftSize;
    textUnlockGift->SetText(GalleryGiftCaption(Instance<LocalManager>().langType, gift.kind));
    // The theme popup opens next on the list the gift belongs to.
    switch (gift.kind) {
        case rules::GiftKind::Skin:
            popupSkin->ShowScrollSkinTile();
            break;
        case rules::GiftKind::Color:
            popupSkin->ShowScrollSkinWall();
            break;
        case rules::GiftKind::Pattern:
            popupSkin->ShowScrollSkinPattern();
            break;
        case rules::GiftKind::ProfileImage:
            break;
    }
}

void PlayerInfoManager::OnClickedUnlockCloseButton() {
    objUnlockImage->SetActive(false);
    objUnlockButton->SetActive(false);
}

void PlayerInfoManager::OnClickedUnlockEquipButton() {
    Instance<UIManager>().SelectUnlockedTheme();
    OnClickedUnlockCloseButton();
}

// ---- Closing ----

void PlayerInfoManager::SetGalleryClearCloseButton() {
    objGalleryCloseButton->SetActive(false);
    objGalleryClearCloseButton->SetActive(true);
    // The chapter was completed just now: its stamp comes down as the player looks.
    if (objGalleryChapterMark->activeSelf()) animClearMark->Play("Animation_Stamp");
}

bool PlayerInfoManager::IsActiveGalleryClearCloseButton() const {
    return objGalleryClearCloseButton->activeSelf();
}

void PlayerInfoManager::ShowClearGalleryCloseEffect() {
    StartRoutine(this, "PlayClearGalleryCloseEffect", PlayClearGalleryCloseEffect());
}

Routine PlayerInfoManager::PlayClearGalleryCloseEffect() {
    SetWaitFrame(true);
    for (Element* e : {objGalleryCloseImage, objGalleryClosePhoto}) {
        e->SetActive(true);
        PlayOwnAnimation(e);
    }
    co_await Wait(fGalleryCloseEffectStep);
    HideClearGalleryCloseEffect();
    co_await Wait(fGalleryCloseEffectStep);
    SetWaitFrame(false);
}

void PlayerInfoManager::HideClearGalleryCloseEffect() {
    objGalleryCloseImage->SetActive(false);
    objGalleryClosePhoto->SetActive(false);
}

void PlayerInfoManager::OnClickedGalleryClearCloseButton() {
    ShowClearGalleryCloseEffect();
    HideGalleryPopup();
}

void PlayerInfoManager::HideGalleryPopup() {
    objPopupGallery->Hide();
}

bool PlayerInfoManager::IsActiveGalleryPopup() const {
    return objPopupGallery->IsActive();
}

}  // namespace qv
