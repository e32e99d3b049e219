// The lesson overlay of the first stages: the dimmed screen, the copy of the tile to tap, the highlighted
// item buttons, the pointing hand and the lesson's words. The round decides what it shows.

#include "platform/popup.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "screens/ui_manager.h"

namespace qv {

namespace {

// The hand glides from what it pointed at to what comes next, quick enough not to hold up a tap.
constexpr float kHandMoveSeconds = 0.25f;

// Puts the element's pivot on a screen place; its parent may not have been laid out since it was shown.
void PlaceOnScreen(Element* e, Vec2 screenPosition) {
    e->parent()->LayoutSubtree();
    e->SetScreenPosition(screenPosition);
}

}  // namespace

void UIManager::ShowTutorialPopup() {
    HideTutorialTile();
    for (Element* button : objTutorialButton)
        button->SetActive(false);
    objTutorialHand->SetActive(false);
    ShowTutorialText(-1);
    objPopupTutorial->Show();
}

void UIManager::HideTutorialPopup() {
    objPopupTutorial->Hide();
}

void UIManager::ShowTutorialButton(int index) {
    if (index < 1 || index > static_cast<int>(objTutorialButton.size())) return;
    Element* button = objTutorialButton[index - 1];
    button->SetActive(true);
    button->parent()->LayoutSubtree();
    PointTutorialHand(button->ScreenPosition());
}

void UIManager::ShowTutorialTile(std::shared_ptr<Sprite> picture, Vec2 screenPosition) {
    imageTutorialTile->SetSprite(std::move(picture));
    objTutorialTile->SetActive(true);
    PlaceOnScreen(objTutorialTile, screenPosition);
    PointTutorialHand(screenPosition);
}

void UIManager::HideTutorialTile() {
    objTutorialTile->SetActive(false);
}

void UIManager::ShowTutorialText(int lesson) {
    for (int i = 0; i < static_cast<int>(objTutorialTexts.size()); ++i)
        objTutorialTexts[i]->SetActive(i == lesson);
}

void UIManager::PointTutorialHand(Vec2 screenPosition) {
    Tweens::Kill(objTutorialHand);
    if (!objTutorialHand->activeSelf()) {
        objTutorialHand->SetActive(true);
        PlaceOnScreen(objTutorialHand, screenPosition);
        return;
    }
    Tweens::MoveScreen(objTutorialHand, screenPosition, kHandMoveSeconds);
}

}  // namespace qv
