// The screenshot share: the picture written to the cache folder and shown on the share card, the card's
// buttons, and a cache folder that cannot be written.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <fstream>

#include "platform/files.h"
#include "platform/headless/headless.h"
#include "platform/local/desktop.h"
#include "platform/local/share_card.h"
#include "platform/sprite.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "screens/menu_manager.h"
#include "support/main_scene.h"
#include "support/picture.h"

namespace qv {
namespace {

PlayerInfoManager& player() {
    return Instance<PlayerInfoManager>();
}

std::filesystem::path SharedImage() {
    return Files::CacheDir() / PlayerInfoManager::kSharedImageName;
}

// The card's picture as it will be drawn.
std::vector<uint32_t> CardPixels(ShareCard& card) {
    SDL_Surface* s = card.picture()->surface();
    std::vector<uint32_t> pixels(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * s->w],
                    static_cast<const char*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * sizeof(uint32_t));
    return pixels;
}

void Tap(Element& parent, const std::string& path) {
    Element* button = parent.Find(path);
    ASSERT_NE(button, nullptr) << path;
    button->Get<Button>()->Click();
}

class ShareTest : public test::MainSceneTest {
  protected:
    // Taps the menu's share button and waits for the card.
    ShareCard& ShareFromMenu() {
        Tap(*player().objMenuCanvas, "objButtonMenuShare");
        EXPECT_TRUE(headless::RunUntil([] { return ShareCard::OfActiveScene()->IsOpen(); }, 1));
        return *ShareCard::OfActiveScene();
    }
};

TEST_F(ShareTest, TwoSharesInARowOverwriteThePictureAndTheSecondCardShowsTheNewerOne) {
    ShareCard& card = ShareFromMenu();
    const RenderTexture first = test::ReadPng(SharedImage());
    ASSERT_FALSE(first.pixels.empty());
    EXPECT_EQ(card.content().file, SharedImage());
    EXPECT_EQ(card.content().subject, "Quorvel");
    EXPECT_EQ(card.content().text, "https://quorvel.example/play");
    EXPECT_EQ(CardPixels(card), first.pixels);

    // The menu changes under the card: the quit popup covers it.
    Instance<MenuManager>().ShowQuitPopup();
    game.RunFor(0.5);
    // The card over the game is no part of the main camera's picture.
    player().ShareScreenshot();
    game.Frames(3);
    const RenderTexture second = test::ReadPng(SharedImage());
    // The popup's dim layer darkens the whole menu in the newer picture; the card over the game, light where
    // it is not its dim layer, is no part of the camera's picture, and neither its own dim layer.
    const auto brightness = [](uint32_t p) { return test::Red(p) + test::Green(p) + test::Blue(p); };
    for (const auto& [x, y] : {std::pair{10, 640}, std::pair{710, 300}, std::pair{360, 1270}}) {
        EXPECT_LT(brightness(second.At(x, y)) * 10, brightness(first.At(x, y)) * 6) << x << "," << y;
        EXPECT_GT(brightness(second.At(x, y)) * 10, brightness(first.At(x, y)) * 2) << x << "," << y;
    }
    EXPECT_NE(second.pixels, first.pixels);
    ASSERT_TRUE(card.IsOpen());
    EXPECT_EQ(CardPixels(card), second.pixels);
}

TEST_F(ShareTest, TheCardCopiesTheLinkOpensThePictureAndClosesOnItsButtonOrTheBackKey) {
    ShareCard& card = ShareFromMenu();
    Element& panel = *card.element()->Find("ShareScreen/imagePanel");
    Tap(panel, "buttonCopyLink");
    EXPECT_EQ(local::ClipboardText(), "https://quorvel.example/play");
    EXPECT_EQ(card.status(), "Link copied");
    Tap(panel, "buttonOpenPicture");
    ASSERT_FALSE(local::OpenedFiles().empty());
    EXPECT_EQ(local::OpenedFiles().back(), SharedImage());
    Tap(panel, "buttonClose");
    EXPECT_FALSE(card.IsOpen());

    ShareFromMenu();
    PressBack();
    EXPECT_FALSE(card.IsOpen());
    EXPECT_FALSE(Instance<MenuManager>().IsActiveQuitPopup()) << "the card took the key, not the menu";
}

TEST_F(ShareTest, ACacheFolderThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    // A file where the cache folder should be: no folder can be made there, for root too.
    const std::filesystem::path blocked = Files::DataDir() / "not_a_folder";
    std::ofstream(blocked) << "x";
    Files::Configure(Files::DataDir(), blocked);

    testing::internal::CaptureStderr();
    for (int share = 0; share < 2; ++share) {
        player().ShareScreenshot();
        game.RunFor(0.2);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_NE(log.find("cannot share the screenshot"), std::string::npos) << log;
    EXPECT_NE(log.find(blocked.string()), std::string::npos) << log;
    EXPECT_FALSE(ShareCard::OfActiveScene()->IsOpen());

    PressBack();
    EXPECT_TRUE(Instance<MenuManager>().IsActiveQuitPopup());
}

}  // namespace
}  // namespace qv
