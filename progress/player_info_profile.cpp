// The player's profile: the chosen image and the name on the menu and in play, the prompt that asks a new
// player for a name, the new-marks of the profile buttons and the profile popup's frame.

#include "platform/animator.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/popup_profile.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"
#include "services/analytics_manager.h"

namespace qv {

namespace {

// The name prompt's pulse, a state of each of the three animators.
constexpr std::string_view kNamePrompt = "Animation_Loop_Beckon";

// Spaces around a name are no part of it: the ASCII space and the ideographic one that CJK keyboards type.
constexpr std::string_view kSpaces[] = {" ", "\u3000"};

std::string_view Trimmed(std::string_view name) {
    for (bool trimmed = true; trimmed;) {
        trimmed = false;
        for (std::string_view space : kSpaces) {
            if (name.starts_with(space)) name.remove_prefix(space.size()), trimmed = true;
            if (name.ends_with(space)) name.remove_suffix(space.size()), trimmed = true;
        }
    }
    return name;
}

}  // namespace

std::string PlayerInfoManager::TidyUserId(std::string_view name) {
    // Trimmed before the cut, so that leading spaces take no room from the name, and after it, so that a
    // cut never leaves a space at the end.
    return std::string(Trimmed(InputField::Printable(Trimmed(name), iUserIdLimit)));
}

void PlayerInfoManager::ChangeSelectedProfile(int indexTemp) {
    selectedProfile = indexTemp;
    keys::SelectedProfile.Write(indexTemp);
    Prefs::Save();
    ChangeSelectedProfile();
}

void PlayerInfoManager::ChangeSelectedProfile() {
    const std::vector<std::shared_ptr<Sprite>>& pictures = Instance<ResourceManager>().spriteProfiles;
    if (pictures.empty()) return;
    const bool inRange = selectedProfile >= 0 && selectedProfile < static_cast<int>(pictures.size());
    const std::shared_ptr<Sprite>& picture = pictures[inRange ? selectedProfile : 0];
    imageProfileGame->SetSprite(picture);
    imageProfileMenu->SetSprite(picture);
}

void PlayerInfoManager::ChangeUserId() {
    std::string name = TidyUserId(inputProfile->text());
    if (name.empty()) {
        name = DefaultUserId(Instance<LocalManager>().langType);
        inputProfile->SetTextWithoutNotify(name);
    }
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile2, 0);
    userId = name;
    keys::UserID.Write(userId);
    Prefs::Save();
    SetUserIdText();
    StopProfileAnims();
}

void PlayerInfoManager::SetUserIdText() {
    // Until the player has named themselves the field stays empty, its pencil showing, so what they type is
    // their name and not the end of the default one that the labels show.
    inputProfile->SetTextWithoutNotify(TidyUserId(keys::UserID.Read()).empty() ? std::string() : userId);
    textProfileMenu->SetText(userId);
    textProfileGame->SetText(userId);
}

void PlayerInfoManager::PlayProfileAnims() {
    for (Animator* animator : {animatorProfileMenu, animatorProfileGame, animatorProfileName}) {
        animator->enabled = true;
        animator->Play(kNamePrompt);
    }
}

void PlayerInfoManager::StopProfileAnims() {
    for (Animator* animator : {animatorProfileMenu, animatorProfileGame, animatorProfileName}) {
        animator->enabled = false;
        animator->element()->localScale = {1, 1};
    }
}

void PlayerInfoManager::SetProfileNewMark(bool isOn) {
    if (objProfileNotiMenu->activeSelf() == isOn) return;
    objProfileNotiMenu->SetActive(isOn);
    objProfileNotiGame->SetActive(isOn);
    keys::ProfileNewMark.Write(isOn ? 1 : 0);
    Prefs::Save();
}

void PlayerInfoManager::ShowProfilePopup() {
    Instance<AnalyticsManager>().SendAnalyticsEvent(AnalyticsManager::EventType::Profile1, 0);
    SetProfileNewMark(false);
    objPopupProfile->Show();
    popupProfile->OnShown();
}

void PlayerInfoManager::HideProfilePopup() {
    objPopupProfile->Hide();
}

bool PlayerInfoManager::IsActiveProfilePopup() const {
    return objPopupProfile->IsActive();
}

}  // namespace qv
