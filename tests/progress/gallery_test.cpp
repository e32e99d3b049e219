// The chapter gallery in the real main scene, on the virtual clock: the chapter it opens on and what it shows
// there, paging by the arrows and by a swipe, the unlock gift of a clear, and the two timed effects.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/popup.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/local_manager.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

// The chapter forms take a chapter number of their own type, so a flag can never open a chapter: a bare
// int is refused, a bool is the progress form.
template <class Argument>
concept OpensTheGallery = requires(PlayerInfoManager& p, Argument a) {
    // With a plain bool form alone, an int would convert silently and chapter 3 would mean true.
    // The concept asks whether the call compiles at all for the argument's type.
    p.ShowGalleryPopup(a);
};
template <class Argument>
concept ChoosesAChapter = requires(PlayerInfoManager& p, Argument a) {
    p.InitGalleryChapter(a);
};
// These are checked while compiling: a new overload that lets a bare number through stops the
// build before any test runs.
static_assert(OpensTheGallery<bool> && OpensTheGallery<PlayerInfoManager::GalleryChapter>);
static_assert(!OpensTheGallery<int> && !OpensTheGallery<char> && !OpensTheGallery<double>);
static_assert(ChoosesAChapter<bool> && !ChoosesAChapter<int>);

using Chapter = PlayerInfoManager::GalleryChapter;

// Looked up anew at each call, so a test that loads the scene again reaches the manager of the new
// scene and holds no reference to the old one.
PlayerInfoManager& player() {
    return Instance<PlayerInfoManager>();
}

// Each test gets its own main scene, already past its loading, and reads the popup through one
// snapshot, Now. Time moves when a test runs frames or the clock, so the state at a given moment
// can be checked exactly.
class GalleryTest : public test::MainSceneTest {
  protected:
    GalleryTest() { game.RunFor(5); }  // past the loading screen
    // What the popup shows of its chapter.
    struct Shown {
        int chapter;
        std::string title, per;
        // The part still covered, so it runs against the percentage: 30% cleared leaves a fill of
        // 0.7. At 100% the cover is hidden as well.
        float coverFill;
        bool cover, stamp, previous, next;
        // Compares coverFill exactly, with no tolerance, so an expected value is written as the
        // float the gallery arrives at.
        friend bool operator==(const Shown&, const Shown&) = default;
        // GoogleTest prints a failed comparison with this. A half-cleared chapter in the middle
        // reads like: chapter 3 "CHAPTER 3" 30% fill 0.7 cover < >.
        friend std::ostream& operator<<(std::ostream& out, const Shown& s) {
            return out << "chapter " << s.chapter << " \"" << s.title << "\" " << s.per << " fill "
                       << s.coverFill << (s.cover ? " cover" : "") << (s.stamp ? " stamp" : "")
                       << (s.previous ? " <" : "") << (s.next ? " >" : "");
        }
    };
    // The values are given by position and must keep the order of the fields in Shown. Gallery
    // button 0 leads to the previous chapter and button 1 to the next.
    static Shown Now() {
        const PlayerInfoManager& p = player();
        return {p.currentGalleryNum,
                p.textGalleyNum->text(),
                p.textGalleryPer->text(),
                p.imageGalleryCover->fillAmount,
                p.imageGalleryCover->element()->activeSelf(),
                p.objGalleryChapterMark->activeSelf(),
                p.objGalleryButtons[0]->activeSelf(),
                p.objGalleryButtons[1]->activeSelf()};
    }
    // A press on the picture's middle, moved by dx pixels before its release, through the event system.
    void Swipe(float dx) {
        // The bounds come from the layout, so the popup must have been open for some frames before
        // a swipe.
        const Vec2 at = player().imageGalleryPic->element()->ScreenBounds().Center();
        // Each of the three events gets a frame of its own, so the press, the movement and the
        // release are seen one after another as from a real finger.
        for (const RawPointer& r :
             {test::Down(at.x, at.y), test::Move(at.x + dx, at.y), test::Up(at.x + dx, at.y)}) {
            Engine::Get().events().Queue(r);
            game.Frames(1);
        }
    }
    // Lets the clock run on to `at` seconds after the test's first RunTo began counting.
    void RunTo(double at) {
        // Runs just the difference: RunTo(0.5) and then RunTo(0.6) adds 0.1. Times must not go
        // backwards within a test, and time passed by calling RunFor directly is not counted.
        game.RunFor(at - elapsed_);
        elapsed_ = at;
    }
    // Stand-in pictures for the gift tables, which other screens fill: each entry a picture of its own.
    void FillGiftTables() {
        // Needs at least 25 tile faces to copy from. The profiles start five faces later than the
        // colours, so the same entry number gives different pictures in the two tables and a
        // lookup in the wrong one is noticed.
        ResourceManager& art = Instance<ResourceManager>();
        const auto& faces = art.spriteTiles;
        art.spriteTileMain.assign(faces.begin(), faces.begin() + 3);
        art.spriteBGSkin.assign(faces.begin(), faces.begin() + 25);
        art.spriteProfiles.assign(faces.begin() + 5, faces.begin() + 25);
    }

  private:
    double elapsed_ = 0;
};

// The stored number is the index of the last cleared stage, counted from 0, with -1 for none.
// Chapter 1 is stages 0 to 7; stage 10 is the third of chapter 2's twelve, 25%; stage 25 is the
// sixth of chapter 3's twenty, 30%. At a chapter's last stage the flag decides: false goes on to
// the next stage's chapter, true stays with the one just cleared. Chapter numbers outside 1 to 76
// are brought to the nearer end.
TEST_F(GalleryTest, TheChapterAndWhatItShowsFollowTheProgress) {
    constexpr int kAll = 1499;  // every stage cleared
    struct Case {
        const char* what;
        int last;
        std::function<void()> open;
        Shown shown;
    } cases[] = {
        {"no stage cleared",
         -1,
         [] { player().InitGalleryChapter(false); },
         {1, "CHAPTER 1", "0%", 1, true, false, false, true}},
        {"chapter 1 complete, the next stage's chapter",
         7,
         [] { player().InitGalleryChapter(false); },
         {2, "CHAPTER 2", "0%", 1, true, false, true, true}},
        {"chapter 1 complete, the cleared stage's chapter",
         7,
         [] { player().InitGalleryChapter(true); },
         {1, "CHAPTER 1", "100%", 0, false, true, false, true}},
        {"six of chapter 3",
         25,
         [] { player().ShowGalleryPopup(Chapter{3}); },
         {3, "CHAPTER 3", "30%", 0.7f, true, false, true, true}},
        {"three of chapter 2",
         10,
         [] { player().ShowGalleryPopup(Chapter{2}); },
         {2, "CHAPTER 2", "25%", 0.75f, true, false, true, true}},
        {"everything cleared",
         kAll,
         [] { player().ShowGalleryPopup(false); },
         {76, "CHAPTER 76", "100%", 0, false, true, true, false}},
        {"everything cleared, the first chapter",
         kAll,
         [] { player().ShowGalleryPopup(Chapter{1}); },
         {1, "CHAPTER 1", "100%", 0, false, true, false, true}},
        {"chapter 0",
         -1,
         [] { player().ShowGalleryPopup(Chapter{0}); },
         {1, "CHAPTER 1", "0%", 1, true, false, false, true}},
        {"chapter 100",
         -1,
         [] { player().ShowGalleryPopup(Chapter{100}); },
         {76, "CHAPTER 76", "0%", 1, true, false, true, false}},
    };
    for (const Case& c : cases) {
        // Written before the gallery opens, because opening works out the chapter and its
        // percentage from the stored progress.
        keys::LastStageNum.Write(c.last);
        c.open();
        EXPECT_EQ(Now(), c.shown) << c.what;
        EXPECT_FLOAT_EQ(player().imageGalleryCover->fillAmount, c.shown.coverFill) << c.what;
    }
}

// The menu's loading sequence readies the gallery on the chapter of the next stage.
TEST_F(GalleryTest, TheLoadingSequenceChoosesTheChapterOfTheNextStage) {
    // Stage 39 is the last of chapter 3, whose twenty stages begin at 20, so the next stage, 40,
    // belongs to chapter 4.
    keys::LastStageNum.Write(39);
    // The fixture has already gone through one loading with the earlier progress. Loading the
    // scene again makes the sequence run with the number just written.
    SceneManager::Get().LoadScene("MainScene");
    ASSERT_TRUE(headless::RunUntil([] { return !Instance<MenuManager>().IsLoading(); }, 10));
    EXPECT_EQ(player().currentGalleryNum, 4);
    EXPECT_EQ(player().textGalleyNum->text(), "CHAPTER 4");
}

TEST_F(GalleryTest, TheTitleIsInTheLanguageOfTheGame) {
    ASSERT_TRUE(System::SetLanguageOverride("ko"));
    // The language has to be in force before Init, and Init has to run before the opening, which
    // is when the title is written.
    Instance<LocalManager>().Init();
    player().ShowGalleryPopup(Chapter{12});
    EXPECT_EQ(player().textGalleyNum->text(), "챕터 12");
}

TEST_F(GalleryTest, TheArrowsPageOneChapterAndStopAtTheEnds) {
    // Goes through the arrow's own button and so covers its wiring to the gallery. The arrow is
    // hidden at either end, which is why the tests of the ends call ChangeGalleryChapter directly,
    // with true for back and false for forward.
    const auto click = [](int arrow) { player().objGalleryButtons[arrow]->Get<Button>()->Click(); };
    player().ShowGalleryPopup(Chapter{1});
    player().ChangeGalleryChapter(true);
    EXPECT_EQ(player().currentGalleryNum, 1) << "nothing before the first chapter";
    click(1);
    EXPECT_EQ(Now().title, "CHAPTER 2");
    click(0);
    EXPECT_EQ(player().currentGalleryNum, 1);
    player().ShowGalleryPopup(Chapter{76});
    player().ChangeGalleryChapter(false);
    EXPECT_EQ(player().currentGalleryNum, 76) << "nothing after the last chapter";
}

// The direction of the movement decides, not its length: one pixel to the left pages forward and
// so do 200, by a single chapter. At the first and last chapters a swipe outward leaves the
// chapter as it is.
TEST_F(GalleryTest, AnySwipeToTheSidePagesAndNoMovementDoesNot) {
    struct Case {
        int from;
        float dx;
        int to;
    } cases[] = {{5, -1, 6}, {5, 1, 4}, {5, -200, 6}, {5, 0, 5}, {76, -1, 76}, {1, 1, 1}};
    for (const Case& c : cases) {
        player().ShowGalleryPopup(Chapter{c.from});
        // The swipe starts from the picture's place on the screen, so the opening has to be over
        // before that place is read.
        game.RunFor(0.4);  // laid out and opened
        Swipe(c.dx);
        EXPECT_EQ(player().currentGalleryNum, c.to) << "from " << c.from << " by " << c.dx << " px";
        EXPECT_EQ(Now().title, "CHAPTER " + std::to_string(c.to));
    }
}

TEST_F(GalleryTest, AChapterWithoutAPictureKeepsThePictureShownBefore) {
    ResourceManager& art = Instance<ResourceManager>();
    // Cuts the chapter pictures to two. Chapter n takes entry n - 1, so chapter 2 has the last one
    // and chapter 3 has none.
    art.spriteChapters.assign(art.spriteTiles.begin(), art.spriteTiles.begin() + 2);
    player().ShowGalleryPopup(Chapter{2});
    EXPECT_EQ(player().imageGalleryPic->sprite, art.spriteTiles[1]);
    player().ChangeGalleryChapter(false);
    EXPECT_EQ(player().imageGalleryPic->sprite, art.spriteTiles[1]);
    // Going to a chapter that has a picture changes it again, so the picture kept before was not
    // simply stuck.
    player().ShowGalleryPopup(Chapter{1});
    EXPECT_EQ(player().imageGalleryPic->sprite, art.spriteTiles[0]);
}

// Each range of the gift index: its picture table and entry (or none: the picture stays), size and kind.
TEST_F(GalleryTest, TheGiftShowsThePictureSizeAndKindOfItsIndex) {
    FillGiftTables();
    // The cases point at the live tables in here, which therefore have to be filled first and left
    // alone until the loop is done.
    const ResourceManager& art = Instance<ResourceManager>();
    const std::shared_ptr<Sprite> before = player().imageUnlockGift->sprite;
    struct Case {
        int index;
        const std::vector<std::shared_ptr<Sprite>>* table;  // null: unchanged
        int entry;
        Vec2 size;
        const char* caption;
    } cases[] = {
        {0, &art.spriteTileMain, 0, {185, 230}, "NEW SKIN"},
        {2, &art.spriteTileMain, 2, {185, 230}, "NEW SKIN"},
        {3, nullptr, 0, {185, 230}, "NEW SKIN"},
        {100, &art.spriteBGSkin, 1, {185, 230}, "NEW COLOR"},
        {101, &art.spriteBGSkin, 3, {185, 230}, "NEW COLOR"},
        {106, &art.spriteBGSkin, 8, {185, 230}, "NEW COLOR"},
        {107, nullptr, 0, {185, 230}, "NEW COLOR"},
        {250, nullptr, 0, {185, 230}, "NEW PATTERN"},
        {300, &art.spriteProfiles, 2, {152, 152}, "NEW PROFILE IMAGE"},
        {305, &art.spriteProfiles, 7, {152, 152}, "NEW PROFILE IMAGE"},
        {317, &art.spriteProfiles, 19, {152, 152}, "NEW PROFILE IMAGE"},
        {318, nullptr, 0, {152, 152}, "NEW PROFILE IMAGE"},
        {999, &art.spriteProfiles, 1, {152, 152}, "NEW PROFILE IMAGE"},
        {-2, nullptr, 0, {185, 230}, "NEW PROFILE IMAGE"},
    };
    // Up to 2 the index is the entry itself. 100 gives entry 1, and 101 to 106 give index - 98, so
    // 106 gives 8. From 300 the entry is index - 298: 317 gives 19, the last of the twenty, and
    // 318 would be 20, past the end, so the picture stays. 107 has no picture although the colour
    // table is longer. -2 is not the "no gift" index: it gets a caption and the larger size.
    for (const Case& c : cases) {
        // Each unchanged picture is checked against one set just before.
        player().imageUnlockGift->SetSprite(before);
        player().ShowGalleryPopup(true);
        player().ShowGalleryClearEffect(c.index);
        // Lets the effect finish, which takes 1.1 seconds, so that a step still waiting cannot
        // fall into the next case.
        game.RunFor(1.2);
        const auto& expected = c.table ? (*c.table)[static_cast<size_t>(c.entry)] : before;
        EXPECT_EQ(player().imageUnlockGift->sprite, expected) << c.index;
        EXPECT_EQ(player().imageUnlockGift->element()->rect.sizeDelta, c.size) << c.index;
        EXPECT_EQ(player().textUnlockGift->text(), c.caption) << c.index;
    }
}

TEST_F(GalleryTest, TheGiftCaptionIsInTheLanguageOfTheGame) {
    // 305 is a profile picture, so one caption is compared across languages. German has no caption
    // of its own here and gets the English one.
    const std::pair<const char*, const char*> cases[] = {
        {"ko", "새 프로필"}, {"ja", "新しいプロファイル"}, {"de", "NEW PROFILE IMAGE"}};
    for (const auto& [language, caption] : cases) {
        ASSERT_TRUE(System::SetLanguageOverride(language));
        Instance<LocalManager>().Init();
        player().ShowGalleryPopup(true);
        player().ShowGalleryClearEffect(305);
        // Read before any time has passed: the caption is set as the effect starts, well before
        // the gift appears.
        EXPECT_EQ(player().textUnlockGift->text(), caption) << language;
        game.RunFor(1.2);
    }
}

// The tables other screens fill may be empty still: the gift shows the picture it had.
TEST_F(GalleryTest, AGiftFromAnEmptyTableKeepsThePictureShownBefore) {
    // Index 305 would be entry 7, which an empty table does not have. The effect must still run to
    // its end and show the gift panel with the old picture.
    Instance<ResourceManager>().spriteProfiles.clear();
    const std::shared_ptr<Sprite> before = player().imageUnlockGift->sprite;
    player().ShowGalleryPopup(true);
    player().ShowGalleryClearEffect(305);
    game.RunFor(1.2);
    EXPECT_EQ(player().imageUnlockGift->sprite, before);
    EXPECT_TRUE(player().objUnlockImage->activeSelf());
}

// The stamp comes at 0.1 seconds, the gift at 0.6, and at 1.1 the claim button appears as the wait
// frame goes. The steps at 0.5 and 1.0 check that nothing comes early.
TEST_F(GalleryTest, TheClearEffectStampsThenShowsTheGiftThenFreesInput) {
    FillGiftTables();
    keys::LastStageNum.Write(5);  // chapter 1 not complete: no stamp until the effect puts it down
    player().ShowGalleryPopup(Chapter{1});
    player().ShowGalleryClearEffect(305);
    struct Step {
        double at;  // seconds after the start
        bool waitFrame, stamp, gift, button;
    } steps[] = {
        {0.0, true, false, false, false}, {0.1, true, true, false, false}, {0.5, true, true, false, false},
        {0.6, true, true, true, false},   {1.0, true, true, true, false},  {1.1, false, true, true, true},
    };
    for (const Step& s : steps) {
        RunTo(s.at);
        EXPECT_EQ(player().IsActiveWaitFrame(), s.waitFrame) << s.at << " s";
        EXPECT_EQ(player().objGalleryChapterMark->activeSelf(), s.stamp) << s.at << " s";
        EXPECT_EQ(player().objUnlockImage->activeSelf(), s.gift) << s.at << " s";
        EXPECT_EQ(player().objUnlockButton->activeSelf(), s.button) << s.at << " s";
    }
    EXPECT_EQ(player().animClearMark->currentState(), "Animation_Stamp");

    // "Claim" takes the gift: its panel goes, the gallery stays.
    player().objUnlockButton->Find("objUnlockClaimButton")->Get<Button>()->Click();
    // The panel and its button are separate objects, and both have to go. A button left behind
    // would stay on the gallery without its gift.
    EXPECT_FALSE(player().objUnlockImage->activeSelf());
    EXPECT_FALSE(player().objUnlockButton->activeSelf());
    EXPECT_TRUE(player().IsActiveGalleryPopup());

    // The next opening starts without a gift.
    player().ShowGalleryClearEffect(305);
    // Runs past the end of the effect, so the gift and its button are both up when the gallery is
    // opened again and the opening has something to clear.
    game.RunFor(1.2);
    player().ShowGalleryPopup(false);
    EXPECT_FALSE(player().objUnlockImage->activeSelf());
    EXPECT_FALSE(player().objUnlockButton->activeSelf());
}

TEST_F(GalleryTest, NoGiftChangesNothingAndLeavesInputFree) {
    // Chapter 1 has six of its eight stages cleared, so it shows no stamp of its own, and one seen
    // below could come only from the effect.
    keys::LastStageNum.Write(5);
    player().ShowGalleryPopup(Chapter{1});
    const std::string caption = player().textUnlockGift->text();
    const std::shared_ptr<Sprite> picture = player().imageUnlockGift->sprite;
    player().ShowGalleryClearEffect(-1);
    // Looks at every frame and not just at the end, so a wait frame or a panel that flashes up for
    // a single frame is caught. The first look comes before any frame has run.
    for (int frame = 0; frame < 90; ++frame) {
        EXPECT_FALSE(player().IsActiveWaitFrame());
        EXPECT_FALSE(player().objGalleryChapterMark->activeSelf());
        EXPECT_FALSE(player().objUnlockImage->activeSelf());
        EXPECT_FALSE(player().objUnlockButton->activeSelf());
        game.Frames(1);
    }
    EXPECT_EQ(player().textUnlockGift->text(), caption);
    EXPECT_EQ(player().imageUnlockGift->sprite, picture);
}

TEST_F(GalleryTest, TheClearModeClosesWithTheClosingEffectWhichBlocksInputForTwoSeconds) {
    // Over the clear popup, as after a chapter's completion.
    Instance<UIManager>().objPopupEnd->Show();
    Instance<UIManager>().objPopupClear->Show();
    player().ShowGalleryPopup(true);
    EXPECT_FALSE(player().IsActiveGalleryClearCloseButton());
    // Swaps the usual close button for the one of the clear mode. The two are not shown together,
    // since each closes the gallery in its own way.
    player().SetGalleryClearCloseButton();
    EXPECT_TRUE(player().IsActiveGalleryClearCloseButton());
    EXPECT_FALSE(player().objGalleryCloseButton->activeSelf());

    player().objGalleryClearCloseButton->Get<Button>()->Click();
    // The popup is gone at once, while the closing image and photo go on for a second more, so
    // they cannot depend on the popup being open.
    EXPECT_FALSE(player().IsActiveGalleryPopup());
    struct Step {
        double at;
        // Two ends are checked: the image and photo go after one second, the wait frame after two.
        // The steps stand 0.05 seconds to either side of those marks, so the frame on which a
        // change falls does not matter.
        bool waitFrame, effect;
    } steps[] = {{0.0, true, true},
                 {0.95, true, true},
                 {1.05, true, false},
                 {1.95, true, false},
                 {2.05, false, false}};
    for (const Step& s : steps) {
        RunTo(s.at);
        EXPECT_EQ(player().IsActiveWaitFrame(), s.waitFrame) << s.at << " s";
        EXPECT_EQ(player().objGalleryCloseImage->activeSelf(), s.effect) << s.at << " s";
        EXPECT_EQ(player().objGalleryClosePhoto->activeSelf(), s.effect) << s.at << " s";
    }
    // The photo ended where the clear popup's card is, as the scene placed it.
    EXPECT_EQ(player().objGalleryClosePhoto->localScale, (Vec2{1, 1}));
    EXPECT_EQ(player().objGalleryClosePhoto->rect.anchoredPosition, (Vec2{0, 0}));
}

TEST_F(GalleryTest, TheMenuOpensTheGalleryOnTheNextStageOrOnThePageShown) {
    // The next stage is 26, in chapter 3, so the menu's own button must open chapter 3.
    keys::LastStageNum.Write(25);
    MenuManager& menu = Instance<MenuManager>();
    // The progress was changed behind the menu's back, so the menu is told to take it up before
    // its button is used.
    menu.RefreshCurrnetStageText();
    Element* button =
        SceneManager::Get().active()->root().Find("MenuCanvas/objMenuCanvas/objButtonMenuGallery");
    ASSERT_NE(button, nullptr);
    button->Get<Button>()->Click();
    EXPECT_TRUE(player().IsActiveGalleryPopup());
    EXPECT_EQ(player().currentGalleryNum, 3);
    // Closed before the second way in, so that the chapter read below comes from a new opening.
    player().HideGalleryPopup();

    menu.ShowStagePopup();
    // Turns the stage popup back one page, from chapter 3 to 2. The gallery then follows the page
    // shown, although the progress still points at chapter 3.
    menu.ChangeStageChapter(true);
    menu.ShowStagePicPopup();
    EXPECT_EQ(player().currentGalleryNum, 2);
}

TEST_F(GalleryTest, TheRoundOpensTheGalleryOnTheChapterInPlay) {
    // Stage 25 is the sixth of chapter 3, which begins at 20. The chapter expected below follows
    // from the stage dealt here.
    Deal(25, test::RowStage(6, 2));
    SettleBoard();
    Instance<UIManager>().ShowStagePicPopup();
    EXPECT_TRUE(player().IsActiveGalleryPopup());
    EXPECT_EQ(player().currentGalleryNum, 3);
}

}  // namespace
}  // namespace qv
