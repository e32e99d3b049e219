#pragma once
// The theme popup's content: the list of tile skins, the list of walls and the pattern view, behind three
// tab toggles; the selection marks on the chosen skin and wall; and the covers that keep the slots of
// items not yet unlocked from being tapped, each naming the chapter that unlocks it.

#include <iterator>
#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class ScrollView;
class Text;
class Toggle;

// Marks an element as one slot of a theme list: slot k of a list stands for selection index k.
class SlotSkin : public Behaviour {
  public:
    std::string_view TypeName() const override { return "SlotSkin"; }
};

class PopupSkin : public Behaviour {
  public:
    // A cover is shown while the last cleared stage is below its threshold, the last stage of the chapter
    // before the one that unlocks its item.
    static constexpr int kSkinCoverStages[] = {7, 79, 159};
    static constexpr int kWallCoverStages[] = {19, 99, 179, 239, 299, 359, 419};
    static constexpr int iSkinCoverCount = std::size(kSkinCoverStages);
    static constexpr int iWallCoverCount = std::size(kWallCoverStages);
    // The tab toggles, in their order on screen.
    static constexpr int iToggleSkin = 0, iToggleWall = 1, iTogglePattern = 2, iToggleCount = 3;

    std::string_view TypeName() const override { return "PopupSkin"; }
    void ListFields(Fields& f) override;
    // Each cover's text is found inside it as the scene starts.
    void Bind(const Binder& b) override;

    void SetSkinTile(int indexTemp);
    void SetSkinWall(int indexTemp);
    void SetSkinPattern(int indexTemp);
    void ShowScrollSkinTile();
    void ShowScrollSkinWall();
    void ShowScrollSkinPattern();
    void SetToggleButtons();
    void SetSkinMark();
    void SetSkinUnlockCovers();
    void InitText();
    // The popup was just shown: its texts, marks and covers follow the progress of this moment.
    void OnShown();
    // A tab toggle changed: an "on" one shows its view and switches the others off; a tap on the tab
    // already on leaves it on, as one of a group of tabs.
    void OnChangedToggle(int toggle, bool isOn);

    std::vector<SlotSkin*> listSlotSkinTiles;
    std::vector<SlotSkin*> listSlotSkinWalls;
    ScrollView* scrollSkinTile = nullptr;
    ScrollView* scrollSkinWall = nullptr;
    Element* skinMarkTile = nullptr;
    Element* skinMarkWall = nullptr;
    std::vector<Element*> objCoverSkins;
    std::vector<Element*> objCoverThemes;
    std::vector<Text*> textCoverSkins;
    std::vector<Text*> textCoverThemes;
    std::vector<Toggle*> toggleButtons;
    // The patterns' previews, shown exactly while both lists are hidden.
    Element* objPatternView = nullptr;

  private:
    Routine PlaySetToggleButtons();
    // Only one of the skin list, the wall list and the pattern view is shown.
    void ShowView(bool isTile, bool isWall);
};

}  // namespace qv
