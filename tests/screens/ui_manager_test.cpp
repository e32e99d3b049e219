// The round's display: the star gauge, the stage label, the item buttons and the clear popup's sequence.

#include "screens/ui_manager.h"
#include "screens/local_manager.h"

#include <gtest/gtest.h>

#include "platform/popup.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "support/main_scene.h"

namespace qv {
namespace {

// Drives the round's display directly: each test stores a progress, sets the stage in play, calls
// one of UIManager's methods and samples what is shown as the game clock runs. Most of it concerns
// ShowClearPopup, whose steps are spread over about a second and a half for a first clear and less
// for a replay, so the moment of each check matters. Stored progress and stage in play are
// separate: the first tells how much is cleared, the second which chapter the popup is about.
// Cases that share a popup let its routines run out before the next begins.
class UIManagerTest : public test::MainSceneTest {
  protected:
    UIManager& ui() { return Instance<UIManager>(); }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    float gauge() { return ui().imageGauge->fillAmount; }
    std::vector<bool> Shown(const std::vector<Element*>& elements) {
        std::vector<bool> out;
        for (const Element* e : elements)
            out.push_back(e->activeSelf());
        return out;
    }
    // The buttons a player can see and tap inside the clear popup.
    std::vector<Element*> ClearButtonsShown() {
        // Filled in the order ForEach visits the popup, which the comparison with a fixed list of
        // buttons relies on. activeInHierarchy leaves out a button whose own flag is set but whose
        // parent is hidden.
        std::vector<Element*> out;
        ui().objPopupClear->element()->ForEach([&](Element& e) {
            if (e.Get<Button>() && e.activeInHierarchy()) out.push_back(&e);
        });
        return out;
    }
};

// Halfway through, the gauge must lie strictly between start and target, which a jump would fail.
// The exact comparison at the end shows that the last step lands on 0.5 and does not overshoot.
TEST_F(UIManagerTest, TheGaugeClimbsInStepsToItsTargetAndNeverDown) {
    ui().InitStarGauge();
    ui().FillStarGauge(0.5f);
    game.RunFor(0.1);
    EXPECT_GT(gauge(), 0.0f);
    EXPECT_LT(gauge(), 0.5f);
    game.RunFor(1.0);  // each 0.02 s step lasts two frames of 1/60 s
    EXPECT_EQ(gauge(), 0.5f);
    EXPECT_EQ(Shown(ui().objGaugeStars), (std::vector<bool>{true, true, false}));

    // A target below the present fill is ignored, so the gauge keeps 0.5.
    ui().FillStarGauge(0.4f);
    game.RunFor(0.5);
    EXPECT_EQ(gauge(), 0.5f);
}

// The first threshold is inclusive at 0.225. Going on to 0.2249 also shows that a refresh hides a
// star again and does not only add them.
TEST_F(UIManagerTest, GaugeStarsAppearAtTheirThresholds) {
    ui().imageGauge->fillAmount = 0.225f;
    ui().RefreshStarGaugeStars();
    EXPECT_EQ(Shown(ui().objGaugeStars), (std::vector<bool>{true, false, false}));
    ui().imageGauge->fillAmount = 0.2249f;
    ui().RefreshStarGaugeStars();
    EXPECT_EQ(Shown(ui().objGaugeStars), (std::vector<bool>{false, false, false}));
}

// The pairs sit on both sides of each chapter border. For 1499, taking off the 20 stages of the
// first two chapters leaves 1479, which is 73 full chapters and 19 more: chapter 76, place 20.
TEST_F(UIManagerTest, TheStageLabelNamesChapterAndPlace) {
    const std::pair<int, const char*> cases[] = {{0, "CHAPTER 1-1"},  {7, "CHAPTER 1-8"},
                                                 {8, "CHAPTER 2-1"},  {19, "CHAPTER 2-12"},
                                                 {20, "CHAPTER 3-1"}, {1499, "CHAPTER 76-20"}};
    for (auto [stage, label] : cases) {
        player().currentStageNum = stage;
        ui().RefreshStageNum();
        game.RunFor(0.3);
        EXPECT_EQ(ui().textCurrentStage->text(), label) << stage;
        EXPECT_EQ(ui().textClearStage->text(), label);
    }
}

// One more button comes at each of stages 2, 4 and 6, and those shown earlier stay.
TEST_F(UIManagerTest, ItemButtonsShowByStage) {
    const std::pair<int, std::vector<bool>> cases[] = {{1, {false, false, false}},
                                                       {2, {true, false, false}},
                                                       {4, {true, true, false}},
                                                       {6, {true, true, true}}};
    for (const auto& [stage, shown] : cases) {
        ui().SetItemButtons(stage);
        EXPECT_EQ(Shown(ui().objItemButton), shown) << stage;
    }
}

TEST_F(UIManagerTest, AFirstClearThatFillsTheFirstBoxRunsTheBarToFullAndEmpty) {
    keys::LastStageNum.Write(3);
    player().currentStageNum = 4;
    ui().ShowClearPopup(true, 0, true);
    EXPECT_EQ(ui().textGetStarCount->text(), "0 / 30");
    // The three stars of this clear take the bar from 12 to 15 of 15. The label already counts
    // towards the next box, 0 of 30, while the bar has yet to fill up and drop to empty.
    EXPECT_FLOAT_EQ(ui().imageGaugeBar->fillAmount, 12.0f / 15);
    EXPECT_FALSE(ui().objButtonClearNext->activeSelf());
    // Early enough to catch the bar on its way up; by 1.5 s it is empty again, and the end value
    // alone would not show that it had climbed.
    game.RunFor(0.2);
    EXPECT_GT(ui().imageGaugeBar->fillAmount, 12.0f / 15);
    game.RunFor(1.3);
    EXPECT_EQ(ui().imageGaugeBar->fillAmount, 0.0f);
    EXPECT_TRUE(ui().objButtonClearNext->activeSelf());
}

TEST_F(UIManagerTest, AReplayedClearDropsNoStarsAndShowsTheButtonsSooner) {
    keys::LastStageNum.Write(30);
    player().currentStageNum = 10;
    // A value of its own, neither hidden nor full, so that finding it unchanged after the call
    // shows the popup did not prepare the star for a drop.
    ui().imageClearStars[0]->element()->color.a = 0.25f;
    ui().ShowClearPopup(false, 6, false);
    EXPECT_EQ(ui().imageClearStars[0]->element()->color.a, 0.25f);
    game.RunFor(0.25);
    EXPECT_EQ(ui().imageClearStars[0]->element()->color.a, 1.0f);  // at rest in step C
    // 0.75 s after opening, where a first clear would still have its buttons hidden.
    game.RunFor(0.5);
    EXPECT_TRUE(ui().objButtonClearNext->activeSelf());
}

// Stage 7 is the eighth and last of chapter 1, so 8 * 3 = 24 stars uncover the picture and the
// percentage is put away.
TEST_F(UIManagerTest, TheLastStageOfAChapterRevealsItFully) {
    keys::LastStageNum.Write(7);  // stored by the clear before the popup opens
    player().currentStageNum = 7;
    ui().ShowClearPopup(true, 3, false);
    game.RunFor(1.2);
    EXPECT_EQ(ui().textClearChapterStar->text(), "24 / 24");
    EXPECT_EQ(ui().imageClearChapterCover->fillAmount, 0.0f);
    EXPECT_FALSE(ui().objClearStagePer->activeSelf());
}

TEST_F(UIManagerTest, AReplayOfAnEarlierChapterShowsItWhole) {
    keys::LastStageNum.Write(30);
    // Stage 0 belongs to chapter 1 while the progress of 30 has reached chapter 3. The card must
    // go by the stage in play.
    player().currentStageNum = 0;
    ui().ShowClearPopup(false, 6, true);
    // The first pass runs no time, so the chapter has to be whole at once and still be so a second
    // later, with no reveal in between.
    for (double t : {0.0, 1.0}) {
        game.RunFor(t);
        EXPECT_EQ(ui().textClearChapterStar->text(), "24 / 24");
        EXPECT_EQ(ui().textClearChapterPer->text(), "100%");
        EXPECT_EQ(ui().imageClearChapterCover->fillAmount, 0.0f);
    }
}

TEST_F(UIManagerTest, TheClearButtonsComeTogetherAtTheEndAndNoneBefore) {
    keys::LastStageNum.Write(30);
    player().currentStageNum = 30;
    // When the buttons appear after the popup opens: after the star drop of a first clear, sooner otherwise.
    const std::pair<bool, double> cases[] = {{true, 1.5}, {false, 0.7}};
    for (auto [isNewClear, buttonsAt] : cases) {
        SCOPED_TRACE(isNewClear ? "first clear" : "replay");
        // The popup of the first case is still open with its buttons shown, which would fail the
        // very first check of the second.
        ui().HideAllPopup();
        ui().ShowClearPopup(isNewClear, 6, false);
        // The 0.05 keeps rounding in the summed t from adding a check at buttonsAt itself. For 0.7
        // the last check is at 0.6 s, and the buttons are looked for at 0.8 s.
        for (double t = 0; t < buttonsAt - 0.05; t += 0.1) {
            EXPECT_EQ(ClearButtonsShown(), std::vector<Element*>{}) << t << " s in";
            game.RunFor(0.1);
        }
        game.RunFor(0.1);
        const std::vector<Element*> buttons = ClearButtonsShown();
        ASSERT_EQ(buttons, (std::vector<Element*>{ui().objButtonClearPic, ui().objButtonClearShare,
                                                  ui().objButtonClearHome, ui().objButtonClearNext}));
        // Side by side with room between them: a thumb on one never lands on the other.
        const Rect home = ui().objButtonClearHome->ScreenBounds(),
                   next = ui().objButtonClearNext->ScreenBounds();
        EXPECT_GT(next.x - (home.x + home.w), 10);
        game.RunFor(1);  // the box bar's routine ends too
    }
}

// Only a first clear that uncovers its whole chapter opens the gallery, on that chapter, in its clear
// mode, before the clear buttons come; the closing effect's photo is the chapter's picture.
TEST_F(UIManagerTest, AFirstClearThatCompletesAChapterOpensTheGalleryInItsClearMode) {
    ResourceManager& art = Instance<ResourceManager>();
    // Entry n - 1 belongs to chapter n, so three entries cover the two chapters used below.
    art.spriteChapters.assign(art.spriteTiles.begin(), art.spriteTiles.begin() + 3);
    struct Case {
        int stage, last;
        bool isNewClear, opens;
    } cases[] = {{7, 7, true, true}, {6, 6, true, false}, {7, 7, false, false}, {19, 19, true, true}};
    // Stage 7 ends chapter 1 and stage 19 ends chapter 2. Stage 6 is one short of the end, and the
    // replay of stage 7 completes nothing new, so neither opens the gallery.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + (c.isNewClear ? " first clear" : " replay"));
        // As the round leaves it: the clear is recorded before the popup opens.
        keys::LastStageNum.Write(c.last);
        player().currentStageNum = c.stage;
        ui().ShowClearPopup(c.isNewClear, 3, true);
        game.RunFor(1.4);
        EXPECT_FALSE(player().IsActiveGalleryPopup());
        // The opening is pinned between 1.4 and 1.6 s after the popup appears.
        game.RunFor(0.2);
        ASSERT_EQ(player().IsActiveGalleryPopup(), c.opens);
        EXPECT_FALSE(ClearButtonsShown().empty());
        const int chapter = c.stage < 8 ? 1 : 2;
        // The pictures are checked in every case, as they are set whether or not the gallery
        // opens.
        EXPECT_EQ(ui().imageGalleryClose->sprite, art.spriteChapters[static_cast<size_t>(chapter - 1)]);
        EXPECT_EQ(ui().imageClearChapterImage->sprite, art.spriteChapters[static_cast<size_t>(chapter - 1)]);
        if (c.opens) {
            EXPECT_EQ(player().currentGalleryNum, chapter);
            EXPECT_TRUE(player().IsActiveGalleryClearCloseButton());
            EXPECT_TRUE(player().objGalleryChapterMark->activeSelf());
            EXPECT_FALSE(player().objUnlockImage->activeSelf()) << "no gift";
            EXPECT_FALSE(player().IsActiveWaitFrame());
        }
        player().HideGalleryPopup();
        ui().HideAllPopup();
        // Lets the routines of this case end, so that none of them acts on the next popup.
        game.RunFor(1);
    }
}

TEST_F(UIManagerTest, TheChapterCardNamesTheChapterOfTheStageInPlay) {
    struct Case {
        const char* language;
        int stage;
        const char* title;
    } cases[] = {{"en", 0, "CHAPTER 1"},   {"en", 7, "CHAPTER 1"},     {"en", 8, "CHAPTER 2"},
                 {"en", 20, "CHAPTER 3"},  {"en", 1499, "CHAPTER 76"}, {"de", 20, "Kapitel 3"},
                 {"ja", 8, "チャプター 2"}};
    for (const Case& c : cases) {
        // The language is chosen as the main scene starts.
        ASSERT_TRUE(System::SetLanguageOverride(c.language));
        // Called again by hand because the scene is already running and would otherwise keep the
        // language it started with.
        Instance<LocalManager>().Init();
        keys::LastStageNum.Write(c.stage);
        player().currentStageNum = c.stage;
        ui().ShowClearPopup(false, 0, false);
        // Read before any time runs, so the title has to be set by the call itself.
        EXPECT_EQ(ui().textClearChapterTitle->text(), c.title) << c.language << " " << c.stage;
        game.RunFor(1);
    }
}

TEST_F(UIManagerTest, RateOpensTheStorePageAndClosesTheReviewPopup) {
    ui().ShowReviewPopup();
    // Only the growth by one is compared, so pages opened earlier do not matter.
    const size_t opened = System::OpenedUrls().size();
    ui().objPopupReview->element()->Find("imagePopupReviewPanel/objButtonReviewOK")->Get<Button>()->Click();
    EXPECT_FALSE(ui().IsActivedReviewPopup());
    EXPECT_EQ(System::OpenedUrls().size(), opened + 1);
    EXPECT_EQ(keys::ReviewCheck.Read(), 1);
}

// Items count from 1 and frames from 0, so item 3 shows the third frame. Item 9 has no frame, and
// asking for it must also hide the one left from the call before.
TEST_F(UIManagerTest, TheChargePopupShowsTheFrameOfItsItemOnly) {
    ui().ShowChargePopup(3);
    EXPECT_TRUE(ui().IsActivedChargePopup());
    EXPECT_EQ(Shown(ui().objFrameChargeItem), (std::vector<bool>{false, false, true, false}));
    ui().ShowChargePopup(9);
    EXPECT_EQ(Shown(ui().objFrameChargeItem), (std::vector<bool>{false, false, false, false}));
}

}  // namespace
}  // namespace qv
