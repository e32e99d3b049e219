// What the menu and the round share: the menu canvas, the two wait frames, the back key and the music and
// sound switches.

#include "core/game_master.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "screens/menu_manager.h"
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

void PlayerInfoManager::ChangeEnableMusic() {
    Instance<AudioManager>().ChangeEnableMusic();
    RefreshMusicIcons();
}

void PlayerInfoManager::ChangeEnableSound() {
    Instance<AudioManager>().ChangeEnableSound();
    RefreshSoundIcons();
}

namespace {

void ShowIcon(Image* icon, const std::shared_ptr<Sprite>& sprite) {
    icon->sprite = sprite;
    icon->SetNativeSize();
}

}  // namespace

void PlayerInfoManager::RefreshMusicIcons() {
    const ResourceManager& resources = Instance<ResourceManager>();
    const auto& sprite =
        Instance<AudioManager>().IsEnabledMusic ? resources.spriteMusicOn : resources.spriteMusicOff;
    ShowIcon(imageMenuMusic, sprite);
    ShowIcon(imageGameMusic, sprite);
}

void PlayerInfoManager::RefreshSoundIcons() {
    const ResourceManager& resources = Instance<ResourceManager>();
    const auto& sprite =
        Instance<AudioManager>().IsEnabledSound ? resources.spriteSoundOn : resources.spriteSoundOff;
    ShowIcon(imageMenuSound, sprite);
    ShowIcon(imageGameSound, sprite);
}

void PlayerInfoManager::Update() {
    // A held key acts again after each guard period, as a phone's back key repeats.
    // Nothing is there to close while the loading picture covers the screen.
    if (!Input::GetBackKey() || isClickDelay || Instance<MenuManager>().IsLoading()) return;
    StartRoutine(this, "PlayBackKeyDelay", PlayBackKeyDelay());
    if (IsGameMode) {
        Instance<GameMaster>().OnClickedReturnKey();
    } else {
        Instance<MenuManager>().OnClickedReturnKey();
    }
}

Routine PlayerInfoManager::PlayBackKeyDelay() {
    isClickDelay = true;
    co_await WaitRealtime(fBackKeyRepeat);
    isClickDelay = false;
}

}  // namespace qv
