#pragma once
// The how-to-play popup's content: four pages, each with a looping demonstration on a mini board drawn with
// the tile pictures of the skin in use (three alike vanish, take back, auto match, shuffle). The pieces are
// widgets of the scene; the demonstrations are fixed scripts over them, and no game rule runs.

#include <vector>

#include "platform/routine.h"
#include "platform/scene.h"

namespace qv {

class Image;

class PopupTip : public Behaviour {
  public:
    static constexpr int iPageCount = 4;
    // The mini board's pictures, the queue's slots, the flying tiles and the item buttons of the scene.
    static constexpr int iBoardTileCount = 18;
    static constexpr int iQueueSlotCount = 7;
    static constexpr int iFlyingTileCount = 3;
    static constexpr int iButtonCount = 3;
    // A flying tile at rest: at this scale its picture is the size of a mini-board tile.
    static constexpr float fFlyingScale = 0.43f;
    static constexpr float fFlyTime = 0.6f;
    static constexpr float fVanishTime = 0.3f;
    static constexpr float fPressTime = 0.3f;

    std::string_view TypeName() const override { return "PopupTip"; }
    void ListFields(Fields& f) override;
    // The pictures are found inside their holders as the scene starts.
    void Bind(const Binder& b) override;
    void WriteJson(nlohmann::json& out) const override;

    // The popup was just shown: page 0 from the first step of its run, with the skin's pictures.
    void OnShown();
    // The popup was just hidden: the demonstration stops with it.
    void OnHidden();

    void ChangeNextTutorial();
    void ShowTutorialAnimation();
    void ResetTutorialTiles();
    void ResetAnimSlots();

    // Each a picture inside its holder: showing, hiding, moving and scaling act on the holder.
    std::vector<Image*> arrayTutorialAnimSlotImage;  // the flying tiles
    std::vector<Image*> arrayTutorialButtons;        // 0 take back, 1 auto match, 2 shuffle
    std::vector<Image*> arrayTutorialQueue;          // slots 0, 1, 2 are used
    std::vector<Element*> arrayTutorials;            // the pages
    std::vector<Image*> arrayTutorialSlotImage;      // the mini board
    Element* objNextButton = nullptr;
    Element* objTutorial4Frame = nullptr;  // the mini board once shuffled
    std::vector<Image*> arrayTutorial4FrameImage;
    int tutoIndex = -1;

  private:
    Routine PlayTutorialAnim();
    Routine PlayTutorialGameplay();
    Routine PlayTutorialTakeBack();
    Routine PlayTutorialAutoMatch();
    Routine PlayTutorialShuffle();

    // The common moves of the scripts. A flying tile takes the picture it carries from where it starts.
    void Fly(int flying, const Image* from, const Image* to);
    void LandOn(int flying, Image* onto);
    void FlyToQueue(int tile, int slot, int flying);
    void Vanish();
    Routine PressButton(int button);
    // Queue slot `slot` shown with mini-board tile `tile`'s picture, that tile hidden.
    void ShowInQueue(int slot, int tile);
    void DressPictures();

    std::vector<Image*> shadows_;  // under every tile picture of the popup
};

}  // namespace qv
