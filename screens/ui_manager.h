#pragma once
// The display layer of a round: the star gauge, the stage label, the item buttons and their counts, the
// auto button, and the popups of the game canvas. It holds no rules; the round decides what is shown.

#include <memory>
#include <vector>

#include "platform/math.h"
#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class Animator;
class Image;
class Popup;
class Sprite;
class Text;

class UIManager : public Behaviour, public SingleInstance<UIManager> {
  public:
    static constexpr float fGaugeStep = 0.02f;
    static constexpr float fStageNumDelay = 0.3f;

    std::string_view TypeName() const override { return "UIManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;

    // ---- HUD (ui_manager.cpp) ----
    void InitStarGauge();
    void FillStarGauge(float targetFillAmount);
    void RefreshStarGaugeStars();
    void RefreshStageNum();
    void SetCurrentStageText(int stageNum);
    void SetItemButtons(int stageNum);
    void RefreshItemCountTexts();
    void SetItemButtonAnimation(bool isOn);
    // An item pressed with nothing to act on: its button shakes.
    void ShakeItemButton(int itemNum);
    void ShowAutoButton();
    void HideAutoButton();
    void ShowAutoLock();
    void HideAutoLock();
    void ShowAutoLockNoti();
    void HideAutoLockNoti();

    // ---- Popups (ui_manager_popups.cpp) ----
    void ShowChargePopup(int index);
    void HideChargePopup();
    void ShowClearPopup(bool isNewClear, int starCount, bool isFirstBox);
    void ShowFailedPopup();
    void HideEndPopup();
    void ShowOptionPopup();
    void HideOptionPopup();
    void ShowReviewPopup();
    void HideReviewPopup();
    // The review popup's "Rate": the store page opens and the popup has done its work.
    void OnClickedReviewButton();
    void ShowRewardPopup();
    void HideRewardPopup();
    void ShowFailedTutoPopup();
    void HideFailedTutoPopup();
    void ShowItemTutoPopup();
    void HideItemTutoPopup();
    void HideAllPopup();
    // The chapter gallery at the chapter of the stage in play.
    void ShowStagePicPopup();
    // Puts on what the stage in play unlocks (its profile picture, skin, wall or pattern), if anything.
    void SelectUnlockedTheme();
    bool IsActivedChargePopup() const;
    bool IsActivedEndPopup() const;
    bool IsActivedOptionPopup() const;
    bool IsActivedReviewPopup() const;
    bool IsActivedRewardPopup() const;

    // ---- The lesson overlay (ui_manager_tutorial.cpp) ----
    void ShowTutorialPopup();
    void HideTutorialPopup();
    void ShowTutorialButton(int index);
    // The copy of the tile to tap, with this picture, over this screen place.
    void ShowTutorialTile(std::shared_ptr<Sprite> picture, Vec2 screenPosition);
    void HideTutorialTile();
    // The lesson's words: text `lesson` of objTutorialTexts, the others hidden.
    void ShowTutorialText(int lesson);

    // ---- Widgets ----
    std::vector<Animator*> animatorItemButtons;
    std::vector<Image*> imageClearStars;
    Image* imageGauge = nullptr;
    Image* imageGaugeBar = nullptr;
    Image* imageClearChapterImage = nullptr;
    Image* imageClearChapterCover = nullptr;
    Image* imageGalleryClose = nullptr;  // the gallery's closing effect's photo of the chapter
    Element* objAutoButton = nullptr;
    Element* objAutoLock = nullptr;
    Element* objAutoLockNoti = nullptr;
    Element* objButtonClearHome = nullptr;
    Element* objButtonClearNext = nullptr;
    Element* objButtonClearPic = nullptr;
    Element* objButtonClearShare = nullptr;
    std::vector<Element*> objFrameChargeItem;  // objFrameChargeItem1..4
    std::vector<Element*> objGaugeStars;
    std::vector<Element*> objItemButton;  // objItemButton1..3
    Popup* objPopupCharge = nullptr;
    Popup* objPopupClear = nullptr;
    Popup* objPopupEnd = nullptr;
    Popup* objPopupFailed = nullptr;
    Popup* objPopupOption = nullptr;
    Popup* objPopupReview = nullptr;
    Popup* objPopupReward = nullptr;
    Popup* objPopupTutorial = nullptr;
    Element* objTutorialTile = nullptr;
    Image* imageTutorialTile = nullptr;
    std::vector<Element*> objTutorialButton;  // objTutorialButton1..4
    // The pointing hand, which moves to what the lesson shows next.
    Element* objTutorialHand = nullptr;
    std::vector<Element*> objTutorialTexts;
    Element* objClearStagePer = nullptr;
    Popup* objFailedTutoPopup = nullptr;
    Popup* objItemTutoPopup = nullptr;
    Text* textClearStage = nullptr;
    Text* textCurrentStage = nullptr;
    Text* textGetStarCount = nullptr;
    std::vector<Text*> textItemCount;  // textItem1Count..textItem4Count
    Text* textClearChapterPer = nullptr;
    Text* textClearChapterStar = nullptr;
    // The chapter's title on the card where its picture will go, until the chapter pictures exist.
    Text* textClearChapterTitle = nullptr;

  private:
    Routine PlayFillStarGauge(float targetFillAmount);
    Routine PlayRefreshStageNum();
    Routine PlayClearPopup(bool isNewClear, int starCount, bool isFirstBox);
    Routine PlayBoxBar(int starCount, bool isFirstBox);
    // The chapter progress widgets for `cleared` stages of the chapter that starts at `first`.
    void ShowChapterProgress(int cleared, int chapterSize);
    // The clear popup's buttons: next, home, the chapter picture and the share, all shown or all hidden.
    void SetClearButtons(bool isOn);
    void PointTutorialHand(Vec2 screenPosition);
};

}  // namespace qv
