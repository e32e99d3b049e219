// The menu's option, quit and cross-promotion popups, and the links they open on the store. The links are
// configuration values; System::OpenURL opens only http(s) ones.

#include <string>

#include "platform/config.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/system.h"
#include "progress/player_info_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"

namespace qv {

void MenuManager::ShowOptionPopup() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    player.HideRewardPopup();
    player.HideTipPopup();
    player.HideThemePopup();
    objPopupOption->Show();
}
void MenuManager::HideOptionPopup() {
    objPopupOption->Hide();
}
bool MenuManager::IsActiveOptionPopup() const {
    return objPopupOption->IsActive();
}

void MenuManager::ShowQuitPopup() {
    objPopupQuit->Show();
}
void MenuManager::HideQuitPopup() {
    objPopupQuit->Hide();
}
bool MenuManager::IsActiveQuitPopup() const {
    return objPopupQuit->IsActive();
}
void MenuManager::QuitGame() {
    System::Quit();
}

// Shown as it is, without the opening animation: it opens over the quit or the option popup.
void MenuManager::ShowCrossPopup() {
    objPopupCross->element()->SetActive(true);
}
void MenuManager::HideCrossPopup() {
    objPopupCross->Hide();
}
bool MenuManager::IsActiveCrossPopup() const {
    return objPopupCross->IsActive();
}

void MenuManager::OnClickedCrossButton(int number) {
    if (number < 1 || number > iCrossGameCount) return;
    System::OpenURL(Config::String("links.crossPromotion." + std::to_string(number - 1)));
}

void MenuManager::ShowReviewPage() {
    keys::ReviewCheck.Write(1);
    Prefs::Save();
    System::OpenURL(Config::String("links.storePage"));
}

void MenuManager::ShowGoolgeStorePage() {
    System::OpenURL(Config::String("links.developerPage"));
}

}  // namespace qv
