#include "progress/player_info_manager.h"

#include <algorithm>

#include "core/rules/chapters.h"
#include "platform/fields.h"
#include "platform/launch.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/popup_profile.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_formats.h"
#include "screens/menu_manager.h"
#include "screens/popup_tip.h"
#include "services/audio_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(PlayerInfoManager);

namespace {

constexpr int kNoStage = -1;
constexpr int kLastStage = DataMaster::stageMax - 1;
constexpr int kFirstLoginItemFloor = 4;
constexpr int kFirstLoginItemCount = 5;
// The round's option popup, where the game's two switch icons are.
const std::string kGameOptionSwitches =
    "BoardCamera/GameCanvas/objPopupOption/imagePopupOptionPanel/objGameSwitches";
// The round's profile picture and name, in its option popup: the board's top rows leave the HUD no room.
const std::string kGameProfile =
    "BoardCamera/GameCanvas/objPopupOption/imagePopupOptionPanel/objPauseProfile";
// The chapter card of the round's clear popup, where the gallery's closing effect lands.
const std::string kClearChapterCard =
    "BoardCamera/GameCanvas/objPopupEnd/objPopupClear/imagePopupClearPanel/objClearChapter";

}  // namespace

void PlayerInfoManager::ListFields(Fields& f) {
    f.Value(QV_FIELD(currentStageNum));
    f.Value(QV_FIELD(IsClearMax));
    f.Value(QV_FIELD(IsEditorMode));
    f.Value(QV_FIELD(IsGameMode));
    f.Value(QV_FIELD(IsUnlockMode));
    f.Value(QV_FIELD(item1Count));
    f.Value(QV_FIELD(item2Count));
    f.Value(QV_FIELD(item3Count));
    f.Value(QV_FIELD(item4Count));
    f.Value(QV_FIELD(selectedPattern));
    f.Value(QV_FIELD(selectedProfile));
    f.Value(QV_FIELD(selectedTile));
    f.Value(QV_FIELD(selectedWall));
    f.Value(QV_FIELD(currentGalleryNum));
    f.Value(QV_FIELD(isClickDelay));
    f.Value(QV_FIELD(userId));

    f.Ref(QV_FIELD(objMenuCanvas));
    f.Ref(QV_FIELD(objWaitFrame));
    f.Ref(QV_FIELD(objWaitBlackFrame));
    f.Ref(QV_FIELD(imageMenuMusic));
    f.InScene(QV_FIELD(imageGameMusic), kGameOptionSwitches + "/objButtonOptionMusic/imageGameMusic");
    f.Ref(QV_FIELD(imageMenuSound));
    f.InScene(QV_FIELD(imageGameSound), kGameOptionSwitches + "/objButtonOptionSound/imageGameSound");
    f.Ref(QV_FIELD(objPopupRewardResult));
    f.Children(QV_FIELD(objRewardSlot), 2);
    f.Ref(QV_FIELD(imageRewardResult1));
    f.Ref(QV_FIELD(imageRewardResult2));
    f.Ref(QV_FIELD(textRewardResult1));
    f.Ref(QV_FIELD(textRewardResult2));
    f.Ref(QV_FIELD(textRewardResultOK));
    f.Ref(QV_FIELD(objRewardOKButton));
    f.Ref(QV_FIELD(objRewardDoubleButton));
    f.Ref(QV_FIELD(objPopupReward));
    f.Ref(QV_FIELD(objPopupTip));
    f.Ref(QV_FIELD(popupTip), "objPopupTip");
    f.Ref(QV_FIELD(imageProfileMenu));
    f.InScene(QV_FIELD(imageProfileGame), kGameProfile + "/imageProfileGame");
    f.Ref(QV_FIELD(inputProfile));
    f.Ref(QV_FIELD(textProfileInput));
    f.Ref(QV_FIELD(textProfileMenu));
    f.InScene(QV_FIELD(textProfileGame), kGameProfile + "/textProfileGame");
    f.Ref(QV_FIELD(animatorProfileMenu), "imageProfileMenu");
    f.InScene(QV_FIELD(animatorProfileGame), kGameProfile + "/imageProfileGame");
    f.Ref(QV_FIELD(animatorProfileName), "imageProfileInputFrame");
    f.Ref(QV_FIELD(objProfileNotiMenu));
    f.InScene(QV_FIELD(objProfileNotiGame), kGameProfile + "/imageProfileGame/objProfileNotiGame");
    f.Ref(QV_FIELD(objPopupProfile));
    f.Ref(QV_FIELD(popupProfile), "objPopupProfile");
    f.Ref(QV_FIELD(objPopupGallery));
    f.Ref(QV_FIELD(textGalleyNum));
    f.Ref(QV_FIELD(imageGalleryPic));
    f.Ref(QV_FIELD(imageGalleryCover));
    f.Ref(QV_FIELD(textGalleryPer));
    f.Children(QV_FIELD(objGalleryButtons), 2);
    f.Ref(QV_FIELD(objGalleryChapterMark));
    f.Ref(QV_FIELD(animClearMark), "objGalleryChapterMark");
    f.Ref(QV_FIELD(objUnlockImage));
    f.Ref(QV_FIELD(imageUnlockGift));
    f.Ref(QV_FIELD(textUnlockGift));
    f.Ref(QV_FIELD(objUnlockButton));
    f.Ref(QV_FIELD(objGalleryCloseButton));
    f.Ref(QV_FIELD(objGalleryClearCloseButton));
    f.InScene(QV_FIELD(objGalleryCloseImage), kClearChapterCard + "/objGalleryCloseImage");
    f.InScene(QV_FIELD(objGalleryClosePhoto), kClearChapterCard + "/objGalleryClosePhoto");
    f.Value(QV_FIELD(dragPos));

    f.Handler(QV_OPERATION(PlayerInfoManager, ChargeItemAll));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdContinue));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdItem1));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdItem2));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdItem3));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdItemRandom));
    f.Handler(QV_OPERATION(PlayerInfoManager, CallRewardAdItemDouble));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideRewardResultPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, ShowRewardPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideRewardPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, ShowTipPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideTipPopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, ChangeEnableMusic));
    f.Handler(QV_OPERATION(PlayerInfoManager, ChangeEnableSound));
    f.Handler(QV_OPERATION(PlayerInfoManager, ShareScreenshot));
    ListDailyFields(f);
    ListThemeFields(f);
    f.Handler(QV_OPERATION(PlayerInfoManager, ShowProfilePopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideProfilePopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, ChangeUserId));
    // The menu's gallery button: the chapter of the next stage to play.
    f.Handler("ShowGalleryPopup", [this](std::string_view) { ShowGalleryPopup(false); });
    f.Handler(QV_OPERATION(PlayerInfoManager, HideGalleryPopup));
    // "PlayerInfoManager.ChangeGalleryChapter:true" is the previous chapter's arrow, ":false" the next one's.
    f.Handler("ChangeGalleryChapter",
              [this](std::string_view isLeft) { ChangeGalleryChapter(isLeft == "true"); });
    f.Handler(QV_OPERATION(PlayerInfoManager, OnClickedGalleryClearCloseButton));
    f.Handler(QV_OPERATION(PlayerInfoManager, OnClickedUnlockCloseButton));
    f.Handler(QV_OPERATION(PlayerInfoManager, OnClickedUnlockEquipButton));
}

void PlayerInfoManager::Awake() {
    transformCanvasMenu = element();
    IsEditorMode = Launch::Get().editorMode;
    IsUnlockMode = Launch::Get().unlockMode;
    // The field shows its text in the label the game names, not in a part it would look for by name, and
    // takes no more than a name may hold.
    inputProfile->textElement = textProfileInput->element();
    inputProfile->characterLimit = iUserIdLimit;
}

void PlayerInfoManager::Start() {
    Init();
}

void PlayerInfoManager::Init() {
    IsGameMode = false;
    isClickDelay = false;
    if (IsEditorMode) {
        // The level editor reads no stored state (its store is a blank one of its own, so the sound is on);
        // its test plays have the items a new player starts with, and the menu stands aside for it.
        for (int n = 1; n <= iItemCount; ++n)
            ItemCountRef(n) = kFirstLoginItemCount;
        // The round's pause popup shows a new player's picture and name.
        userId = DefaultUserId(DataMaster::LanguageOf(System::GetSystemLanguage()));
        SetUserIdText();
        ChangeSelectedProfile();
        Instance<AudioManager>().Init();
        Instance<MenuManager>().Init();
        return;
    }

    selectedWall = keys::SelectedWall.Read();
    selectedTile = keys::SelectedTile.Read();
    selectedProfile = keys::SelectedProfile.Read();
    // The pattern is read but every run starts with the plain one.
    keys::SelectedPattern.Read();
    selectedPattern = 0;
    Instance<ResourceManager>().SelectedSkinNum = selectedTile;

    // A count stored out of range (a damaged or edited store) reads as the nearest one the game can hold.
    for (int n = 1; n <= iItemCount; ++n)
        ItemCountRef(n) = keys::ItemCount.ReadWithin(n, 0, iItemCountMax);

    // A stored name is kept as a confirmed one would be (a damaged or edited store may hold anything).
    userId = TidyUserId(keys::UserID.Read());
    if (userId.empty()) {
        userId = DefaultUserId(DataMaster::LanguageOf(System::GetSystemLanguage()));
        PlayProfileAnims();
    }
    SetUserIdText();

    if (keys::FirstLogin.Read() == 0) {
        for (int n = 1; n <= iItemCount; ++n) {
            int& count = ItemCountRef(n);
            if (count <= kFirstLoginItemFloor) count = kFirstLoginItemCount;
            keys::ItemCount.Write(n, count);
        }
        keys::FirstLogin.Write(1);
        Prefs::Save();
    }

    ChangeCurrentStageToLast();
    ChangeSeletedWallSkin();
    ChangeSelectedProfile();
    Instance<AudioManager>().Init();
    RefreshMusicIcons();
    RefreshSoundIcons();
    SetWaitFrame(false);
    SetWaitFrameBlack(false);
    SetDailyReward();
    ShowThemeNewMarks(keys::ThemeNewMark.Read() == 1);
    const bool isProfileNew = keys::ProfileNewMark.Read() == 1;
    objProfileNotiMenu->SetActive(isProfileNew);
    objProfileNotiGame->SetActive(isProfileNew);
    Instance<MenuManager>().Init();
}

int PlayerInfoManager::GetLastStage() {
    // A stored stage outside the game's range (a damaged or edited store) reads as the nearest one.
    const int v = keys::LastStageNum.ReadWithin(kNoStage, DataMaster::stageMax - 1);
    if (v + 1 >= DataMaster::stageMax) {
        // With every stage cleared the last one stays the one to play.
        IsClearMax = true;
        return v - 1;
    }
    IsClearMax = false;
    return v;
}

void PlayerInfoManager::SaveLastStageNum() {
    if (WriteLastStageNum()) Prefs::Save();
}

bool PlayerInfoManager::WriteLastStageNum() {
    // The stored stage never decreases.
    if (currentStageNum <= GetLastStage()) return false;
    currentStageNum = std::min(currentStageNum, kLastStage);
    keys::LastStageNum.Write(currentStageNum);
    return true;
}

void PlayerInfoManager::ChangeCurrentStageToLast() {
    const int last = GetLastStage();
    currentStageNum = std::min(last < DataMaster::stageMax ? last + 1 : last, DataMaster::stageMax);
}

// The setters stop at the last stage, 1499: there is no stage 1500 to play, nor a button for it.
void PlayerInfoManager::ChangeCurrentStageNum(int num) {
    currentStageNum = std::min(num, kLastStage);
}

void PlayerInfoManager::AddCurrentStageNum() {
    if (currentStageNum < kLastStage) ++currentStageNum;
}

int PlayerInfoManager::GetChapterNum(int mCurrentStage) {
    return rules::ChapterOf(mCurrentStage + 1);
}

int PlayerInfoManager::GetChapterStageNum(int chapterTemp, int stageTemp) {
    return rules::ChapterStagesUpTo(chapterTemp, stageTemp);
}

}  // namespace qv
