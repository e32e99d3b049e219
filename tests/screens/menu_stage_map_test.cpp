// The stage map: the next-stage line, the chapter page and its stage buttons for a player's progress, the
// chapter slide and its guard.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/popup.h"
#include "platform/prefs.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "progress/slot_stage.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

// Stores a last cleared stage, has the menu rebuild itself and reads back the labels, covers and
// buttons it shows. ClearedUpTo sets the progress in the order the menu needs, and the small
// readers turn slot objects into plain numbers that can be compared. Stages count from 0 straight
// through the chapters: 8 in the first, 12 in the second and 20 in each later one, 1500 in all,
// with three stars a stage. Page changes go through ChangeStageChapter, whose slide runs on the
// game clock, so a test has to let time pass before a further change is accepted.
class ChapterPageTest : public test::MainSceneTest {
  protected:
    MenuManager& menu() { return Instance<MenuManager>(); }
    // The player's progress as a return to the menu finds it.
    void ClearedUpTo(int last) {
        // The value goes in first because the two calls below take no argument and build on what
        // is stored. -1 means nothing is cleared; otherwise the next stage is last + 1.
        keys::LastStageNum.Write(last);
        menu().RefreshCurrnetStageText();
        menu().InitStageChapter();
    }
    // Reads the buttons from the front and stops at the first hidden one, giving 0 for locked, 1
    // for next and 2 for cleared. An open stage counts as cleared when its first star is fully
    // opaque.
    std::vector<int> ButtonStates() {
        std::vector<int> states;
        for (const SlotStage* slot : menu().listSlotStageView) {
            if (!slot->element()->activeSelf()) break;
            states.push_back(!slot->isUnlock                               ? SlotStage::iStateLocked
                             : slot->imageStars[0]->element()->color.a < 1 ? SlotStage::iStateNext
                                                                           : SlotStage::iStateCleared);
        }
        return states;
    }
    // Counts over the whole list without stopping at a gap. When it agrees with the size of
    // ButtonStates, no shown button is left behind a hidden one.
    int ShownButtons() {
        int n = 0;
        for (const SlotStage* slot : menu().listSlotStageView)
            n += slot->element()->activeSelf();
        return n;
    }
    const std::string& Star() { return menu().textStageChapterStar->text(); }
    bool GaugeShown() { return menu().imageStageGauge->element()->activeSelf(); }
};

TEST_F(ChapterPageTest, NothingClearedOpensChapterOneFullyCovered) {
    menu().ShowStagePopup();
    EXPECT_EQ(menu().textCurrentStage->text(), "CHAPTER 1-1");
    EXPECT_EQ(menu().textStageCurrent->text(), "CHAPTER 1-1");
    EXPECT_EQ(menu().currentChapterNum, 1);
    EXPECT_EQ(menu().textStageChapterNum->text(), "CHAPTER 1");
    EXPECT_EQ(Star(), "0 / 24");
    EXPECT_EQ(menu().textStagePer->text(), "0%");
    // The fill is the part still covered, so it runs against the percentage: 0% gives a fill of 1.
    EXPECT_FLOAT_EQ(menu().imageStageGauge->fillAmount, 1);
    EXPECT_TRUE(GaugeShown());
    EXPECT_EQ(ButtonStates(), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(menu().textStageStarNum->text(), "0 / 4500");
    // The menu's picture is covered as much as the page's.
    EXPECT_TRUE(menu().imageTitleStageCover->element()->activeSelf());
    EXPECT_FLOAT_EQ(menu().imageTitleStageCover->fillAmount, 1);
    // The list opens at its bottom end, where the chapter's first stages are, and hidden.
    EXPECT_FLOAT_EQ(menu().scrollStage->normalizedPosition().y, 0);
    EXPECT_EQ(menu().transScrollRect->localScale, (Vec2{0, 0}));
    EXPECT_FALSE(menu().objScrollStageButton->activeSelf());
}

TEST_F(ChapterPageTest, ThePageFollowsTheLastClearedStage) {
    struct Case {
        int last;
        const char* line;
        int chapter;
        const char* star;
        const char* per;  // "" where the gauge is hidden and the percentage not rewritten
        std::vector<int> states;
    };
    // With 18 cleared the next stage is 19. Chapter 2 starts at stage 8, so stages 8 to 18 make
    // eleven cleared buttons before the open one. Eleven times three stars is 33 of 36, and 91.67%
    // is cut to 91%.
    const std::vector<int> chapterTwoAt19 = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 1};
    const Case cases[] = {
        {7, "CHAPTER 2-1", 2, "0 / 36", "0%", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {18, "CHAPTER 2-12", 2, "33 / 36", "91%", chapterTwoAt19},
        {20, "CHAPTER 3-2", 3, "3 / 60", "5%", {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        ClearedUpTo(c.last);
        EXPECT_EQ(menu().textCurrentStage->text(), c.line);
        EXPECT_EQ(menu().currentChapterNum, c.chapter);
        EXPECT_EQ(Star(), c.star);
        EXPECT_EQ(menu().textStagePer->text(), c.per);
        EXPECT_TRUE(GaugeShown());
        EXPECT_EQ(ButtonStates(), c.states);
        // Since stages count from 0, last + 1 of them are cleared at three stars each: 18 gives
        // 57.
        EXPECT_EQ(menu().textStageStarNum->text(), std::to_string(3 * c.last + 3) + " / 4500");
    }
}

TEST_F(ChapterPageTest, ChapterOneDoneShowsFullWhenPagedBackTo) {
    ClearedUpTo(7);
    // Chapter 2 shows twelve buttons, so paging back to the eight of chapter 1 has to hide four.
    EXPECT_EQ(ShownButtons(), 12);
    menu().ChangeStageChapter(true);
    EXPECT_EQ(menu().currentChapterNum, 1);
    EXPECT_EQ(Star(), "24 / 24");
    EXPECT_EQ(menu().textStagePer->text(), "100%");
    EXPECT_FALSE(GaugeShown());
    EXPECT_EQ(ShownButtons(), 8);
    EXPECT_EQ(ButtonStates(), std::vector<int>(8, SlotStage::iStateCleared));
    // The outgoing page shows the chapter left.
    EXPECT_EQ(menu().textStageChapterNumAni->text(), "CHAPTER 2");
    EXPECT_EQ(menu().textStageChapterAniStar->text(), "0 / 36");
}

TEST_F(ChapterPageTest, EverythingClearedReadsFullEverywhere) {
    // 1499 is the last stage and 1600 lies beyond it. The star total must stop at 4500 where 3 *
    // 1600 + 3 would give 4803.
    for (const int stored : {1499, 1600}) {
        SCOPED_TRACE(stored);
        ClearedUpTo(stored);
        EXPECT_EQ(menu().currentChapterNum, 76);
        EXPECT_EQ(Star(), "60 / 60");
        EXPECT_FALSE(GaugeShown());
        EXPECT_FALSE(menu().imageTitleStageCover->element()->activeSelf());
        EXPECT_EQ(menu().textStageStarNum->text(), "4500 / 4500");
        EXPECT_EQ(ButtonStates(), std::vector<int>(20, SlotStage::iStateCleared));
        // Chapter 76 starts at stage 8 + 12 + 73 * 20 = 1480, so its twentieth button holds 1499.
        EXPECT_EQ(menu().listSlotStageView[19]->stageNum, 1499);
        // No time runs in this loop, so in the second round the slide begun in the first has not
        // finished. Dropping the flag by hand keeps the guard from refusing the page change.
        menu().isAniChapter = false;
        menu().ChangeStageChapter(true);
        EXPECT_EQ(Star(), "60 / 60");  // chapter 75, and the short chapters alike
        EXPECT_EQ(menu().textStageChapterAniStar->text(), "60 / 60");
        EXPECT_FLOAT_EQ(menu().imageStageAniGauge->fillAmount, 0);
    }
}

TEST_F(ChapterPageTest, TheArrowsStopAtBothEndsAndWaitForTheSlide) {
    ClearedUpTo(-1);
    menu().ChangeStageChapter(true);  // left of chapter 1
    EXPECT_EQ(menu().currentChapterNum, 1);
    // A refused move must leave the guard down, or the next tap would be swallowed.
    EXPECT_FALSE(menu().isAniChapter);

    menu().ChangeStageChapter(false);
    EXPECT_EQ(menu().currentChapterNum, 2);
    // Going forward, the new page starts 880 to the right and moves to 0 while the old one leaves
    // towards -880.
    EXPECT_EQ(menu().transScrollImage->rect.anchoredPosition.x, 880);
    game.RunFor(0.25);
    menu().ChangeStageChapter(false);  // a second tap within 0.5 s
    EXPECT_EQ(menu().currentChapterNum, 2);
    // 0.25 + 0.3 s is just past the 0.5 s of the slide.
    game.RunFor(0.3);
    EXPECT_FALSE(menu().isAniChapter);
    EXPECT_FLOAT_EQ(menu().transScrollImage->rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(menu().transScrollImageAni->rect.anchoredPosition.x, -880);
    menu().ChangeStageChapter(false);
    EXPECT_EQ(menu().currentChapterNum, 3);

    ClearedUpTo(1498);  // opens on chapter 76
    EXPECT_EQ(menu().currentChapterNum, 76);
    menu().ChangeStageChapter(false);
    EXPECT_EQ(menu().currentChapterNum, 76);
    // No time has passed since the slide to chapter 3 began, so a page at rest here means that
    // slide was dropped when the page was rebuilt and that the refused move started no other.
    EXPECT_EQ(menu().transScrollImage->rect.anchoredPosition, (Vec2{0, -25}));
}

TEST_F(ChapterPageTest, ALockedButtonDoesNotStartAndAnOpenOneDoes) {
    menu().ShowStagePopup();
    menu().ShowStageScrollRect();
    game.Frames(1);
    menu().listSlotStageView[1]->element()->Get<Button>()->Click();
    // Waits as long as the successful start below does, so a start that merely came late would be
    // noticed.
    game.RunFor(1.0);
    EXPECT_FALSE(Instance<PlayerInfoManager>().IsGameMode);
    menu().listSlotStageView[0]->element()->Get<Button>()->Click();
    game.RunFor(1.0);
    EXPECT_TRUE(Instance<PlayerInfoManager>().IsGameMode);
    EXPECT_EQ(Instance<PlayerInfoManager>().currentStageNum, 0);
    EXPECT_FALSE(menu().IsActiveStagePopup());
}

// Until the chapters have pictures of their own the page keeps the one it has; with a table, chapter n
// shows entry n - 1 and a chapter beyond it leaves the picture as it was.
TEST_F(ChapterPageTest, ThePageShowsTheChapterPictureWhenThereIsOne) {
    ResourceManager& resources = Instance<ResourceManager>();
    const auto standIns = std::vector{resources.spriteTiles[0], resources.spriteTiles[1]};
    // The table has two entries, which puts chapter 3 just past its end.
    resources.spriteChapters = standIns;
    ClearedUpTo(7);
    EXPECT_EQ(menu().imageScrollBg->sprite, standIns[1]);
    EXPECT_EQ(menu().imageTitleStage->sprite, standIns[1]);
    menu().ChangeStageChapter(true);
    EXPECT_EQ(menu().imageScrollBg->sprite, standIns[0]);
    EXPECT_EQ(menu().imageScrollAniBg->sprite, standIns[1]);
    // Lets the 0.5 s slide finish; otherwise the guard would refuse the next change and the page
    // would stay on chapter 1.
    game.RunFor(0.6);
    menu().ChangeStageChapter(false);
    game.RunFor(0.6);
    menu().ChangeStageChapter(false);  // chapter 3: no picture of its own
    EXPECT_EQ(menu().imageScrollBg->sprite, standIns[1]);
}

}  // namespace
}  // namespace qv
