#include "screens/popup_tip.h"

#include <nlohmann/json.hpp>

#include "platform/fields.h"
#include "platform/tween.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"

namespace qv {

QV_REGISTER_BEHAVIOUR(PopupTip);

namespace {

// The tile types of the mini board, six kinds of three in rows of six: tiles 0, 6 and 17 are the first
// triple picked, 3, 14 and 15 the second; the queue of the shuffle page (tiles 0, 4, 3) holds the kinds of
// the three tiles gone from the board (15, 16, 17).
constexpr int kBoardTypes[PopupTip::iBoardTileCount] = {0, 3, 4, 1, 2, 5, 0, 4, 3, 5, 2, 5, 3, 4, 1, 1, 2, 0};
// The board of the shuffle page once shuffled: the kinds of tiles 0..14, in other places.
constexpr int kShuffledTypes[] = {5, 1, 3, 4, 0, 2, 3, 5, 4, 1, 3, 0, 2, 5, 4};
constexpr Color kPressedTint{0.85f, 0.85f, 0.85f, 1};
constexpr Color kWhite{1, 1, 1, 1};

// The tiles the first page picks, a triple at a time; each lands in the queue slot of its place here.
constexpr int kGameplayTriples[2][3] = {{0, 6, 17}, {3, 14, 15}};

Element* Holder(const Image* picture) {
    return picture->element()->parent();
}

// Where a holder stands on screen now. The frame's layout leaves hidden holders out, so it is laid out
// here: a slot is hidden until a tile lands in it.
Vec2 PlaceOf(const Image* picture) {
    Element* holder = Holder(picture);
    holder->LayoutSubtree();
    return holder->ScreenPosition();
}

void Park(Element* holder) {
    holder->rect.anchoredPosition = {0, 0};
}

// The pictures of the holders that are the children of `name`, each holder's "imageTile"; its
// "imageShadow" goes to `shadows`.
std::vector<Image*> PicturesIn(const Binder& b, std::string_view name, size_t count,
                               std::vector<Image*>& shadows) {
    std::vector<Element*> holders;
    b.BindArray(name, holders, count);
    std::vector<Image*> pictures;
    for (Element* holder : holders) {
        const Binder inHolder(*holder, "PopupTip");
        pictures.push_back(&inHolder.Find<Image>("imageTile"));
        shadows.push_back(&inHolder.Find<Image>("imageShadow"));
    }
    return pictures;
}

}  // namespace

void PopupTip::ListFields(Fields& f) {
    f.BoundChildren(QV_FIELD(arrayTutorials), iPageCount);
    f.BoundChildren(QV_FIELD(arrayTutorialButtons), iButtonCount);
    f.Bound(QV_FIELD(objNextButton));
    f.Bound(QV_FIELD(objTutorial4Frame));
    f.Handler(QV_OPERATION(PopupTip, ChangeNextTutorial));
}

void PopupTip::Bind(const Binder& b) {
    Behaviour::Bind(b);
    shadows_.clear();
    arrayTutorialSlotImage = PicturesIn(b, "arrayTutorialSlotImage", iBoardTileCount, shadows_);
    arrayTutorialQueue = PicturesIn(b, "arrayTutorialQueue", iQueueSlotCount, shadows_);
    arrayTutorialAnimSlotImage = PicturesIn(b, "arrayTutorialAnimSlotImage", iFlyingTileCount, shadows_);
    arrayTutorial4FrameImage = PicturesIn(b, "arrayTutorial4FrameImage", std::size(kShuffledTypes), shadows_);
}

void PopupTip::WriteJson(nlohmann::json& out) const {
    out["tutoIndex"] = tutoIndex;
}

void PopupTip::OnShown() {
    DressPictures();
    tutoIndex = -1;
    ChangeNextTutorial();
    objNextButton->SetActive(true);
}

void PopupTip::OnHidden() {
    StopRoutine(this, "PlayTutorialAnim");
    ResetAnimSlots();
}

// The skin may have changed since the popup last showed.
void PopupTip::DressPictures() {
    ResourceManager& art = Instance<ResourceManager>();
    for (size_t i = 0; i < arrayTutorialSlotImage.size(); ++i)
        arrayTutorialSlotImage[i]->SetSprite(art.GetSpriteTiles(kBoardTypes[i]));
    for (size_t i = 0; i < arrayTutorial4FrameImage.size(); ++i)
        arrayTutorial4FrameImage[i]->SetSprite(art.GetSpriteTiles(kShuffledTypes[i]));
    const std::shared_ptr<Sprite> shadow = art.GetSpriteTileShadow();
    for (Image* picture : shadows_)
        picture->SetSprite(shadow);
}

void PopupTip::ChangeNextTutorial() {
    ResetAnimSlots();
    tutoIndex = (tutoIndex + 1) % iPageCount;
    for (size_t i = 0; i < arrayTutorials.size(); ++i)
        arrayTutorials[i]->SetActive(static_cast<int>(i) == tutoIndex);
    ShowTutorialAnimation();
}

void PopupTip::ShowTutorialAnimation() {
    StopRoutine(this, "PlayTutorialAnim");
    StartRoutine(this, "PlayTutorialAnim", PlayTutorialAnim());
}

void PopupTip::ResetTutorialTiles() {
    for (Image* slot : arrayTutorialQueue)
        Holder(slot)->SetActive(false);
    for (Image* tile : arrayTutorialSlotImage)
        Holder(tile)->SetActive(true);
    objTutorial4Frame->SetActive(false);
    // A press cut short by a page change or a closing would leave its button grey.
    for (Image* button : arrayTutorialButtons)
        button->element()->color = kWhite;
}

void PopupTip::ResetAnimSlots() {
    for (Image* flying : arrayTutorialAnimSlotImage) {
        Element* holder = Holder(flying);
        Tweens::Kill(holder, false);
        holder->localScale = {fFlyingScale, fFlyingScale};
        Park(holder);
    }
}

// ---- The demonstrations: one run of the page's script after the other, until the page changes ----

Routine PopupTip::PlayTutorialAnim() {
    for (;;) {
        ResetTutorialTiles();
        ResetAnimSlots();
        switch (tutoIndex) {
            case 0:
                co_await PlayTutorialGameplay();
                break;
            case 1:
                co_await PlayTutorialTakeBack();
                break;
            case 2:
                co_await PlayTutorialAutoMatch();
                break;
            case 3:
                co_await PlayTutorialShuffle();
                break;
            default:
                co_return;
        }
    }
}

// Three alike vanish, twice.
Routine PopupTip::PlayTutorialGameplay() {
    co_await Wait(0.6);
    for (int triple = 0; triple < 2; ++triple) {
        if (triple > 0) ResetAnimSlots();
        for (int slot = 0; slot < 3; ++slot) {
            FlyToQueue(kGameplayTriples[triple][slot], slot, slot);
            co_await Wait(fFlyTime);
            LandOn(slot, arrayTutorialQueue[slot]);
            if (slot < 2) co_await Wait(0.3);
        }
        Vanish();
        co_await Wait(triple == 0 ? 0.6 : 1.2);
    }
}

// The last tile picked goes back to its place on the board.
Routine PopupTip::PlayTutorialTakeBack() {
    constexpr int kPicked[] = {17, 16, 15};
    for (int slot = 0; slot < 3; ++slot) {
        ShowInQueue(slot, kPicked[slot]);
        Holder(arrayTutorialSlotImage[kPicked[slot]])->SetActive(false);
    }
    co_await Wait(0.6);
    co_await PressButton(0);
    Image* slot = arrayTutorialQueue[2];
    Image* tile = arrayTutorialSlotImage[15];
    Holder(slot)->SetActive(false);
    Fly(0, slot, tile);
    co_await Wait(fFlyTime);
    LandOn(0, tile);
    co_await Wait(1.2);
}

// With one tile of a kind in the queue, the hint picks the other two of it.
Routine PopupTip::PlayTutorialAutoMatch() {
    ShowInQueue(0, 0);
    Holder(arrayTutorialSlotImage[0])->SetActive(false);
    co_await Wait(0.6);
    co_await PressButton(1);
    FlyToQueue(6, 1, 0);
    FlyToQueue(17, 2, 1);
    co_await Wait(fFlyTime);
    LandOn(0, arrayTutorialQueue[1]);
    LandOn(1, arrayTutorialQueue[2]);
    Vanish();
    co_await Wait(1.2);
}

// The board's tiles change places.
Routine PopupTip::PlayTutorialShuffle() {
    constexpr int kQueued[] = {0, 4, 3};
    for (int slot = 0; slot < 3; ++slot)
        ShowInQueue(slot, kQueued[slot]);
    for (int tile : {15, 16, 17})
        Holder(arrayTutorialSlotImage[tile])->SetActive(false);
    co_await Wait(0.9);
    co_await PressButton(2);
    objTutorial4Frame->SetActive(true);
    co_await Wait(1.2);
    co_await Wait(0.6);
}

// ---- The common moves ----

void PopupTip::Fly(int flying, const Image* from, const Image* to) {
    Image* picture = arrayTutorialAnimSlotImage[flying];
    picture->SetSprite(from->sprite);
    Holder(picture)->SetScreenPosition(PlaceOf(from));
    Tweens::MoveScreen(Holder(picture), PlaceOf(to), fFlyTime);
}

void PopupTip::LandOn(int flying, Image* onto) {
    Image* picture = arrayTutorialAnimSlotImage[flying];
    onto->SetSprite(picture->sprite);
    Holder(onto)->SetActive(true);
    Park(Holder(picture));
}

void PopupTip::FlyToQueue(int tile, int slot, int flying) {
    Holder(arrayTutorialSlotImage[tile])->SetActive(false);
    Fly(flying, arrayTutorialSlotImage[tile], arrayTutorialQueue[slot]);
}

void PopupTip::Vanish() {
    for (int i = 0; i < iFlyingTileCount; ++i) {
        Image* slot = arrayTutorialQueue[i];
        Image* picture = arrayTutorialAnimSlotImage[i];
        picture->SetSprite(slot->sprite);
        Holder(picture)->SetScreenPosition(PlaceOf(slot));
        Holder(slot)->SetActive(false);
        Tweens::Scale(Holder(picture), 0, fVanishTime);
    }
}

Routine PopupTip::PressButton(int button) {
    Element* picture = arrayTutorialButtons[button]->element();
    picture->color = kPressedTint;
    co_await Wait(fPressTime);
    picture->color = kWhite;
}

void PopupTip::ShowInQueue(int slot, int tile) {
    arrayTutorialQueue[slot]->SetSprite(arrayTutorialSlotImage[tile]->sprite);
    Holder(arrayTutorialQueue[slot])->SetActive(true);
}

}  // namespace qv
