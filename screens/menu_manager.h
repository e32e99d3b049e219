#pragma once
// The main menu: fitting the canvases and the board camera to the screen, the loading sequence that
// brings the services up and readies the hidden captions' fonts, the line naming the next stage, the start
// of a game, the back key on the menu with its option and quit popups, the store link of the review
// prompt, and push messaging.

#include <memory>
#include <string>

#include "platform/push.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "screens/screen_fit.h"

namespace qv {

class Camera;
class CanvasScaler;
class Image;
class Popup;
class Text;

class MenuManager : public Behaviour, public SingleInstance<MenuManager> {
  public:
    static constexpr float fFitWidthRatio = 1.77f;

    std::string_view TypeName() const override { return "MenuManager"; }
    bool IsManager() const override { return true; }
    void ListFields(Fields& f) override;
    // Registers with the push-messaging service.
    void Start() override;
    // Refits the canvases and the board camera when the screen's size or its banner's strip changed.
    void Update() override;

    void Init();
    void RefreshCurrnetStageText();
    void OnClickedStartGameButton();
    void OnClickedStarStageButton();
    void StartGame();
    void OnClickedReturnKey();
    void ShowOptionPopup();
    void HideOptionPopup();
    bool IsActiveOptionPopup() const;
    void ShowQuitPopup();
    void HideQuitPopup();
    bool IsActiveQuitPopup() const;
    void QuitGame();
    void ShowReviewPage();
    // The loading sequence (or the designer's start) is still bringing the game up.
    bool IsLoading() const;

    CanvasScaler* canvasScalerGame = nullptr;
    CanvasScaler* canvasScalerMenu = nullptr;
    CanvasScaler* canvasScalerPlayer = nullptr;
    Camera* cameraBoard = nullptr;
    Image* imageLoadingBar = nullptr;
    Image* imageLoadingBg = nullptr;
    Element* objLoadingObj = nullptr;
    Popup* objPopupOption = nullptr;
    Popup* objPopupQuit = nullptr;
    Text* textCurrentStage = nullptr;
    bool isFirstGame = false;

  private:
    void FitScreen();
    // Only the arrival is logged, never the token.
    void OnTokenReceived(const std::string& token);
    void OnMessageReceived(const PushMessage& message);
    Routine PlayLoadingProcess();
    void ReleaseLoadingPictures();
    // Makes the fonts and glyphs of the captions the scene holds hidden (its popups') ready while the
    // loading screen runs, so no popup's first opening pays for them.
    Routine PrepareHiddenTexts();
    // --play N: the services come up and stage N starts at once, past the loading screen.
    Routine PlayDesignerStart(int stageNum);
    Routine PlayStartGame();

    ScreenFitWatch screenFit_;
    std::unique_ptr<PushService> push_ = MakePushService();
};

}  // namespace qv
