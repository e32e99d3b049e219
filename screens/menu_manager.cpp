#include "screens/menu_manager.h"

#include <charconv>
#include <iostream>

#include "core/game_master.h"
#include "platform/engine.h"
#include "platform/fields.h"
#include "platform/launch.h"
#include "platform/popup.h"
#include "platform/system.h"
#include "platform/text_prepare.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/slot_stage.h"
#include "screens/screen_fit.h"
#include "screens/ui_manager.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "services/audio_manager.h"
#include "services/gpg_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(MenuManager);

namespace {

constexpr float kReferenceWidth = 720;
constexpr float kReferenceHeight = 1280;
// The reference screen's height over width, as rounded by the fit: a screen of this ratio is fitted as the
// reference one.
constexpr float kReferenceRatio = 1.78f;
constexpr float kCameraSize = 5;
// Each step of a taller screen's ratio adds this much to the camera's half-height.
constexpr float kCameraSizePerRatio = 2.77f;
constexpr int kAdStageFrom = 8;
constexpr float kLoadingFadeTime = 0.4f;

}  // namespace

void MenuManager::ListFields(Fields& f) {
    f.InScene(QV_FIELD(canvasScalerGame), "BoardCamera/GameCanvas");
    f.InScene(QV_FIELD(canvasScalerMenu), "MenuCanvas");
    f.InScene(QV_FIELD(canvasScalerPlayer), "PlayerCanvas");
    f.InScene(QV_FIELD(cameraBoard), "BoardCamera");
    f.Value(QV_FIELD(dragThresholdCM));
    f.Ref(QV_FIELD(imageLoadingBar));
    f.Ref(QV_FIELD(imageLoadingBg));
    f.Ref(QV_FIELD(imageScrollAniBg));
    f.Ref(QV_FIELD(imageScrollBg));
    f.Ref(QV_FIELD(imageStageAniGauge));
    f.Ref(QV_FIELD(imageStageGauge));
    f.Ref(QV_FIELD(imageTitleChar));
    f.Ref(QV_FIELD(imageTitleStage));
    f.Ref(QV_FIELD(imageTitleStageCover));
    f.Children(QV_FIELD(listSlotStageView), iStageListLength);
    f.Ref(QV_FIELD(objLoadingObj));
    f.Ref(QV_FIELD(objPopupCross));
    f.Ref(QV_FIELD(objPopupOption));
    f.Ref(QV_FIELD(objPopupQuit));
    f.Ref(QV_FIELD(objPopupStage));
    f.Ref(QV_FIELD(objScrollStageButton));
    // The stage list is one element: its transform is scaled to show or hide it.
    f.Ref(QV_FIELD(scrollStage), "transScrollRect");
    f.Ref(QV_FIELD(textCurrentStage));
    f.Ref(QV_FIELD(textStageCurrent));
    f.Ref(QV_FIELD(textStageChapterAniStar));
    f.Ref(QV_FIELD(textStageChapterStar));
    f.Ref(QV_FIELD(textStageChapterNum));
    f.Ref(QV_FIELD(textStageChapterNumAni));
    f.Ref(QV_FIELD(textStagePer));
    f.Ref(QV_FIELD(textStagePerAni));
    f.Ref(QV_FIELD(textStageStarNum));
    f.Ref(QV_FIELD(transScrollImage));
    f.Ref(QV_FIELD(transScrollImageAni));
    f.Ref(QV_FIELD(transScrollRect));
    f.Value(QV_FIELD(currentChapterNum));
    f.Value(QV_FIELD(isAniChapter));
    f.Value(QV_FIELD(isFirstGame));

    f.Handler(QV_OPERATION(MenuManager, OnClickedStarStageButton));
    f.Handler(QV_OPERATION(MenuManager, StartGame));
    f.Handler(QV_OPERATION(MenuManager, ChangeTitleChar));
    f.Handler(QV_OPERATION(MenuManager, ShowStagePopup));
    f.Handler(QV_OPERATION(MenuManager, HideStagePopup));
    f.Handler(QV_OPERATION(MenuManager, ShowStageScrollRect));
    f.Handler(QV_OPERATION(MenuManager, HideStageScrollRect));
    f.Handler(QV_OPERATION(MenuManager, ShowStagePicPopup));
    // "MenuManager.ChangeStageChapter:true" is the previous chapter's arrow, ":false" the next one's.
    f.Handler("ChangeStageChapter",
              [this](std::string_view isLeft) { ChangeStageChapter(isLeft == "true"); });
    f.Handler(QV_OPERATION(MenuManager, ShowOptionPopup));
    f.Handler(QV_OPERATION(MenuManager, HideOptionPopup));
    f.Handler(QV_OPERATION(MenuManager, ShowQuitPopup));
    f.Handler(QV_OPERATION(MenuManager, HideQuitPopup));
    f.Handler(QV_OPERATION(MenuManager, QuitGame));
    f.Handler(QV_OPERATION(MenuManager, ShowCrossPopup));
    f.Handler(QV_OPERATION(MenuManager, HideCrossPopup));
    f.Handler("OnClickedCrossButton", [this](std::string_view number) {
        int n = 0;
        std::from_chars(number.data(), number.data() + number.size(), n);
        OnClickedCrossButton(n);
    });
    f.Handler(QV_OPERATION(MenuManager, ShowReviewPage));
    f.Handler(QV_OPERATION(MenuManager, ShowGoolgeStorePage));
}

void MenuManager::Init() {
    FitScreen();
    Tweens::SetCapacity(1250, 50);
    rand.emplace();
    InitTitleChar();
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.HideTipPopup();
    player.HideThemePopup();
    player.HideRewardPopup();
    player.HideDailyPopup();
    player.SetWaitFrame(false);
    player.SetWaitFrameBlack(false);
    HideOptionPopup();
    HideQuitPopup();
    HideCrossPopup();
    HideStagePopup();
    SetDragThreshold();
    if (Launch::Get().editorMode) {
        StartRoutine(this, "PlayEditorStart", PlayEditorStart());
    } else if (const std::optional<int> stage = Launch::Get().playStage) {
        StartRoutine(this, "PlayDesignerStart", PlayDesignerStart(*stage));
    } else {
        StartRoutine(this, "PlayLoadingProcess", PlayLoadingProcess());
    }
}

void MenuManager::Start() {
    // The level editor brings no service up.
    if (Launch::Get().editorMode) return;
    push_->Register([this](const std::string& token) { OnTokenReceived(token); },
                    [this](const PushMessage& message) { OnMessageReceived(message); });
}

void MenuManager::OnTokenReceived(const std::string&) {
    std::cerr << "Received a registration token\n";
}

void MenuManager::OnMessageReceived(const PushMessage& message) {
    std::cerr << "Received a new message from: " << System::Printable(message.from) << "\n";
}

void MenuManager::Update() {
    if (screenFit_.Changed()) FitScreen();
}

// By the screen's ratio now, which is the one the title stored unless the window changed since. Below
// 1.77, landscape included, the whole 720 x 1280 reference stays on screen, matched to the height, with
// the extra width at the sides. A banner's strip takes the top of the screen: the width is matched only
// while the part below the strip keeps the reference's shape as well, and a match to the height is made to
// that part, so the whole reference lies below the banner (a tall window that showed one and was then made
// short or wide).
void MenuManager::FitScreen() {
    screenFit_.Fitted();
    const float ratio = ScreenRatio();
    const float shareBelowStrip = ScreenShareBelowStrip();
    Vec2 reference{kReferenceWidth, kReferenceHeight / shareBelowStrip};
    float match = 1;
    float cameraSize = kCameraSize;
    if (ratio >= fFitWidthRatio && ratio * shareBelowStrip >= fFitWidthRatio) {
        // A taller screen keeps the width and shows more of the board's surroundings.
        reference.y = ratio / kReferenceRatio * kReferenceHeight;
        match = 0;
        cameraSize = (ratio - kReferenceRatio) * kCameraSizePerRatio + kCameraSize;
    }
    for (CanvasScaler* scaler : {canvasScalerPlayer, canvasScalerMenu, canvasScalerGame}) {
        scaler->referenceResolution = reference;
        scaler->matchWidthOrHeight = match;
    }
    cameraBoard->orthographicSize = cameraSize;
}

// Half a centimetre of the screen, so a finger that wobbles on a stage button in the list taps it.
void MenuManager::SetDragThreshold() {
    dragThresholdCM = 0.5f;
    if (!Engine::Get().ready()) return;
    eventSystem = &Engine::Get().events();
    eventSystem->dragThreshold = static_cast<int>(dragThresholdCM * System::Dpi() / inchToCm);
}

Routine MenuManager::PlayLoadingProcess() {
    co_await NextFrame();

    imageLoadingBg->element()->SetActive(true);
    imageLoadingBar->fillAmount = 0.5f;
    co_await Wait(0.25);

    Instance<GPGManager>().LoginGamesService(0);
    imageLoadingBar->fillAmount = 0.6f;
    co_await Wait(0.5);

    RefreshCurrnetStageText();
    InitStageChapter();
    Instance<PlayerInfoManager>().InitGalleryChapter(false);
    Instance<GameMaster>().Preload();
    // From the next frame on, apart from the frames of the steps before and after.
    StartRoutine(this, "PrepareHiddenTexts", PrepareHiddenTexts());
    imageLoadingBar->fillAmount = 0.7f;
    co_await Wait(0.5);

    Instance<AdManager>().Init();
    imageLoadingBar->fillAmount = 0.8f;
    co_await Wait(1.0);

    Instance<AnalyticsManager>().Init();
    imageLoadingBar->fillAmount = 0.9f;
    co_await Wait(1.0);

    imageLoadingBar->fillAmount = 1.0f;
    co_await Wait(0.5);

    Instance<AudioManager>().PlayMainBgm();
    objLoadingObj->SetActive(false);
    co_await Wait(0.25);

    Tweens::Fade(imageLoadingBg->element(), 0, kLoadingFadeTime);
    co_await Wait(0.5);

    imageLoadingBg->element()->SetActive(false);
    ReleaseLoadingPictures();
}

// The loading screen shows once a start: its backdrop and logo, megabytes of texture, are let go for good.
void MenuManager::ReleaseLoadingPictures() {
    objLoadingObj->ForEach([](Element& e) {
        if (auto* image = e.Get<Image>()) image->sprite = nullptr;
    });
}

// One text a frame: a text in a new font and size costs a millisecond or two, and a frame must stay well
// inside its budget while the loading bar runs. The scene's texts live as long as the scene, and so does
// this routine.
Routine MenuManager::PrepareHiddenTexts() {
    for (const Text* text : HiddenTexts(*scene())) {
        co_await NextFrame();
        PrepareHiddenText(*text);
    }
}

Routine MenuManager::PlayDesignerStart(int stageNum) {
    co_await NextFrame();
    Instance<GPGManager>().LoginGamesService(0);
    Instance<AdManager>().Init();
    Instance<AnalyticsManager>().Init();
    Instance<AudioManager>().PlayMainBgm();
    objLoadingObj->SetActive(false);
    imageLoadingBg->element()->SetActive(false);
    ReleaseLoadingPictures();
    RefreshCurrnetStageText();
    InitStageChapter();
    Instance<PlayerInfoManager>().ChangeCurrentStageNum(stageNum);
    StartGame();
}

// The level editor lies over the whole screen: the menu and its loading picture go, and the services stay
// down (a test play shows no ads and sends no events).
Routine MenuManager::PlayEditorStart() {
    co_await NextFrame();
    Instance<AudioManager>().PlayMainBgm();
    objLoadingObj->SetActive(false);
    imageLoadingBg->element()->SetActive(false);
    ReleaseLoadingPictures();
    Instance<PlayerInfoManager>().HideMenuCanvas();
}

bool MenuManager::IsLoading() const {
    return IsRoutineRunning(this, "PlayLoadingProcess") || IsRoutineRunning(this, "PlayDesignerStart") ||
           IsRoutineRunning(this, "PlayEditorStart");
}

void MenuManager::OnClickedStartGameButton() {
    if (Instance<PlayerInfoManager>().IsGameMode) return;
    StartGame();
}

void MenuManager::OnClickedStarStageButton() {
    if (Instance<PlayerInfoManager>().IsGameMode) return;
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile7, 0);
    StartGame();
}

void MenuManager::StartGame() {
    // A stage past the end of the database has nothing to deal: the tap does nothing.
    if (!Instance<GameMaster>().CanStartRound()) return;
    StartRoutine(this, "PlayStartGame", PlayStartGame());
}

Routine MenuManager::PlayStartGame() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.IsGameMode = true;
    player.SetWaitFrame(true);
    co_await NextFrame();

    HideOptionPopup();
    player.HideRewardPopup();
    player.HideTipPopup();
    player.HideThemePopup();
    HideQuitPopup();
    HideStagePopup();

    if (player.currentStageNum >= kAdStageFrom) {
        AdManager& ads = Instance<AdManager>();
        if (!isFirstGame) {
            isFirstGame = true;
            ads.ShowInterstitialAd();
            co_await Wait(0.5);
            ads.ShowBannerAd();
        } else {
            ads.ShowBannerAd();
        }
    }

    Instance<GameMaster>().InitGame(false);

    co_await Wait(0.2);
    player.CallHideMenuCanvas();
    Instance<UIManager>().HideAllPopup();

    co_await Wait(0.5);
    player.SetWaitFrame(false);
}

void MenuManager::OnClickedReturnKey() {
    // The first open popup closes, in this order; with none open the quit popup opens. A reward's result
    // goes first, as in a round: it lies over the popup that paid it (the daily bonus's).
    static const BackKeyRow kOrder[] = {
        Row(&PlayerInfoManager::IsActiveRewardResultPopup, &PlayerInfoManager::HideRewardResultPopup),
        Row(&PlayerInfoManager::IsActiveProfilePopup, &PlayerInfoManager::HideProfilePopup),
        Row(&PlayerInfoManager::IsActiveThemePopup, &PlayerInfoManager::HideThemePopup),
        Row(&PlayerInfoManager::IsActiveTipPopup, &PlayerInfoManager::HideTipPopup),
        Row(&PlayerInfoManager::IsActiveRewardPopup, &PlayerInfoManager::HideRewardPopup),
        Row(&PlayerInfoManager::IsActiveDailyPopup, &PlayerInfoManager::HideDailyPopup),
        Row(&PlayerInfoManager::IsActiveGalleryPopup, &PlayerInfoManager::HideGalleryPopup),
        Row(&MenuManager::IsActiveStagePopup, &MenuManager::HideStagePopup),
        Row(&MenuManager::IsActiveCrossPopup, &MenuManager::HideCrossPopup),
        Row(&MenuManager::IsActiveQuitPopup, &MenuManager::HideQuitPopup),
        Row(&MenuManager::IsActiveOptionPopup, &MenuManager::HideOptionPopup),
    };
    if (!CloseFirstOpen(kOrder)) ShowQuitPopup();
}

}  // namespace qv
