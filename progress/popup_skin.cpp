/*
 * Runs the theme popup's tile, wall and pattern views, of which one is open at a time. A slot
 * press goes to PlayerInfoManager, which stores the choice, and the mark is then moved by reading
 * that choice back. The toggles switch the views, and the views' own active flags are the only
 * record here of which is open: the marks and the toggles are both set from them. OnShown brings
 * captions, marks and covers up to date, and SetToggleButtons then matches the toggles to the open
 * view.
 */
#include "progress/popup_skin.h"

#include <charconv>
#include <string>

#include "platform/fields.h"
#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "screens/local_formats.h"
#include "screens/local_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(SlotSkin);
QV_REGISTER_BEHAVIOUR(PopupSkin);

namespace {

// A slot's selection index, as its button names it ("PopupSkin.SetSkinTile:3"); -1, which no slot has,
// for anything else.
int IndexOf(std::string_view argument) {
    int n = -1;
    const auto [end, error] = std::from_chars(argument.data(), argument.data() + argument.size(), n);
    // Both checks are needed: "3a" parses as 3 without an error, but stops before the end and so
    // gives -1.
    return error == std::errc() && end == argument.data() + argument.size() ? n : -1;
}

// The text inside each cover, named as its field.
std::vector<Text*> CoverTexts(const std::vector<Element*>& covers, std::string_view name) {
    // Kept in the order of the covers, so that text k, cover k and threshold k belong together.
    std::vector<Text*> texts;
    for (Element* cover : covers)
        texts.push_back(&Binder(*cover, "PopupSkin").Find<Text>(name));
    return texts;
}

// A mark and the list it marks lie in one place of the list's content, so a slot's place is the mark's.
void MoveMark(Element* mark, const std::vector<SlotSkin*>& slots, int index) {
    // An index with no slot leaves the mark where it was.
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    mark->rect.anchoredPosition = slots[static_cast<size_t>(index)]->element()->rect.anchoredPosition;
}

// The thresholds carry no length, so there must be at least one for each cover. With a threshold
// of 10 the cover is shown while last is 9 and gone once it is 10.
void ShowCovers(const std::vector<Element*>& covers, const int* thresholds, bool isUnlockMode, int last) {
    for (size_t k = 0; k < covers.size(); ++k)
        covers[k]->SetActive(!isUnlockMode && last < thresholds[k]);
}

// A cover lifts when the first stage of its chapter is the next to play: the chapter it names is the one
// of the stage after its threshold.
void WriteCoverTexts(const std::vector<Text*>& texts, const int* thresholds,
                     DataMaster::LanguageType language) {
    for (size_t k = 0; k < texts.size(); ++k)
        texts[k]->SetText(UnlockAtChapterCaption(language, PlayerInfoManager::GetChapterNum(thresholds[k])));
}

bool IsShown(const ScrollView* view) {
    return view->element()->activeSelf();
}

}  // namespace

void PopupSkin::ListFields(Fields& f) {
    f.Children(QV_FIELD(listSlotSkinTiles));
    f.Children(QV_FIELD(listSlotSkinWalls));
    f.Ref(QV_FIELD(scrollSkinTile));
    f.Ref(QV_FIELD(scrollSkinWall));
    f.Ref(QV_FIELD(skinMarkTile));
    f.Ref(QV_FIELD(skinMarkWall));
    f.Children(QV_FIELD(objCoverSkins), iSkinCoverCount);
    f.Children(QV_FIELD(objCoverThemes), iWallCoverCount);
    f.Held(QV_FIELD(textCoverSkins));
    f.Held(QV_FIELD(textCoverThemes));
    f.Children(QV_FIELD(toggleButtons), iToggleCount);
    f.Ref(QV_FIELD(objPatternView));

    f.Handler("SetSkinTile", [this](std::string_view index) { SetSkinTile(IndexOf(index)); });
    f.Handler("SetSkinWall", [this](std::string_view index) { SetSkinWall(IndexOf(index)); });
    f.Handler("SetSkinPattern", [this](std::string_view index) { SetSkinPattern(IndexOf(index)); });
    // The toggles pass their new state as text: "1" is on, and anything else counts as off.
    f.Handler("OnChangedToggleSkin",
              [this](std::string_view on) { OnChangedToggle(iToggleSkin, on == "1"); });
    f.Handler("OnChangedToggleWall",
              [this](std::string_view on) { OnChangedToggle(iToggleWall, on == "1"); });
    f.Handler("OnChangedTogglePattern",
              [this](std::string_view on) { OnChangedToggle(iTogglePattern, on == "1"); });
}

void PopupSkin::Bind(const Binder& b) {
    // Must come before the lookups, which walk the cover lists that the base class binds.
    Behaviour::Bind(b);
    textCoverSkins = CoverTexts(objCoverSkins, "textCoverSkins");
    textCoverThemes = CoverTexts(objCoverThemes, "textCoverThemes");
}

void PopupSkin::SetSkinTile(int indexTemp) {
    Instance<PlayerInfoManager>().ChangeSelectedTile(indexTemp);
    SetSkinMark();
}

// The mark goes to the pressed slot now, while selectedWall still holds that index. The routine
// started by ChangeSelectedWall later sets selectedWall to the wall of the player's progress, and
// the next SetSkinMark follows that.
void PopupSkin::SetSkinWall(int indexTemp) {
    Instance<PlayerInfoManager>().ChangeSelectedWall(indexTemp);
    SetSkinMark();
}

// Patterns have no mark of their own; SetSkinMark touches only a tile or wall list that is open.
void PopupSkin::SetSkinPattern(int indexTemp) {
    Instance<PlayerInfoManager>().ChangeSelectedPattern(indexTemp);
    SetSkinMark();
}

// The pattern view is whatever is left when neither flag is set, so callers pass at most one as
// true.
void PopupSkin::ShowView(bool isTile, bool isWall) {
    scrollSkinWall->element()->SetActive(isWall);
    scrollSkinTile->element()->SetActive(isTile);
    objPatternView->SetActive(!isTile && !isWall);
}

void PopupSkin::ShowScrollSkinTile() {
    ShowView(true, false);
    SetSkinMark();
}

void PopupSkin::ShowScrollSkinWall() {
    ShowView(false, true);
    SetSkinMark();
}

void PopupSkin::ShowScrollSkinPattern() {
    ShowView(false, false);
    SetSkinMark();
}

void PopupSkin::SetToggleButtons() {
    StartRoutine(this, "PlaySetToggleButtons", PlaySetToggleButtons());
}

// Reads the open view after the frame's wait, not at the call. With the pattern view open no
// toggle is changed.
Routine PopupSkin::PlaySetToggleButtons() {
    co_await NextFrame();
    if (IsShown(scrollSkinTile)) {
        toggleButtons[iToggleSkin]->SetIsOn(true);
    } else if (IsShown(scrollSkinWall)) {
        toggleButtons[iToggleWall]->SetIsOn(true);
    }
}

// Keeps exactly one toggle on, as a radio group does. Pressing the toggle that is already on would
// turn it off, so it is put back and the view stays. The changes are made without notifying,
// because an "off" sent to another toggle would come back here and switch that one on again.
void PopupSkin::OnChangedToggle(int toggle, bool isOn) {
    if (!isOn) {
        toggleButtons[static_cast<size_t>(toggle)]->SetIsOnWithoutNotify(true);
        return;
    }
    for (int other = 0; other < iToggleCount; ++other)
        if (other != toggle) toggleButtons[static_cast<size_t>(other)]->SetIsOnWithoutNotify(false);
    if (toggle == iToggleSkin) {
        ShowScrollSkinTile();
    } else if (toggle == iToggleWall) {
        ShowScrollSkinWall();
    } else {
        ShowScrollSkinPattern();
    }
}

// Only the open list's mark is moved, which is why the methods that switch views call this after
// ShowView: a choice made while a list was closed shows up when it opens.
void PopupSkin::SetSkinMark() {
    const PlayerInfoManager& player = Instance<PlayerInfoManager>();
    if (IsShown(scrollSkinWall)) MoveMark(skinMarkWall, listSlotSkinWalls, player.selectedWall);
    if (IsShown(scrollSkinTile)) MoveMark(skinMarkTile, listSlotSkinTiles, player.selectedTile);
}

// Both cover sets are judged by the same last stage, each against its own thresholds.
void PopupSkin::SetSkinUnlockCovers() {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const int last = player.GetLastStage();
    ShowCovers(objCoverSkins, kSkinCoverStages, player.IsUnlockMode, last);
    ShowCovers(objCoverThemes, kWallCoverStages, player.IsUnlockMode, last);
}

// The captions use the same threshold tables as the covers, so the chapter named and the moment of
// unlocking change together.
void PopupSkin::InitText() {
    const DataMaster::LanguageType language = Instance<LocalManager>().langType;
    WriteCoverTexts(textCoverSkins, kSkinCoverStages, language);
    WriteCoverTexts(textCoverThemes, kWallCoverStages, language);
}

void PopupSkin::OnShown() {
    InitText();
    SetSkinMark();
    SetSkinUnlockCovers();
}

}  // namespace qv
