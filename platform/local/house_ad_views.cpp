/*
 * Assembles the two ad screens from engine widgets and returns the pointers needed to drive them.
 * Each build makes a new root under the given scene root, with its own scaler and draw order, and
 * leaves the callbacks for the caller to fill in. A full-screen card is built, dressed for a
 * format, given its countdown texts and then ended, which makes the close button available. The
 * elements belong to the scene, so the returned pointers hold only as long as it does.
 */
#include "platform/local/house_ad_views.h"

#include <algorithm>
#include <string>

#include "platform/local/overlay_widgets.h"

namespace qv::local {

namespace {

constexpr Vec2 kReference{720, 1280};
constexpr Color kAccent{0.76f, 0.25f, 0.05f, 1};   // the logo's orange
constexpr Color kDim{0.03f, 0.02f, 0.08f, 0.85f};  // behind the card
constexpr float kBorder = 28;
// A banner keeps the 320 x 50 shape of a phone banner.
constexpr float kBannerAspect = 6.4f;

Element& Root(Element& sceneRoot, const char* name, int sortingOrder) {
    Element& root = sceneRoot.AddChild(name);
    root.sortingOrder = sortingOrder;
    CanvasScaler& scaler = root.Add<CanvasScaler>();
    scaler.referenceResolution = kReference;
    // The card stays whole and the banner keeps its height in the game's units in a landscape window too.
    scaler.screenMatchMode = CanvasScaler::ScreenMatchMode::Expand;
    return root;
}

}  // namespace

FullScreenAdView BuildFullScreenAdView(Element& sceneRoot) {
    FullScreenAdView view;
    Element& root = Root(sceneRoot, "HouseAdOverlay", kFullScreenAdSortingOrder);
    view.root = &root;
    // The link starts with no callback, so nobody is told of the view's end until the caller sets
    // onGone.
    view.link = &root.Add<HouseAdLink>(nullptr);
    // The ad keeps the back key from the game under it.
    root.Add<BackKeyTrap>();

    // The dim layer takes every tap that misses the card, so nothing under the ad reacts.
    Element& dim = Fill(root, "imageHouseAdDim");
    dim.color = kDim;
    AddPicture(dim, "", 0, true);

    Element& card = Place(root, "imageHouseAdCard", {0.5f, 0.5f}, {0, 0}, {620, 820});
    AddPicture(card, "panel", kBorder, true);
    view.card = &card.Add<Button>();
    // A scale of 1 keeps the large card at its size while it is pressed.
    view.card->pressedScale = 1;

    // The tag, message and countdown start empty because one card serves both formats; the
    // functions below write them.
    view.tag = &AddCaption(Place(card, "textHouseAdTag", {0.5f, 1}, {0, -50}, {560, 40}), "", 24, kMuted,
                           Text::Align::MiddleCenter, true);
    Element& logo = Place(card, "imageHouseAdLogo", {0.5f, 1}, {0, -250}, {500, 300});
    AddPicture(logo, "splash_logo", 0, false).preserveAspect = true;
    view.message = &AddCaption(Place(card, "textHouseAdMessage", {0.5f, 1}, {0, -500}, {540, 150}), "", 32,
                               kInk, Text::Align::MiddleCenter, true);
    view.countdown = &AddCaption(Place(card, "textHouseAdCountdown", {0.5f, 0}, {0, 200}, {540, 50}), "", 28,
                                 kAccent, Text::Align::MiddleCenter, true);

    Element& close = Place(card, "buttonHouseAdClose", {0.5f, 0}, {0, 95}, {280, 88});
    close.color = kAccent;
    AddPicture(close, "button", kBorder, true);
    view.close = &close.Add<Button>();
    AddCaption(Fill(close, "textHouseAdClose"), "Close", 32, kWhite, Text::Align::MiddleCenter, true);
    return view;
}

// Call this before each showing: a reused card still has the texts and close button of the ad
// before it.
void DressFullScreenAdView(const FullScreenAdView& view, AdFormat format) {
    const bool rewarded = format == AdFormat::Rewarded;
    view.tag->SetText(rewarded ? "Rewarded ad" : "Ad");
    view.message->SetText(rewarded ? "Watch to the end and your reward is on its way!"
                                   : "A new chapter of tiles is waiting for you in Quorvel.");
    // For an interstitial this hides the button again that SetCountdownEnded showed last time.
    view.close->element()->SetActive(rewarded);
}

void SetCountdownText(const FullScreenAdView& view, AdFormat format, int secondsLeft) {
    const std::string seconds = std::to_string(secondsLeft);
    view.countdown->SetText(format == AdFormat::Rewarded ? "Reward in " + seconds + " s"
                                                         : "You can close this in " + seconds + " s");
}

// An interstitial's line is emptied, as the close button now says enough; a rewarded ad's button
// was already there.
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
    // The anchors span the full width at the top edge, so a sizeDelta of 0 in x means exactly that
    // width, while y is the strip's whole height.
    strip.rect.anchorMin = {0, 1};
    strip.rect.anchorMax = {1, 1};
    strip.rect.pivot = {0.5f, 1};
    strip.rect.sizeDelta = {0, height};
    strip.color = {0, 0, 0, 0};
    view.strip = &AddPicture(strip, "", 0, true);
    // The game lays out its controls below the banner while it is shown.
    strip.Add<ReservedStrip>();

    // A height of 50 gives a width of 320; from 112.5 upwards the width stays at 720. The card is
    // then 8 units smaller each way, which leaves a margin of 4 on every side.
    const float width = std::min(kReference.x, height * kBannerAspect);
    Element& card = Place(strip, "imageHouseAdBanner", {0.5f, 0.5f}, {0, 0}, {width - 8, height - 8});
    AddPicture(card, "panel", kBorder, true);
    view.card = &card.Add<Button>();
    view.card->pressedScale = 1;
    // The font is three tenths of the height but at least 12: a height of 50 gives 15, and 40 or
    // less gives 12.
    AddCaption(Fill(card, "textHouseAdBanner"), "Quorvel · match three, clear the board!",
               std::max(12, static_cast<int>(height * 0.3f)), kInk, Text::Align::MiddleCenter, true);
    return view;
}

}  // namespace qv::local
