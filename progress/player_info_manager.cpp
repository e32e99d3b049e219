#include "progress/player_info_manager.h"

#include <algorithm>

#include "core/rules/chapters.h"
#include "platform/animator.h"
#include "platform/describe.h"
#include "platform/launch.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/data_master.h"
#include "progress/resource_manager.h"
#include "screens/menu_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(PlayerInfoManager);

namespace {

constexpr int kNoStage = -1;
constexpr int kFirstLoginItemFloor = 4;
constexpr int kFirstLoginItemCount = 5;

std::string DefaultUserId(SystemLanguage language) {
    switch (language) {
        case SystemLanguage::Korean:
            return "플레이어";
        case SystemLanguage::Japanese:
            return "プレイヤー";
        case SystemLanguage::Spanish:
            return "Jugador";
        case SystemLanguage::Portuguese:
            return "Jogador";
        case SystemLanguage::Russian:
            return "Игрок";
        case SystemLanguage::Italian:
            return "Giocatore";
        case SystemLanguage::German:
            return "Spieler";
        case SystemLanguage::French:
            return "Joueur";
        case SystemLanguage::Indonesian:
            return "Pemain";
        case SystemLanguage::Arabic:
            return "لاعب";
        default:
            return "Player";
    }
}

}  // namespace

void PlayerInfoManager::Bind(const Binder& b) {
    b.Bind("objMenuCanvas", objMenuCanvas);
    b.Bind("objWaitFrame", objWaitFrame);
    b.Bind("objWaitBlackFrame", objWaitBlackFrame);
    b.Bind("objPopupRewardResult", objPopupRewardResult);
    b.BindArray("objRewardSlot", objRewardSlot, 2);
    b.Bind("imageRewardResult1", imageRewardResult1);
    b.Bind("imageRewardResult2", imageRewardResult2);
    b.Bind("textRewardResult1", textRewardResult1);
    b.Bind("textRewardResult2", textRewardResult2);
    b.Bind("textRewardResultOK", textRewardResultOK);
    b.Bind("objRewardOKButton", objRewardOKButton);
    b.Bind("objRewardDoubleButton", objRewardDoubleButton);
    b.Bind("objPopupReward", objPopupReward);
    b.Bind("objPopupReward", animatorPopupReward);
}

void PlayerInfoManager::RegisterHandlers(HandlerTable& table) {
    table.Add("PlayerInfoManager.ChargeItemAll", this, &PlayerInfoManager::ChargeItemAll);
    table.Add("PlayerInfoManager.CallRewardAdContinue", this, &PlayerInfoManager::CallRewardAdContinue);
    table.Add("PlayerInfoManager.CallRewardAdItem1", this, &PlayerInfoManager::CallRewardAdItem1);
    table.Add("PlayerInfoManager.CallRewardAdItem2", this, &PlayerInfoManager::CallRewardAdItem2);
    table.Add("PlayerInfoManager.CallRewardAdItem3", this, &PlayerInfoManager::CallRewardAdItem3);
    table.Add("PlayerInfoManager.CallRewardAdItemRandom", this, &PlayerInfoManager::CallRewardAdItemRandom);
    table.Add("PlayerInfoManager.CallRewardAdItemDouble", this, &PlayerInfoManager::CallRewardAdItemDouble);
    table.Add("PlayerInfoManager.HideRewardResultPopup", this, &PlayerInfoManager::HideRewardResultPopup);
    table.Add("PlayerInfoManager.ShowRewardPopup", this, &PlayerInfoManager::ShowRewardPopup);
    table.Add("PlayerInfoManager.HideRewardPopup", this, &PlayerInfoManager::HideRewardPopup);
}

void PlayerInfoManager::Awake() {
    IsEditorMode = Launch::Get().editorMode;
    IsUnlockMode = Launch::Get().unlockMode;
}

void PlayerInfoManager::Start() {
    Init();
}

void PlayerInfoManager::Init() {
    IsGameMode = false;
    isClickDelay = false;
    if (IsEditorMode) return;

    selectedWall = Prefs::GetInt("SelectedWall", 0);
    selectedTile = Prefs::GetInt("SelectedTile", 0);
    selectedProfile = Prefs::GetInt("SelectedProfile", 0);
    // The pattern is read but every run starts with the plain one.
    Prefs::GetInt("SelectedPattern", 0);
    selectedPattern = 0;
    Instance<ResourceManager>().SelectedSkinNum = selectedTile;

    // A count stored below zero (a damaged or edited store) reads as none.
    for (int n = 1; n <= iItemCount; ++n)
        ItemCountRef(n) = std::max(0, Prefs::GetInt(ItemCountKey(n), 0));

    userId = Prefs::GetString("UserID", "");
    if (userId.empty()) userId = DefaultUserId(System::GetSystemLanguage());

    if (Prefs::GetInt("FirstLogin", 0) == 0) {
        for (int n = 1; n <= iItemCount; ++n) {
            int& count = ItemCountRef(n);
            if (count <= kFirstLoginItemFloor) count = kFirstLoginItemCount;
            Prefs::SetInt(ItemCountKey(n), count);
        }
        Prefs::SetInt("FirstLogin", 1);
        Prefs::Save();
    }

    ChangeCurrentStageToLast();
    SetWaitFrame(false);
    SetWaitFrameBlack(false);
    Instance<MenuManager>().Init();
}

int PlayerInfoManager::GetLastStage() {
    // A stored stage outside the game's range (a damaged or edited store) reads as the nearest one.
    const int v = std::clamp(Prefs::GetInt("LastStageNum", kNoStage), kNoStage, DataMaster::stageMax - 1);
    if (v + 1 >= DataMaster::stageMax) {
        // With every stage cleared the last one stays the one to play.
        IsClearMax = true;
        return v - 1;
    }
    IsClearMax = false;
    return v;
}

void PlayerInfoManager::SaveLastStageNum() {
    if (currentStageNum <= GetLastStage()) return;
    currentStageNum = std::min(currentStageNum, DataMaster::stageMax);
    Prefs::SetInt("LastStageNum", currentStageNum);
    Prefs::Save();
}

void PlayerInfoManager::ChangeCurrentStageToLast() {
    const int last = GetLastStage();
    currentStageNum = std::min(last < DataMaster::stageMax ? last + 1 : last, DataMaster::stageMax);
}

void PlayerInfoManager::ChangeCurrentStageNum(int num) {
    currentStageNum = std::min(num, DataMaster::stageMax);
}

void PlayerInfoManager::AddCurrentStageNum() {
    if (currentStageNum < DataMaster::stageMax) ++currentStageNum;
}

int PlayerInfoManager::GetChapterNum(int mCurrentStage) {
    return rules::ChapterOf(mCurrentStage + 1);
}

int PlayerInfoManager::GetChapterStageNum(int chapterTemp, int stageTemp) {
    return rules::ChapterStagesUpTo(chapterTemp, stageTemp);
}

void PlayerInfoManager::WriteState(nlohmann::json& out) const {
    out["currentStageNum"] = currentStageNum;
    out["IsClearMax"] = IsClearMax;
    out["IsEditorMode"] = IsEditorMode;
    out["IsGameMode"] = IsGameMode;
    out["IsUnlockMode"] = IsUnlockMode;
    out["item1Count"] = item1Count;
    out["item2Count"] = item2Count;
    out["item3Count"] = item3Count;
    out["item4Count"] = item4Count;
    out["selectedPattern"] = selectedPattern;
    out["selectedProfile"] = selectedProfile;
    out["selectedTile"] = selectedTile;
    out["selectedWall"] = selectedWall;
    out["currentGalleryNum"] = currentGalleryNum;
    out["isClickDelay"] = isClickDelay;
    out["userId"] = userId;
    out["objMenuCanvas"] = DescribeRef(objMenuCanvas);
    out["objWaitFrame"] = DescribeRef(objWaitFrame);
    out["objWaitBlackFrame"] = DescribeRef(objWaitBlackFrame);
    out["objPopupRewardResult"] = DescribeRef(objPopupRewardResult);
    out["objPopupReward"] = DescribeRef(objPopupReward);
}

}  // namespace qv
