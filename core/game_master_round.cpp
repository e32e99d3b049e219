// The course of one round: the deal, the clear with its star box and the loss, then next, retry, continue
// or the way home; the option popup, the back key and the pause.

#include <iterator>

#include "core/game_master.h"
#include "core/rules/gallery.h"
#include "core/rules/profile_unlocks.h"
#include "core/rules/star_box.h"
#include "core/stage_map_manager.h"
#include "editor/tool_manager.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "services/ad_manager.h"
#include "services/analytics_manager.h"
#include "services/gpg_manager.h"

namespace qv {

namespace {

using EventType = AnalyticsManager::EventType;

constexpr float kClearPopupDelay = 0.4f;
constexpr float kAfterClearPopup = 1.5f;
constexpr float kAdShowTime = 0.5f;
constexpr float kReviveSettleTime = 0.5f;
constexpr float kPopupsHideDelay = 0.5f;
// Interstitials after a clear: alternating for stages 7..19, paced by time alone from stage 20.
constexpr int kFirstAdStage = 7;
constexpr int kAlternatingAdStageEnd = 19;
constexpr int kBannerAfterStage = 6;
constexpr int kRetryAdStage = 8;
constexpr int kMenuAdAfterStage = 7;

// The stages whose clear unlocks an achievement, in the achievements' order.
constexpr int kAchievementStages[] = {9, 24, 49, 99, 149, 199, 299, 399, 499};

}  // namespace

bool GameMaster::CanStartRound() const {
    const PlayerInfoManager& player = Instance<PlayerInfoManager>();
    return player.IsEditorMode || Instance<StageMapManager>().HasStage(player.currentStageNum);
}

void GameMaster::InitGame(bool isRetry) {
    // A stage without a record would deal nothing and leave the last board's tiles to be played, and
    // cleared, as that stage's: no round starts on it, and a round on screen goes home.
    if (!CanStartRound()) {
        ReturnMenu();
        return;
    }
    StopRoundRoutines();
    objTouchBlockLayer->SetActive(false);
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.HideRewardPopup();
    player.HideTipPopup();
    player.HideThemePopup();

    InitValable();
    InitTileQueue();
    SetTileTables();

    // Right after the deal every tile is uncovered; the re-check covers what lies under higher tiles.
    CheckTileTablesCoverAll();
    ChechTileFocusAnimation();
    RefreshLeftBlockCount();

    UIManager& ui = Instance<UIManager>();
    ui.InitStarGauge();
    ui.RefreshStarGaugeStars();
    ui.RefreshItemCountTexts();
    ui.RefreshStageNum();

    StartRoutine(this, "PlayAnimLayerIn", PlayAnimLayerIn());

    if (!player.IsEditorMode) ui.SetItemButtons(player.currentStageNum);
    if (!isRetry) CheckTutorialMission();
    Instance<AnalyticsManager>().SendAnalyticsEvent(EventType::Start, player.currentStageNum);
}

void GameMaster::StopRoundRoutines() {
    // A count-down, a loss, a match removal or a lesson still pending belongs to the round that is being
    // left; it must not reach the next deal (a failed popup over a fresh board) or the menu.
    for (const char* name : {"PlayCountGameOver", "PlayGameOver", "PlayProcessMatchBreak",
                             "PlayTutorialMission", "PlayShowTutorialStep"})
        StopRoutine(this, name);
}

// ---- The clear ----

void GameMaster::GameClear() {
    if (!isPlayable) return;
    isPlayable = false;
    const int stage = Instance<PlayerInfoManager>().currentStageNum;
    AnalyticsManager& analytics = Instance<AnalyticsManager>();
    analytics.SendAnalyticsEvent(EventType::Won, stage);
    analytics.SendAnalyticsMilestoneEvent(stage);
    StartRoutine(this, "PlayGameClear", PlayGameClear());
}

Routine GameMaster::PlayGameClear() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const int stage = player.currentStageNum;
    // A test play from the level editor records nothing: the player's progress is not the designer's.
    const bool isNewClear = !player.IsEditorMode && stage > player.GetLastStage();
    bool isFullBox = false;
    const bool isFirstBox = rules::IsFirstBox(stage);
    // A count out of range (a damaged or edited store) reads as an empty box, or a full one.
    int stars = keys::GetStarCount.ReadWithin(0, rules::BoxSize(isFirstBox));
    co_await NextFrame();

    for (int i = 0; i < static_cast<int>(std::size(kAchievementStages)); ++i)
        if (stage == kAchievementStages[i]) Instance<GPGManager>().OnUnlockAchievement(i + 1);
    co_await Wait(kClearPopupDelay);

    if (isNewClear) {
        stars += rules::kStarsPerClear;
        if (stars >= rules::BoxSize(isFirstBox)) {
            stars = 0;
            isFullBox = true;
        }
        // The stars and the stage are one clear, saved at once: a crash between two saves would leave the
        // stars counted and the stage to clear again, which would count them twice.
        keys::GetStarCount.Write(stars);
        player.WriteLastStageNum();
        Prefs::Save();
    }
    UIManager& ui = Instance<UIManager>();
    ui.ShowClearPopup(isNewClear, stars, isFirstBox);
    if (!isNewClear) co_return;
    Instance<GPGManager>().AddScoreToLeaderBoardStage(stage + 1);
    co_await Wait(kAfterClearPopup);

    // Stages 10, 50, 90, ... ask for a review until the player has given one.
    if ((stage + 30) % 40 == 0 && keys::ReviewCheck.Read() == 0) ui.ShowReviewPopup();
    if (isFullBox) player.ShowRewardResultPopup(true, 3, isFirstBox ? 1 : -1);
    // The stages whose first clear unlocks a profile image show it as the gallery's gift.
    if (const int gift = rules::ProfileGiftOfStage(stage); gift != -1) player.ShowGalleryClearEffect(gift);
    // The fourth stage and the chapters whose gift is a profile image point the player to the profile.
    if (rules::UnlocksProfile(stage)) player.SetProfileNewMark(true);
}

// ---- The loss ----

void GameMaster::GameOver() {
    if (isPlayable) StartRoutine(this, "PlayGameOver", PlayGameOver());
}

Routine GameMaster::PlayGameOver() {
    isPlayable = false;
    Instance<AnalyticsManager>().SendAnalyticsEvent(EventType::Lost,
                                                    Instance<PlayerInfoManager>().currentStageNum);
    co_await Wait(fAnimTimeLength);
    Instance<UIManager>().ShowFailedPopup();
}

// ---- Next, retry, continue, home ----

void GameMaster::NextGame() {
    StopRoundRoutines();
    StartRoutine(this, "PlayNextGame", PlayNextGame());
}

Routine GameMaster::PlayNextGame() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    UIManager& ui = Instance<UIManager>();
    const int n = player.currentStageNum;
    // After the last stage of the database (1499 in the built-in one) the way goes home.
    if (player.IsEditorMode || n + 1 >= Instance<StageMapManager>().GetStageCount()) {
        ui.HideEndPopup();
        ReturnMenu();
        co_return;
    }
    player.SetWaitFrame(true);
    co_await NextFrame();

    AdManager& ads = Instance<AdManager>();
    if (n >= kFirstAdStage && n <= kAlternatingAdStageEnd) {
        if (ads.adCount <= 0) {
            ads.AddAdCount();
        } else if (ads.IsAdAvailableTimeStage()) {
            ads.InitAdCount();
            ads.ShowInterstitialAd();
            co_await Wait(kAdShowTime);
        }
    } else if (n > kAlternatingAdStageEnd && ads.IsAdAvailableTimeStage()) {
        ads.ShowInterstitialAd();
        co_await Wait(kAdShowTime);
    }

    if (n > kBannerAfterStage) ads.ShowBannerAd();
    if (!player.IsEditorMode) player.AddCurrentStageNum();
    player.ChangeSeletedWallSkin();
    InitGame(false);
    co_await Wait(fAnimTimeShortLength);

    ui.HideAllPopup();
    co_await Wait(kPopupsHideDelay);
    player.SetWaitFrame(false);
}

void GameMaster::RetryGame() {
    StopRoundRoutines();
    StartRoutine(this, "PlayRetryGame", PlayRetryGame());
}

Routine GameMaster::PlayRetryGame() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.SetWaitFrame(true);
    co_await NextFrame();

    AdManager& ads = Instance<AdManager>();
    if (!player.IsEditorMode && player.currentStageNum >= kRetryAdStage && ads.IsAdAvailableTimeStage()) {
        ads.ShowInterstitialAd();
        co_await Wait(kAdShowTime);
    }
    InitGame(true);
    co_await Wait(fAnimTimeShortLength);

    Instance<UIManager>().HideAllPopup();
    co_await Wait(kPopupsHideDelay);
    player.SetWaitFrame(false);
}

void GameMaster::ReviveGame() {
    Instance<AnalyticsManager>().SendAnalyticsEvent(EventType::Continue,
                                                    Instance<PlayerInfoManager>().currentStageNum);
    StartRoutine(this, "PlayReviveGame", PlayReviveGame());
    StartWaitClickDelay(fClickDelayLength);
}

Routine GameMaster::PlayReviveGame() {
    isPlayable = true;
    // The four rightmost tiles go back to their places; three stay in the queue.
    for (int i = 0; i < iReviveReturnCount; ++i)
        ReturnPrevTile();
    co_await Wait(kReviveSettleTime);
    CheckTileTablesCoverAll();
}

void GameMaster::ReturnMenu() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    if (!player.IsGameMode) return;
    StopRoundRoutines();
    Instance<UIManager>().HideAllPopup();
    player.HideRewardPopup();
    player.HideTipPopup();
    player.HideThemePopup();
    // A test play goes back to the level editor, which shows no ads.
    if (player.IsEditorMode) {
        isPlayable = false;
        Instance<ToolManager>().OnFinishedTestPlay();
        return;
    }
    player.IsGameMode = false;
    player.ChangeCurrentStageToLast();
    player.ShowMenuCanvas();
    player.ChangeSeletedWallSkin();
    Instance<MenuManager>().RefreshCurrnetStageText();
    Instance<MenuManager>().InitStageChapter();
    if (player.currentStageNum > kMenuAdAfterStage) {
        AdManager& ads = Instance<AdManager>();
        if (ads.IsAdAvailableTimeStage()) ads.ShowInterstitialAd();
        ads.ShowBannerAd();
    }
}

// ---- The option popup, the back key, the pause ----

void GameMaster::OnClickedOptionButton() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable) return;
    UIManager& ui = Instance<UIManager>();
    if (ui.IsActivedRewardPopup() || ui.IsActivedChargePopup()) return;
    ui.ShowOptionPopup();
}

void GameMaster::OnApplicationPause(bool paused) {
    if (paused && !Instance<UIManager>().IsActivedOptionPopup() && Instance<PlayerInfoManager>().IsGameMode)
        OnClickedOptionButton();
}

namespace {

// A gallery opened by a chapter's completion closes with its closing effect, which hands the picture back
// to the clear popup.
BackKeyRow GalleryRow() {
    return {[] { return Instance<PlayerInfoManager>().IsActiveGalleryPopup(); },
            [] {
                PlayerInfoManager& player = Instance<PlayerInfoManager>();
                if (player.IsActiveGalleryClearCloseButton()) {
                    player.OnClickedGalleryClearCloseButton();
                } else {
                    player.HideGalleryPopup();
                }
            }};
}

}  // namespace

void GameMaster::OnClickedReturnKey() {
    // The first open popup closes, in this order, and nothing else happens; with none open the round
    // pauses. A new popup of the round or of the menu canvas is one more row.
    static const BackKeyRow kOrder[] = {
        Row(&PlayerInfoManager::IsActiveRewardResultPopup, &PlayerInfoManager::HideRewardResultPopup),
        Row(&UIManager::IsActivedRewardPopup, &UIManager::HideRewardPopup),
        Row(&PlayerInfoManager::IsActiveProfilePopup, &PlayerInfoManager::HideProfilePopup),
        Row(&PlayerInfoManager::IsActiveThemePopup, &PlayerInfoManager::HideThemePopup),
        Row(&PlayerInfoManager::IsActiveTipPopup, &PlayerInfoManager::HideTipPopup),
        Row(&PlayerInfoManager::IsActiveRewardPopup, &PlayerInfoManager::HideRewardPopup),
        GalleryRow(),
        Row(&UIManager::IsActivedReviewPopup, &UIManager::HideReviewPopup),
        Row(&UIManager::IsActivedChargePopup, &UIManager::HideChargePopup),
        Row(&UIManager::IsActivedEndPopup, &GameMaster::ReturnMenu),
        Row(&UIManager::IsActivedOptionPopup, &UIManager::HideOptionPopup),
    };
    if (CloseFirstOpen(kOrder)) return;
    // A test play's back key is the designer's way back to the editor.
    if (Instance<PlayerInfoManager>().IsEditorMode) {
        ReturnMenu();
    } else {
        OnClickedOptionButton();
    }
}

void GameMaster::OnClickedRewardAdButton() {
    if (isDelayMatchBreak || isAutoPlay || !isPlayable) return;
    Instance<AnalyticsManager>().SendAnalyticsEvent(EventType::Profile9, 0);
    Instance<UIManager>().ShowRewardPopup();
}

void GameMaster::StartWaitClickDelay(float delayTime) {
    if (Instance<PlayerInfoManager>().IsActiveWaitFrame()) return;
    StartRoutine(this, "PlayWaitClickDelay", PlayWaitClickDelay(delayTime));
}

Routine GameMaster::PlayWaitClickDelay(float delayTime) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.SetWaitFrame(true);
    co_await Wait(delayTime);
    player.SetWaitFrame(false);
}

void GameMaster::RefreshStarGauge() {
    if (totalCount > 0)
        Instance<UIManager>().FillStarGauge(1.0f -
                                            static_cast<float>(leftCount) / static_cast<float>(totalCount));
}

}  // namespace qv
