/*
 * Draws the share card and answers its buttons. The widgets are built once for a scene, hidden,
 * and refilled each time the card is opened; the pointers to them are set during the build, which
 * therefore comes before any other call. Opening keeps a copy of the content, loads the picture,
 * sets the texts and then shows the card. Copying the link and opening the picture work from that
 * kept copy and put their outcome on the status line.
 */
#include "platform/local/share_card.h"

#include <iostream>

#include "platform/local/desktop.h"
#include "platform/local/overlay_widgets.h"
#include "platform/scene.h"
#include "platform/sdl/png.h"
#include "platform/sprite.h"
#include "platform/ui.h"

namespace qv {

// The card is built from the local services' widgets.
using namespace local;

namespace {

constexpr Vec2 kTop{0.5f, 1}, kCentre{0.5f, 0.5f};
constexpr Color kDim{0, 0, 0, 0.6f};
constexpr Color kPictureFrame{0.894f, 0.906f, 0.937f, 1};
constexpr Color kActionButton{0.239f, 0.647f, 1, 1};
constexpr Color kCloseButton{0.604f, 0.639f, 0.71f, 1};
constexpr float kPanelWidth = 640, kPanelHeight = 1100;
// Leaves 30 on each side of the 640 wide panel.
constexpr float kTextWidth = 580;
// The frame keeps a phone screen's shape; the picture keeps its own inside it.
constexpr Vec2 kPictureSize{320, 570};
constexpr float kBorder = 28, kButtonBorder = 24;

}  // namespace

ShareCard* ShareCard::OfActiveScene() {
    return OverlayOfActiveScene<ShareCard>("ShareOverlay", kSortingOrder,
                                           [](ShareCard& made, Element& overlay) { made.Build(overlay); });
}

void ShareCard::Open(const ShareContent& content) {
    // Copied because the buttons need the link and the file long after this call has returned.
    content_ = content;
    std::string error;
    SDL_Surface* pixels = sdl::ReadArgbPng(content.file.string(), error);
    if (!pixels) std::cerr << "quorvel: the share card cannot show " << content.file << ": " << error << "\n";
    picture_->sprite = pixels ? std::make_shared<Sprite>("shared_img", pixels) : nullptr;
    // Exactly one of the picture and the note in its place is active, whichever way the read went.
    picture_->element()->SetActive(pixels != nullptr);
    pictureMissing_->element()->SetActive(pixels == nullptr);
    subject_->SetText(content.subject);
    link_->SetText(content.text);
    // Clears the outcome left from the last time the card was open.
    SetStatus("");
    card_->SetActive(true);
}

void ShareCard::Close() {
    card_->SetActive(false);
    // A screen-sized picture is not kept while nobody sees it.
    picture_->sprite = nullptr;
}

bool ShareCard::IsOpen() const {
    return card_->activeSelf();
}

void ShareCard::CopyLink() {
    std::string error;
    // The condition is evaluated before either branch, so `error` is already filled when the
    // message is put together.
    SetStatus(CopyToClipboard(content_.text, error) ? "Link copied" : "Cannot copy the link: " + error);
}

void ShareCard::OpenPicture() {
    std::string error;
    SetStatus(OpenInViewer(content_.file, error) ? "Opening the picture..."
                                                 : "Cannot open the picture: " + error);
}

// This refers to the image's own pointer, which the next Open or Close changes; a caller that
// wants to keep the picture copies the pointer.
const std::shared_ptr<Sprite>& ShareCard::picture() const {
    return picture_->sprite;
}

const std::string& ShareCard::status() const {
    return status_->text();
}

void ShareCard::SetStatus(std::string status) {
    status_->SetText(std::move(status));
}

// A dim layer that keeps taps from the game, and the panel: title, picture, subject, link, a status line
// and the buttons.
void ShareCard::Build(Element& overlay) {
    // The screen is a child of the overlay, so hiding it leaves the element that carries this
    // component active.
    card_ = &Fill(overlay, "ShareScreen");
    card_->color = kDim;
    AddPicture(*card_, "", 0, true);
    card_->Add<BackKeyTrap>().onBack = [this] { Close(); };

    Element& panel = Place(*card_, "imagePanel", kCentre, {0, 0}, {kPanelWidth, kPanelHeight});
    AddPicture(panel, "panel", kBorder, true);
    AddCaption(Place(panel, "textTitle", kTop, {0, -60}, {kTextWidth, 60}), "Share", 42, kInk,
               Text::Align::MiddleCenter, true);

    // The y is -115 - 570 / 2 = -400, half the picture's height below -115. The frame is 336 by
    // 586, 16 more than the picture each way, which shows as a border around it.
    Element& frame = Place(panel, "imagePictureFrame", kTop, {0, -115 - kPictureSize.y / 2},
                           {kPictureSize.x + 16, kPictureSize.y + 16});
    frame.color = kPictureFrame;
    AddPicture(frame, "", 0, false);
    Element& picture = Place(frame, "imagePicture", kCentre, {0, 0}, kPictureSize);
    picture_ = &AddPicture(picture, "", 0, false);
    picture_->preserveAspect = true;
    pictureMissing_ = &AddCaption(Fill(frame, "textNoPicture"), "The picture cannot be shown", 26, kMuted);

    subject_ = &AddCaption(Place(panel, "textSubject", kTop, {0, -735}, {kTextWidth, 50}), "", 36, kInk,
                           Text::Align::MiddleCenter, true);
    link_ = &AddCaption(Place(panel, "textLink", kTop, {0, -785}, {kTextWidth, 40}), "", 28, kMuted);
    status_ = &AddCaption(Place(panel, "textStatus", kTop, {0, -830}, {kTextWidth, 36}), "", 24, kMuted);

    // The two positions are 290 apart and each button is 270 wide, which leaves a gap of 20;
    // together they take 560 of the panel's 640.
    AddButton(panel, "buttonCopyLink", {-145, -915}, 270, "Copy link", &ShareCard::CopyLink);
    AddButton(panel, "buttonOpenPicture", {145, -915}, 270, "Open picture", &ShareCard::OpenPicture);
    AddButton(panel, "buttonClose", {0, -1025}, 260, "Close", &ShareCard::Close).color = kCloseButton;
    // The card starts hidden, and Open shows it once it has content.
    card_->SetActive(false);
}

// The action is a pointer to a member function, so all the buttons share this wiring. The element
// is returned so that the caller can change its look, as the close button does with its colour.
Element& ShareCard::AddButton(Element& panel, std::string name, Vec2 position, float width,
                              std::string caption, void (ShareCard::*action)()) {
    Element& button = Place(panel, std::move(name), kTop, position, {width, 90});
    button.color = kActionButton;
    AddPicture(button, "button", kButtonBorder, true);
    // The button lives inside this component's element, so it never outlives `this`.
    button.Add<Button>().onClick = [this, action] { (this->*action)(); };
    // The caption gets 20 less than the button's width, 250 for a button of 270, and shrinks if
    // its text needs more.
    AddCaption(Place(button, "textCaption", kCentre, {0, 4}, {width - 20, 76}), std::move(caption), 30,
               kWhite, Text::Align::MiddleCenter, true)
        .shrinkToFit = true;
    return button;
}

}  // namespace qv
