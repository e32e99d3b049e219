// The player's tile skin, wall and pattern, the theme popup, and the wall routine: the wall on screen
// follows the player's progress (a new one every second stage, 25 over 50 stages), not the popup's choice.

#include "core/game_master.h"
#include "platform/fields.h"
#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/popup_skin.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "services/analytics_manager.h"

namespace qv {

namespace {

using EventType = AnalyticsManager::EventType;

// The walls' own shape, width to height.
constexpr float kWallWidth = 1800, kWallHeight = 2400;

}  // namespace

void PlayerInfoManager::ListThemeFields(Fields& f) {
    f.Ref(QV_FIELD(imageWallSkinMenu));
    f.InScene(QV_FIELD(imageWallSkinGame), "BoardCamera/GameCanvas/imageWallSkinGame");
    f.Ref(QV_FIELD(imageWallSkinStage));
    f.Held(QV_FIELD(transformCanvasMenu));
    f.EveryInScene(QV_FIELD(objThemeNewMarks));
    f.Ref(QV_FIELD(objPopupTheme));
    f.Ref(QV_FIELD(popupSkin), "objPopupTheme");

    f.Handler(QV_OPERATION(PlayerInfoManager, ShowThemePopup));
    f.Handler(QV_OPERATION(PlayerInfoManager, HideThemePopup));
}

void PlayerInfoManager::ChangeSelectedTile(int indexTemp) {
    selectedTile = indexTemp;
    keys::SelectedTile.Write(indexTemp);
    Prefs::Save();
    Instance<ResourceManager>().SelectedSkinNum = indexTemp;
    if (IsGameMode) Instance<GameMaster>().RefreshTileMap();
}

void PlayerInfoManager::ChangeSelectedWall(int indexTemp) {
    selectedWall = indexTemp;
    keys::SelectedWall.Write(indexTemp);
    Prefs::Save();
    ChangeSeletedWallSkin();
}

void PlayerInfoManager::ChangeSeletedWallSkin() {
    StartRoutine(this, "PlayChangeSeletedWallSkin", PlayChangeSeletedWallSkin());
}

void PlayerInfoManager::ChangeSelectedPattern(int indexTemp) {
    selectedPattern = indexTemp;
    keys::SelectedPattern.Write(indexTemp);
    Prefs::Save();
}

int PlayerInfoManager::ProgressWall(int lastStage, int wallCount) {
    const int w = (lastStage + 1) / 2 % iWallSkinCycle;
    return w < 0 || w >= wallCount ? 0 : w;
}

Vec2 PlayerInfoManager::WallSkinSize(float displayRatio, Vec2 canvas) {
    const Vec2 byHeight{canvas.y * kWallWidth / kWallHeight, canvas.y};
    const Vec2 byWidth{canvas.x, canvas.x * kWallHeight / kWallWidth};
    const Vec2 size = displayRatio >= fTallDisplayRatio ? byHeight : byWidth;
    // A screen between 3 : 4 and tall filled by its width (a 2 : 3 phone, a window made shorter) would show
    // a bare strip under the wall; one made wide since, at its sides. The wall covers the canvas then.
    if (size.y < canvas.y) return byHeight;
    if (size.x < canvas.x) return byWidth;
    return size;
}

void PlayerInfoManager::SizeWallSkins() {
    wallCanvas_ = transformCanvasMenu->size();
    const Vec2 size = WallSkinSize(keys::DisplayRatio.Read(), wallCanvas_);
    for (Image* wall : {imageWallSkinMenu, imageWallSkinGame, imageWallSkinStage})
        wall->element()->rect.sizeDelta = size;
}

Routine PlayerInfoManager::PlayChangeSeletedWallSkin() {
    co_await Wait(fWallSkinDelay);
    const std::vector<std::shared_ptr<Sprite>>& walls = Instance<ResourceManager>().spriteBGSkin;
    selectedWall = ProgressWall(GetLastStage(), static_cast<int>(walls.size()));
    if (!walls.empty()) {
        imageWallSkinGame->sprite = walls[selectedWall];
        imageWallSkinMenu->sprite = walls[selectedWall];
    }
    SizeWallSkins();
}

void PlayerInfoManager::SetThemeNewMarks(bool isOn) {
    if (objThemeNewMarks.empty() || objThemeNewMarks.front()->activeSelf() == isOn) return;
    ShowThemeNewMarks(isOn);
    keys::ThemeNewMark.Write(isOn ? 1 : 0);
    Prefs::Save();
}

void PlayerInfoManager::ShowThemeNewMarks(bool isOn) {
    for (Element* mark : objThemeNewMarks)
        mark->SetActive(isOn);
}

void PlayerInfoManager::ShowThemePopup() {
    Instance<AnalyticsManager>().SendAnalyticsEvent(EventType::Profile8, 0);
    SetThemeNewMarks(false);
    objPopupTheme->Show();
    popupSkin->OnShown();
    popupSkin->SetToggleButtons();
}

void PlayerInfoManager::HideThemePopup() {
    objPopupTheme->Hide();
}

bool PlayerInfoManager::IsActiveThemePopup() const {
    return objPopupTheme->IsActive();
}

}  // namespace qv
