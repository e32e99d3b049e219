#include "platform/local/house_ad_views.h"

#include <algorithm>
#include <string>

#include "platform/sprite.h"

namespace qv::local {

namespace {

constexpr Vec2 kReference{720, 1280};
constexpr Color kInk{0.227f, 0.247f, 0.333f, 1};   // the game's dark caption colour
constexpr Color kMuted{0.42f, 0.44f, 0.53f, 1};    // its lead-text colour
constexpr Color kAccent{0.76f, 0.25f, 0.05f, 1};   // the logo's orange
constexpr Color kDim{0.03f, 0.02f, 0.08f, 0.85f};  // behind the card
constexpr Color kWhite{1, 1, 1, 1};
// A banner keeps the 320 x 50 shape of a phone banner.
constexpr float kBannerAspect = 6.4f;

Element& Root(Element& sceneRoot, const char* name, int sortingOrder) {
    Element& root = sceneRoot.AddChild(name);
    root.sortingOrder = sortingOrder;
    root.Add<CanvasScaler>().referenceResolution = kReference;
    return root;
}

Element& Place(Element& parent, const char* name, Vec2 anchor, Vec2 position, Vec2 size) {
    Element& e = parent.AddChild(name);
    e.rect.anchorMin = e.rect.anchorMax = anchor;
    e.rect.anchoredPosition = position;
    e.rect.sizeDelta = size;
    return e;
}

void Stretch(Element& e) {
    e.rect.anchorMin = {0, 0};
    e.rect.anchorMax = {1, 1};
    e.rect.sizeDelta = {0, 0};
}

Image& Picture(Element& e, const char* sprite, Color color, bool takesHits) {
    Image& image = e.Add<Image>();
    if (sprite) image.sprite = Sprite::Load(sprite);
    e.color = color;
    image.raycastTarget = takesHits;
    return image;
}

void Sliced(Image& image) {
    image.type = Image::Type::Sliced;
    image.border = 28;
}

Text& Caption(Element& e, Color color, int fontSize, bool bold) {
    Text& text = e.Add<Text>();
    e.color = color;
    text.fontSize = fontSize;
    text.bold = bold;
    return text;
}

}  // namespace

FullScreenAdView BuildFullScreenAdView(Element& sceneRoot) {
    FullScreenAdView view;
    Element& root = Root(sceneRoot, "HouseAdOverlay", kFullScreenAdSortingOrder);
    view.root = &root;
    view.link = &root.Add<HouseAdLink>(nullptr);
    // The ad keeps the back key from the game under it.
    root.Add<BackKeyTrap>();

    // The dim layer takes every tap that misses the card, so nothing under the ad reacts.
    Element& dim = root.AddChild("imageHouseAdDim");
    Stretch(dim);
    Picture(dim, nullptr, kDim, true);

    Element& card = Place(root, "imageHouseAdCard", {0.5f, 0.5f}, {0, 0}, {620, 820});
    Sliced(Picture(card, "panel", kWhite, true));
    view.card = &card.Add<Button>();
    view.card->pressedScale = 1;

    view.tag = &Caption(Place(card, "textHouseAdTag", {0.5f, 1}, {0, -50}, {560, 40}), kMuted, 24, true);
    Element& logo = Place(card, "imageHouseAdLogo", {0.5f, 1}, {0, -250}, {500, 300});
    Picture(logo, "splash_logo", kWhite, false).preserveAspect = true;
    view.message =
        &Caption(Place(card, "textHouseAdMessage", {0.5f, 1}, {0, -500}, {540, 150}), kInk, 32, true);
    view.countdown =
        &Caption(Place(card, "textHouseAdCountdown", {0.5f, 0}, {0, 200}, {540, 50}), kAccent, 28, true);

    Element& close = Place(card, "buttonHouseAdClose", {0.5f, 0}, {0, 95}, {280, 88});
    Sliced(Picture(close, "button", kAccent, true));
    view.close = &close.Add<Button>();
    Element& label = close.AddChild("textHouseAdClose");
    Stretch(label);
    Caption(label, kWhite, 32, true).SetText("Close");
    return view;
}

void DressFullScreenAdView(const FullScreenAdView& view, AdFormat format) {
    const bool rewarded = format == AdFormat::Rewarded;
    view.tag->SetText(rewarded ? "Rewarded ad" : "Ad");
    view.message->SetText(rewarded ? "Watch to the end and your reward is on its way!"
                                   : "A new chapter of tiles is waiting for you in Quorvel.");
    view.close->element()->SetActive(rewarded);
}

void SetCountdownText(const FullScreenAdView& view, AdFormat format, int secondsLeft) {
    const std::string seconds = std::to_string(secondsLeft);
    view.countdown->SetText(format == AdFormat::Rewarded ? "Reward in " + seconds + " s"
                                                         : "You can close this in " + seconds + " s");
}

void SetCountdownEnded(const FullScreenAdView& view, AdFormat format) {
    view.countdown->SetText(format == AdFormat::Rewarded ? "Reward earned!" : "");
    view.close->element()->SetActive(true);
}

BannerAdView BuildBannerAdView(Element& sceneRoot, float height) {
    BannerAdView view;
    Element& root = Root(sceneRoot, "HouseAdBanner", kBannerAdSortingOrder);
    view.root = &root;
    view.link = &root.Add<HouseAdLink>(nullptr);

    Element& strip = root.AddChild("imageHouseAdBannerStrip");
    strip.rect.anchorMin = {0, 1};
    strip.rect.anchorMax = {1, 1};
    strip.rect.pivot = {0.5f, 1};
    strip.rect.sizeDelta = {0, height};
    view.strip = &Picture(strip, nullptr, {0, 0, 0, 0}, true);

    const float width = std::min(kReference.x, height * kBannerAspect);
    Element& card = Place(strip, "imageHouseAdBanner", {0.5f, 0.5f}, {0, 0}, {width - 8, height - 8});
    Sliced(Picture(card, "panel", kWhite, true));
    view.card = &card.Add<Button>();
    view.card->pressedScale = 1;
    Element& text = card.AddChild("textHouseAdBanner");
    Stretch(text);
    Caption(text, kInk, std::max(12, static_cast<int>(height * 0.3f)), true)
        .SetText("Quorvel · match three, clear the board!");
    return view;
}

}  // namespace qv::local
