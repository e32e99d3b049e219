#pragma once
// The main menu: fitting the canvases and the board camera to the screen, the loading sequence that
// brings the services up and readies the hidden captions' fonts, the title character, the line naming the
// next stage with its chapter picture, the stage popup with its chapter page, stage list and chapter slide,
// the start of a game, the back key on the menu with the option, quit and cross-promotion popups, the store
// links, and push messaging.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"
#include "platform/push.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "screens/screen_fit.h"

namespace qv {

class Camera;
class CanvasScaler;
class EventSystem;
class Image;
class Popup;
class ScrollView;
class SlotStage;
class Text;

class MenuManager : public Behaviour, public SingleInstance<MenuManager> {
  public:
    static constexpr float fFitWidthRatio = 1.77f;
    static constexpr float inchToCm = 2.54f;
    // The title character is one of the first five tile pictures.
    static constexpr int iTitleCharCount = 5;
    // A chapter slide's move, and how long after it the next one is taken.
    static constexpr float fChapterSlideTime = 0.45f;
    static constexpr float fChapterSlideGuard = 0.5f;
    // The maker's other games on the cross-promotion popup.
    static constexpr int iCrossGameCount = 6;
    // Stage buttons in the list: enough for the longest chapter.
    static constexpr int iStageListLength = 20;

    std::string_view TypeName() const override { return "MenuManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    // Registers with the push-messaging service.
    void Start() override;
    // Refits the canvases and the board camera when the screen's size or its banner's strip changed.
    void Update() override;

    // ---- Start-up, the start of a game, the back key (menu_manager.cpp) ----
    void Init();
    void OnClickedStartGameButton();
    void OnClickedStarStageButton();
    void StartGame();
    void OnClickedReturnKey();
    // The loading sequence (or the designer's start) is still bringing the game up.
    bool IsLoading() const;

    // ---- The next stage, the chapter page, the stage list (menu_stage_map.cpp) ----
    void RefreshCurrnetStageText();
    void InitStageChapter();
    void ShowStagePopup();
    void HideStagePopup();
    bool IsActiveStagePopup() const;
    void ShowStageScrollRect();
    void HideStageScrollRect();
    void ChangeStageChapter(bool isLeft);
    // The chapter gallery at the chapter the page shows.
    void ShowStagePicPopup();

    // ---- The title character (menu_title_char.cpp) ----
    void ChangeTitleChar();

    // ---- The option, quit and cross-promotion popups and the store links (menu_links.cpp) ----
    void ShowOptionPopup();
    void HideOptionPopup();
    bool IsActiveOptionPopup() const;
    void ShowQuitPopup();
    void HideQuitPopup();
    bool IsActiveQuitPopup() const;
    void QuitGame();
    void ShowCrossPopup();
    void HideCrossPopup();
    bool IsActiveCrossPopup() const;
    // The cross-promotion popup's buttons 1..6, each the store page of one of the maker's other games.
    void OnClickedCrossButton(int number);
    void ShowReviewPage();
    void ShowGoolgeStorePage();

    CanvasScaler* canvasScalerGame = nullptr;
    CanvasScaler* canvasScalerMenu = nullptr;
    CanvasScaler* canvasScalerPlayer = nullptr;
    Camera* cameraBoard = nullptr;
    float dragThresholdCM = 0;
    EventSystem* eventSystem = nullptr;
    Image* imageLoadingBar = nullptr;
    Image* imageLoadingBg = nullptr;
    Image* imageScrollAniBg = nullptr;
    Image* imageScrollBg = nullptr;
    Image* imageStageAniGauge = nullptr;
    Image* imageStageGauge = nullptr;
    Image* imageTitleChar = nullptr;
    Image* imageTitleStage = nullptr;
    Image* imageTitleStageCover = nullptr;
    std::vector<SlotStage*> listSlotStageView;
    Element* objLoadingObj = nullptr;
    Popup* objPopupCross = nullptr;
    Popup* objPopupOption = nullptr;
    Popup* objPopupQuit = nullptr;
    Popup* objPopupStage = nullptr;
    Element* objScrollStageButton = nullptr;
    ScrollView* scrollStage = nullptr;
    Text* textCurrentStage = nullptr;
    Text* textStageCurrent = nullptr;
    Text* textStageChapterAniStar = nullptr;
    Text* textStageChapterStar = nullptr;
    Text* textStageChapterNum = nullptr;
    Text* textStageChapterNumAni = nullptr;
    Text* textStagePer = nullptr;
    Text* textStagePerAni = nullptr;
    Text* textStageStarNum = nullptr;
    Element* transScrollImage = nullptr;
    Element* transScrollImageAni = nullptr;
    Element* transScrollRect = nullptr;
    // Made when the menu starts, not with the scene: the scene's own generators keep the seeds that a
    // --seed run hands them in the order the scene makes them.
    std::optional<Random> rand;
    int currentChapterNum = 1;
    bool isAniChapter = false;
    bool isFirstGame = false;

  private:
    void FitScreen();
    // Only the arrival is logged, never the token.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);
    void SetDragThreshold();
    Routine PlayLoadingProcess();
    void ReleaseLoadingPictures();
    // Makes the fonts and glyphs of the captions the scene holds hidden (its popups') ready while the
    // loading screen runs, so no popup's first opening pays for them.
    Routine PrepareHiddenTexts();
    // --play N: the services come up and stage N starts at once, past the loading screen.
    Routine PlayDesignerStart(int stageNum);
    // --editor: the level editor's scene; the menu stands aside for it.
    Routine PlayEditorStart();
    Routine PlayStartGame();

    void InitTitleChar();
    void ShowTitleChar(int index);

    void SetStageChapter(int mChapterNum);
    void SetStageChapterAni(int mChapterNum);
    void ChangeStageScroll(int mChapterNum);
    void ChangeStageScrollAni(int mChapterNum);
    Routine PlayAniChapter();
    // Puts the chapter page and the outgoing page in these places (local), ending a slide under way.
    void PutPages(Vec2 page, Vec2 outgoing);

    ScreenFitWatch screenFit_;
    std::unique_ptr<PushService> push_ = MakePushService();
};

}  // namespace qv
