#pragma once
// What the house ads put on screen, built from engine widgets as roots of the active scene: a full-screen
// card (a message for the game, a countdown, a close button) over everything, and a banner strip at the top
// centre. The views hold no state of the ads; the service fills them in.

#include <functional>
#include <string_view>

#include "platform/ads.h"
#include "platform/element.h"
#include "platform/ui.h"

namespace qv::local {

// Tells the service when the scene ends and takes the view with it.
class HouseAdLink : public Component {
  public:
    explicit HouseAdLink(std::function<void()> gone) : onGone(std::move(gone)) {}
    ~HouseAdLink() override {
        if (onGone) onGone();
    }
    std::string_view TypeName() const override { return "HouseAdLink"; }
    std::function<void()> onGone;
};

struct FullScreenAdView {
    Element* root = nullptr;
    Text* tag = nullptr;
    Text* message = nullptr;
    Text* countdown = nullptr;
    Button* card = nullptr;
    Button* close = nullptr;
    HouseAdLink* link = nullptr;
};

struct BannerAdView {
    Element* root = nullptr;
    Image* strip = nullptr;  // the full-width background behind the banner
    Button* card = nullptr;
    HouseAdLink* link = nullptr;
};

// Draw order among the scene's roots: the full-screen ad over the banner over every canvas of the game.
inline constexpr int kFullScreenAdSortingOrder = 10000;
inline constexpr int kBannerAdSortingOrder = 9000;

FullScreenAdView BuildFullScreenAdView(Element& sceneRoot);
// Sets the texts for an ad of this format; the close button shows at once for a rewarded ad and after
// the countdown for an interstitial.
void DressFullScreenAdView(const FullScreenAdView& view, AdFormat format);
void SetCountdownText(const FullScreenAdView& view, AdFormat format, int secondsLeft);
void SetCountdownEnded(const FullScreenAdView& view, AdFormat format);

// `height` in the canvas units of the game's 720 x 1280 layout.
BannerAdView BuildBannerAdView(Element& sceneRoot, float height);

}  // namespace qv::local
