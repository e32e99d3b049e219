// The how-to-play popup in the real main scene, on the virtual clock: the page it opens on, the turn of the
// pages, the demonstrations' timing, and what a page change or a closing leaves on its mini board.

#include "screens/popup_tip.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "platform/engine.h"
#include "platform/popup.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"
#include "support/pointer.h"

namespace qv {
namespace {

PlayerInfoManager& player() {
    return Instance<PlayerInfoManager>();
}

Element* Holder(const Image* picture) {
    return picture->element()->parent();
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class PopupTipTest : public test::MainSceneTest {
  protected:
    PopupTip& tip() { return *player().popupTip; }
    Element& Find(const std::string& path) {
        Element* e = SceneManager::Get().active()->root().Find(path);
        EXPECT_NE(e, nullptr) << path;
        return *e;
    }
    Element& InPanel(const std::string& name) { return Find("MenuCanvas/objPopupTip/imageTipPanel/" + name); }
    // Opens the popup and turns to `page` at once.
    void OpenAt(int page) {
        player().ShowTipPopup();
        for (int i = 0; i < page; ++i)
            tip().ChangeNextTutorial();
    }
    // A press and a release on the middle of the element, through the event system.
    void Tap(const Element& e) {
        const Vec2 at = e.ScreenBounds().Center();
        for (const RawPointer& r : {test::Down(at.x, at.y), test::Up(at.x, at.y)}) {
            Engine::Get().events().Queue(r);
            game.Frames(1);
        }
    }
    std::set<int> HiddenBoardTiles() {
        std::set<int> hidden;
        for (size_t i = 0; i < tip().arrayTutorialSlotImage.size(); ++i)
            if (!Holder(tip().arrayTutorialSlotImage[i])->activeSelf()) hidden.insert(static_cast<int>(i));
        return hidden;
    }
    std::set<int> ShownQueueSlots() {
        std::set<int> shown;
        for (size_t i = 0; i < tip().arrayTutorialQueue.size(); ++i)
            if (Holder(tip().arrayTutorialQueue[i])->activeSelf()) shown.insert(static_cast<int>(i));
        return shown;
    }
    // Whether a flying tile is drawn over this part of the popup.
    bool AnyFlyingTileOver(const Element& area) {
        const Rect bounds = area.ScreenBounds();
        for (const Image* flying : tip().arrayTutorialAnimSlotImage)
            if (Holder(flying)->localScale.x > 0 && Overlap(flying->element()->ScreenBounds(), bounds))
                return true;
        return false;
    }
    std::vector<bool> PagesShown() {
        std::vector<bool> shown;
        for (const Element* page : tip().arrayTutorials)
            shown.push_back(page->activeSelf());
        return shown;
    }
};

TEST_F(PopupTipTest, OpeningAlwaysShowsPageZeroFromItsFirstStep) {
    OpenAt(2);
    game.RunFor(1.4);  // the hint's two tiles are in flight
    ASSERT_EQ(tip().tutoIndex, 2);
    ASSERT_FALSE(HiddenBoardTiles().empty());
    player().HideTipPopup();
    game.RunFor(2.0);

    player().ShowTipPopup();
    EXPECT_EQ(tip().tutoIndex, 0);
    EXPECT_EQ(PagesShown(), (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(tip().objNextButton->activeSelf());
    EXPECT_TRUE(HiddenBoardTiles().empty());
    EXPECT_TRUE(ShownQueueSlots().empty());
    EXPECT_EQ(player().objPopupTip->element()->animator()->currentState(), "Animation_Popup_In");
}

TEST_F(PopupTipTest, NextTurnsThePagesAndFromTheLastBackToTheFirst) {
    player().ShowTipPopup();
    game.RunFor(0.5);  // the opening animation
    const std::vector<std::vector<bool>> after = {{false, true, false, false},
                                                  {false, false, true, false},
                                                  {false, false, false, true},
                                                  {true, false, false, false}};
    for (size_t press = 0; press < after.size(); ++press) {
        Tap(*tip().objNextButton);
        EXPECT_EQ(tip().tutoIndex, static_cast<int>((press + 1) % 4)) << press;
        EXPECT_EQ(PagesShown(), after[press]) << press;
    }
}

// Each page's script, sampled between its steps: the board tiles gone and the queue slots filled.
TEST_F(PopupTipTest, TheDemonstrationsKeepTheirScriptsTiming) {
    struct Sample {
        double at;
        std::set<int> hidden;
        std::set<int> queued;
    };
    const std::vector<Sample> pages[] = {
        {{0.3, {}, {}},
         {0.9, {0}, {}},
         {1.35, {0}, {0}},
         {1.8, {0, 6}, {0}},
         {2.25, {0, 6}, {0, 1}},
         {3.3, {0, 6, 17}, {}},
         {4.35, {0, 6, 17, 3}, {0}},
         {5.7, {0, 6, 17, 3, 14, 15}, {0, 1}},
         {6.6, {0, 6, 17, 3, 14, 15}, {}},
         {7.35, {}, {}}},
        {{0.3, {15, 16, 17}, {0, 1, 2}},
         {1.05, {15, 16, 17}, {0, 1}},
         {1.65, {16, 17}, {0, 1}},
         {2.6, {16, 17}, {0, 1}},
         {2.8, {15, 16, 17}, {0, 1, 2}}},
        {{0.3, {0}, {0}}, {1.2, {0, 6, 17}, {0}}, {1.65, {0, 6, 17}, {}}, {2.75, {0}, {0}}},
        {{0.3, {15, 16, 17}, {0, 1, 2}}, {2.95, {15, 16, 17}, {0, 1, 2}}},
    };
    for (int page = 0; page < 4; ++page) {
        OpenAt(page);
        double now = 0;
        for (const Sample& s : pages[page]) {
            game.RunFor(s.at - now);
            now = s.at;
            EXPECT_EQ(HiddenBoardTiles(), s.hidden) << "page " << page << " at " << s.at;
            EXPECT_EQ(ShownQueueSlots(), s.queued) << "page " << page << " at " << s.at;
        }
        player().HideTipPopup();
    }
}

TEST_F(PopupTipTest, AnItemButtonIsPressedForAThirdOfASecondAndTheShuffleShowsTheShuffledBoard) {
    struct Case {
        int page;
        int button;
        double pressedAt;
    } cases[] = {{1, 0, 0.6}, {2, 1, 0.6}, {3, 2, 0.9}};
    for (const Case& c : cases) {
        OpenAt(c.page);
        const Element& button = *tip().arrayTutorialButtons[c.button]->element();
        game.RunFor(c.pressedAt - 0.05);
        EXPECT_EQ(button.color.r, 1.0f) << c.page;
        game.RunFor(0.2);
        EXPECT_EQ(button.color.r, 0.85f) << c.page;
        EXPECT_EQ(button.color.a, 1.0f) << c.page;
        game.RunFor(0.2);
        EXPECT_EQ(button.color.r, 1.0f) << c.page;
        player().HideTipPopup();
    }
    OpenAt(3);
    game.RunFor(1.15);
    EXPECT_FALSE(tip().objTutorial4Frame->activeSelf());
    game.RunFor(0.1);
    EXPECT_TRUE(tip().objTutorial4Frame->activeSelf());
    game.RunFor(1.7);  // 2.95 s: the frame's last moment before the new run
    EXPECT_TRUE(tip().objTutorial4Frame->activeSelf());
    game.RunFor(0.1);
    EXPECT_FALSE(tip().objTutorial4Frame->activeSelf());
}

// Not over the board, the queue, nor anywhere else on the popup: the flying tiles are parked out of sight.
TEST_F(PopupTipTest, NextInTheMiddleOfAFlyLeavesNoFlyingTileOnThePopup) {
    // The pages with flights, and a moment half way through one.
    const std::pair<int, double> flights[] = {{0, 0.9}, {0, 2.7}, {1, 1.2}, {2, 1.2}};
    const Element& panel = Find("MenuCanvas/objPopupTip/imageTipPanel");
    for (const auto& [page, midFlight] : flights) {
        SCOPED_TRACE("page " + std::to_string(page) + " at " + std::to_string(midFlight));
        OpenAt(page);
        game.RunFor(midFlight);
        ASSERT_TRUE(AnyFlyingTileOver(panel));
        Tap(*tip().objNextButton);
        // Until the new page's first flight, which none starts within half a second.
        for (int frame = 0; frame < 30; ++frame) {
            game.Frames(1);
            ASSERT_FALSE(AnyFlyingTileOver(panel)) << frame;
        }
        player().HideTipPopup();
    }
}

TEST_F(PopupTipTest, ARunAfterAVanishShowsTheFullMiniBoard) {
    // The pages whose run ends with three alike vanishing, the length of one run, and what the next run
    // shows gone at once (the hint's page starts with a tile in the queue).
    struct Case {
        int page;
        double length;
        size_t goneBefore;
        std::set<int> hidden, queued;
    } cases[] = {{0, 7.2, 6, {}, {}}, {2, 2.7, 3, {0}, {0}}};
    for (const Case& c : cases) {
        OpenAt(c.page);
        game.RunFor(c.length - 0.1);
        ASSERT_EQ(HiddenBoardTiles().size(), c.goneBefore) << c.page;
        ASSERT_TRUE(ShownQueueSlots().empty()) << c.page << ": the three have vanished";
        game.RunFor(0.15);
        EXPECT_EQ(HiddenBoardTiles(), c.hidden) << c.page;
        EXPECT_EQ(ShownQueueSlots(), c.queued) << c.page;
        player().HideTipPopup();
    }
}

TEST_F(PopupTipTest, TheMiniBoardShowsTheTilesOfTheSkinInUse) {
    ResourceManager& art = Instance<ResourceManager>();
    for (int skin : {0, 3}) {
        art.SelectedSkinNum = skin;
        player().ShowTipPopup();
        for (int type = 0; type < 6; ++type) {
            const std::shared_ptr<Sprite> face = art.GetSpriteTiles(type);
            int shown = 0;
            for (const Image* picture : tip().arrayTutorialSlotImage)
                shown += picture->sprite == face;
            EXPECT_EQ(shown, 3) << "skin " << skin << ", type " << type;
        }
        player().HideTipPopup();
    }
}

TEST_F(PopupTipTest, ClosingStopsTheDemonstrationWhereItIs) {
    OpenAt(0);
    game.RunFor(0.9);
    const Element& flying = *Holder(tip().arrayTutorialAnimSlotImage[0]);
    player().HideTipPopup();
    const Vec2 place = flying.rect.anchoredPosition;
    game.RunFor(3.0);
    EXPECT_FALSE(IsRoutineRunning(&tip(), "PlayTutorialAnim"));
    EXPECT_EQ(flying.rect.anchoredPosition, place);
    EXPECT_EQ(HiddenBoardTiles(), (std::set<int>{0}));
}

// The two ways in, each over what is shown: the menu's option popup and the round's. A tap on the popup
// reaches it, not what lies under it, and closing it leaves the option popup as it was.
TEST_F(PopupTipTest, OpensFromBothOptionPopupsOverWhatIsShown) {
    const std::string menuRow =
        "MenuCanvas/objMenuCanvas/objPopupOption/imageMenuOptionPanel/objMenuGameplayRow/"
        "objButtonMenuGameplay";
    const std::string roundButton =
        "BoardCamera/GameCanvas/objPopupOption/imagePopupOptionPanel/objButtonOptionGameplay";
    for (const std::string& button : {menuRow, roundButton}) {
        SCOPED_TRACE(button);
        const bool inRound = button == roundButton;
        if (inRound) {
            Deal(3, test::RowStage(6, 2));
            SettleBoard();
            Instance<UIManager>().ShowOptionPopup();
        } else {
            Instance<MenuManager>().ShowOptionPopup();
        }
        game.Frames(1);
        Tap(Find(button));
        ASSERT_TRUE(player().IsActiveTipPopup());
        Tap(*tip().objNextButton);
        EXPECT_EQ(tip().tutoIndex, 1);
        Tap(InPanel("objButtonTipClose"));
        EXPECT_FALSE(player().IsActiveTipPopup());
        EXPECT_TRUE(inRound ? Instance<UIManager>().IsActivedOptionPopup()
                            : Instance<MenuManager>().IsActiveOptionPopup());
        EXPECT_EQ(player().IsGameMode, inRound);
    }
}

// Whatever the menu or the round opens or starts closes the popup, and its demonstration with it; each case
// leaves the game where the next one acts.
TEST_F(PopupTipTest, TheOptionPopupsAndTheStartAndEndOfARoundCloseIt) {
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"the menu's option popup", [] { Instance<MenuManager>().ShowOptionPopup(); }},
        {"a start from the menu", [] { Instance<MenuManager>().StartGame(); }},
        {"the round's option popup", [] { Instance<UIManager>().ShowOptionPopup(); }},
        {"a new deal", [this] { Deal(3, test::RowStage(6, 2)); }},
        {"the way home", [this] { Instance<GameMaster>().ReturnMenu(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        player().ShowTipPopup();
        game.RunFor(0.9);
        c.act();
        game.RunFor(1.0);
        EXPECT_FALSE(player().IsActiveTipPopup());
        EXPECT_FALSE(IsRoutineRunning(&tip(), "PlayTutorialAnim"));
    }
}

}  // namespace
}  // namespace qv
