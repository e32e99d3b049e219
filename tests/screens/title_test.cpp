/*
 * Starts the title scene on a headless game with a chosen window size and language, then follows
 * it until the main scene takes over. The language override has to be set before the scene loads,
 * because the caption and the agreement frame are settled by then. Korean without a stored
 * agreement holds the loading back until both marks are ticked; the other path tested, English,
 * loads at once. Waiting is done on the game's clock with RunFor and Frames.
 */
#include "screens/title.h"

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/time.h"
#include "progress/stored_keys.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

// The ratio is height over width, so 2340 / 1080 gives 2.1666667. The match is 0 for that tall
// screen and 1 for 16:9 and squarer ones.
struct ScreenCase {
    int width, height;
    float ratio;
    float match;
};

class TitleScreenTest : public ::testing::TestWithParam<ScreenCase> {};

// Both values are read with no frame run after LoadScene, so they must be in place as soon as the
// scene is loaded.
TEST_P(TitleScreenTest, StoresTheRatioAndMatchesTheCanvas) {
    const ScreenCase c = GetParam();
    test::HeadlessGame game(c.width, c.height);
    System::SetLanguageOverride("en");
    SceneManager::Get().LoadScene("Title");
    EXPECT_FLOAT_EQ(keys::DisplayRatio.Read(), c.ratio);
    EXPECT_EQ(Instance<Title>().canvasScaler->matchWidthOrHeight, c.match);
}

INSTANTIATE_TEST_SUITE_P(Screens, TitleScreenTest,
                         ::testing::Values(ScreenCase{1080, 2340, 2.1666667f, 0},
                                           ScreenCase{1080, 1920, 1.7777778f, 1},
                                           ScreenCase{720, 1280, 1.7777778f, 1},
                                           ScreenCase{1536, 2048, 1.3333334f, 1}));

// The match goes from 1 to 0 and back to 1 as the window changes, each time within one frame. The
// stored ratio keeps that of the first window, 800 / 450.
TEST(TitleResizeTest, TheCanvasFollowsTheWindowWhileTheStoredRatioStays) {
    test::HeadlessGame game(450, 800);
    System::SetLanguageOverride("en");
    SceneManager::Get().LoadScene("Title");
    CanvasScaler& canvas = *Instance<Title>().canvasScaler;
    EXPECT_EQ(canvas.matchWidthOrHeight, 1);
    game.Resize(1080, 2340);
    game.Frames(1);
    EXPECT_EQ(canvas.matchWidthOrHeight, 0);
    game.Resize(1280, 720);
    game.Frames(1);
    EXPECT_EQ(canvas.matchWidthOrHeight, 1);
    EXPECT_FLOAT_EQ(keys::DisplayRatio.Read(), 800.0f / 450);
}

class TitleTest : public ::testing::Test {
  protected:
    // Can be called again within one test: each call loads the title afresh in the given language.
    void StartTitle(const std::string& lang) {
        System::SetLanguageOverride(lang);
        SceneManager::Get().LoadScene("Title");
    }
    std::string ActiveScene() const { return SceneManager::Get().active()->name(); }
    // Declared before the game because the game is built with its path. Members are destroyed in
    // reverse order, so the directory also outlives the game that uses it.
    test::TempDir dir;
    test::HeadlessGame game{720, 1280, dir.path()};
};

TEST_F(TitleTest, CaptionFollowsTheSystemLanguage) {
    const std::pair<std::string, std::string> cases[] = {
        {"ko", "로딩 중"},          {"ja", "ロード中"},    {"zh-Hans", "载入中"}, {"zh-Hant", "載入中"},
        {"ar", "يتم التحميل الآن"}, {"hi", "Now Loading"}, {"en", "Now Loading"}, {"de", "Lädt"},
    };
    for (const auto& [lang, caption] : cases) {
        StartTitle(lang);
        EXPECT_EQ(Instance<Title>().textNowLoading->text(), caption) << lang;
    }
}

TEST_F(TitleTest, KoreanFirstRunAsksForBothAgreements) {
    StartTitle("ko");
    Title& title = Instance<Title>();
    ASSERT_TRUE(title.isRequireAgreement);
    EXPECT_TRUE(title.objAgreementFrame->activeSelf());
    EXPECT_FALSE(title.objAgreementMarks[0]->activeSelf());
    EXPECT_FALSE(title.objAgreementMarks[1]->activeSelf());

    // One mark ticked twice is unticked again: nothing loads.
    title.OnClickedAgreementOKButton(0);
    // Mark 0 goes on and off again, and index 2 is neither of the two marks, so the agreement is
    // still open after these clicks.
    title.OnClickedAgreementOKButton(0);
    title.OnClickedAgreementOKButton(2);
    game.RunFor(2);
    EXPECT_FALSE(SceneManager::Get().loading());
    EXPECT_EQ(ActiveScene(), "Title");
    EXPECT_FALSE(Prefs::HasKey(keys::Agreement.name));

    // Both marks are off at this point, so one click on each completes the pair, in either order
    // of index. The answer is stored and the frame hidden within the second click, before a frame
    // runs.
    title.OnClickedAgreementOKButton(1);
    title.OnClickedAgreementOKButton(0);
    EXPECT_EQ(test::Stored(keys::Agreement), 1);
    EXPECT_FALSE(title.objAgreementFrame->activeSelf());
    game.RunFor(3);
    EXPECT_EQ(ActiveScene(), "MainScene");

    // The next start skips the frame and goes straight on to loading.
    game.Restart();
    // Checked before the title loads again, so the 1 can only come from the run before the
    // restart.
    EXPECT_EQ(test::Stored(keys::Agreement), 1);
    StartTitle("ko");
    EXPECT_FALSE(Instance<Title>().isRequireAgreement);
    EXPECT_FALSE(Instance<Title>().objAgreementFrame->activeSelf());
}

TEST_F(TitleTest, OtherLanguagesNeverAsk) {
    StartTitle("en");
    EXPECT_FALSE(Instance<Title>().isRequireAgreement);
    EXPECT_FALSE(Instance<Title>().objAgreementFrame->activeSelf());
    game.RunFor(3);
    EXPECT_EQ(ActiveScene(), "MainScene");
    // The key stays absent even after the main scene is reached: passing the title without being
    // asked is not recorded as consent.
    EXPECT_FALSE(Prefs::HasKey(keys::Agreement.name));
}

TEST_F(TitleTest, LoadingBarFillsTheFirstHalf) {
    StartTitle("en");
    Image& bar = *Instance<Title>().imageLoadingBar;
    float last = 0;
    // The bar follows the load's progress at half scale and only grows; a held load reads 0.9, and the bar
    // jumps to one half only as the main scene takes over.
    while (ActiveScene() == "Title" && Time::time < 5) {
        game.Frames(1);
        // The bar belongs to the title scene, so it must not be read once another scene is active.
        if (ActiveScene() != "Title") break;
        EXPECT_GE(bar.fillAmount, last);
        EXPECT_LE(bar.fillAmount, 0.5f);
        last = bar.fillAmount;
    }
    // Above 0 proves that the loop saw the bar move at all. Below 0.45, which is 0.9 at half
    // scale, proves that the held value was not yet on show in the last title frame.
    EXPECT_GT(last, 0.0f);
    EXPECT_LT(last, 0.45f);
    EXPECT_EQ(ActiveScene(), "MainScene");
}

// The splash is still up at 0.5 s and has given way to the title by 1.5 s.
TEST(HeadSceneTest, SplashLeadsToTheTitle) {
    test::HeadlessGame game;
    System::SetLanguageOverride("en");
    SceneManager::Get().LoadScene("HeadScene");
    game.RunFor(0.5);
    EXPECT_EQ(SceneManager::Get().active()->name(), "HeadScene");
    game.RunFor(1);
    EXPECT_EQ(SceneManager::Get().active()->name(), "Title");
}

}  // namespace
}  // namespace qv
