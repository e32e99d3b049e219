// What the menu and the round share: the menu canvas, the two wait frames, the how-to-play popup's frame,
// the back key and the music and sound switches.

#include <initializer_list>
#include <memory>

#include "core/game_master.h"
#include "platform/input.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "screens/menu_manager.h"
#include "screens/popup_tip.h"
#include "services/audio_manager.h"

namespace qv {

void PlayerInfoManager::ShowMenuCanvas() {
    objMenuCanvas->SetActive(true);
}
void PlayerInfoManager::HideMenuCanvas() {
    objMenuCanvas->SetActive(false);
}

void PlayerInfoManager::CallHideMenuCanvas() {
    Invoke(this, "HideMenuCanvas", fHideMenuCanvasDelay, [this] { HideMenuCanvas(); });
}

void PlayerInfoManager::SetWaitFrame(bool isOn) {
    objWaitFrame->SetActive(isOn);
}
bool PlayerInfoManager::IsActiveWaitFrame() const {
    return objWaitFrame->activeSelf();
}
void PlayerInfoManager::SetWaitFrameBlack(bool isOn) {
    objWaitBlackFrame->SetActive(isOn);
}

// The popup's own content learns that it opened or closed: it starts on its first page, and its
// demonstration runs only while it is shown.
void PlayerInfoManager::ShowTipPopup() {
    objPopupTip->Show();
    popupTip->OnShown();
}
void PlayerInfoManager::HideTipPopup() {
    objPopupTip->Hide();
    popupTip->OnHidden();
}
bool PlayerInfoManager::IsActiveTipPopup() const {
    return objPopupTip->IsActive();
}

void PlayerInfoManager::ChangeEnableMusic() {
    Instance<AudioManager>().ChangeEnableMusic();
    RefreshMusicIcons();
}

void PlayerInfoManager::ChangeEnableSound() {
    Instance<AudioManager>().ChangeEnableSound();
    RefreshSoundIcons();
}

namespace {

// Both icons of a switch, on the menu and in play, show its look at the picture's own size.
void ShowSwitch(bool isOn, const std::shared_ptr<Sprite>& on, const std::shared_ptr<Sprite>& off,
                std::initializer_list<Image*> icons) {
    for (Image* icon : icons) {
        icon->sprite = isOn ? on : off;
        icon->SetNativeSize();
    }
}

}  // namespace

void PlayerInfoManager::RefreshMusicIcons() {
    const ResourceManager& art = Instance<ResourceManager>();
    ShowSwitch(Instance<AudioManager>().IsEnabledMusic, art.spriteMusicOn, art.spriteMusicOff,
               {imageMenuMusic, imageGameMusic});
}

void PlayerInfoManager::RefreshSoundIcons() {
    const ResourceManager& art = Instance<ResourceManager>();
    ShowSwitch(Instance<AudioManager>().IsEnabledSound, art.spriteSoundOn, art.spriteSoundOff,
               {imageMenuSound, imageGameSound});
}

void PlayerInfoManager::Update() {
    // A window resized (or a banner come) refits the canvases; the walls follow them.
    if (transformCanvasMenu->size() != wallCanvas_) SizeWallSkins();
    // A held key acts again after each guard period, as a phone's back key repeats.
    // Nothing is there to close while the loading picture covers the screen.
    if (!Input::GetBackKey() || isClickDelay || Instance<MenuManager>().IsLoading()) return;
    StartRoutine(this, "PlayBackKeyDelay", PlayBackKeyDelay());
    if (IsGameMode) {
        Instance<GameMaster>().OnClickedReturnKey();
    } else if (!IsEditorMode) {
        // The level editor has no menu behind it to go back to.
        Instance<MenuManager>().OnClickedReturnKey();
    }
}

Routine PlayerInfoManager::PlayBackKeyDelay() {
    isClickDelay = true;
    co_await WaitRealtime(fBackKeyRepeat);
    isClickDelay = false;
}

}  // namespace qv
