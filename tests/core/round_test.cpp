// The course of a round on the real main scene: the clear with its star box, the loss and the continue,
// next and home, the back key, the pause.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/headless/headless.h"
#include "platform/input.h"
#include "platform/local/house_ads.h"
#include "platform/local/local_games_service.h"
#include "platform/popup.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "services/ad_manager.h"
#include "services/gpg_manager.h"
#include "support/main_scene.h"
#include "support/stored.h"

namespace qv {
namespace {

using test::Cell;

// Plays whole rounds on the main scene and checks what each ending leaves in the stored progress,
// the popups and the menu. Most tests write the stored progress or deal a stage first, then settle
// the board and play it out, because a clear counts as a first one only against the stored last
// stage. Time advances in explicit steps, so a wait has to outlast the effect it checks. Rows of a
// looped test share one scene, so what one leaves open or stored can reach the next.
class RoundTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    UIManager& ui() { return Instance<UIManager>(); }
    AdManager& ads() { return Instance<AdManager>(); }
    HouseAdService& houseAds() { return static_cast<HouseAdService&>(ads().adService()); }

    // Deals the stage and matches it away three by three until the round ends.
    void PlayToClear(int stageNum, int tiles = 6) {
        Deal(stageNum, test::RowStage(tiles, 2));
        SettleBoard();
        while (gm().isPlayable) {
            // A round that offers no automatic match fails here instead of looping without end.
            // The assertion returns from this helper alone, so the calling test still runs its own
            // checks.
            ASSERT_TRUE(gm().CheckMatchAuto());
            game.RunFor(1.0);
        }
    }
};

TEST_F(RoundTest, AFirstClearFillsTheStarBoxAndPaysItsReward) {
    struct Case {
        int stage, starsBefore;
        bool firstBox;
    };
    // Both rows are 3 stars short of a full box: 12 + 3 and 27 + 3 each fill it, so the stored
    // count is expected back at 0.
    for (const Case c : {Case{4, 12, true}, Case{5, 27, false}}) {
        SCOPED_TRACE(c.stage);
        // Storing the stage before this one makes it a first clear; with a later stage stored it
        // would be a replay and add no stars.
        keys::LastStageNum.Write(c.stage - 1);
        keys::GetStarCount.Write(c.starsBefore);
        const int item1Before = player().item1Count;
        PlayToClear(c.stage);
        game.RunFor(0.5);
        EXPECT_EQ(test::Stored(keys::GetStarCount), 0);
        EXPECT_EQ(test::Stored(keys::LastStageNum), c.stage);
        EXPECT_TRUE(ui().objPopupClear->IsActive());
        game.RunFor(1.5);
        ASSERT_TRUE(player().IsActiveRewardResultPopup());
        // The first box always pays the take-back item; later boxes a random one.
        if (c.firstBox) {
            EXPECT_EQ(player().item1Count, item1Before + 3);
        }
        // Left open, this popup could satisfy the same assertion in the next row even if that row
        // paid nothing.
        player().HideRewardResultPopup();
    }
}

TEST_F(RoundTest, AStoredStarCountOutOfRangeCountsAsAnEmptyBoxOrAFullOne) {
    struct Case {
        int stored, after;
        bool isFullBox;
    };
    // The box of stage 6 holds 30.
    for (const Case c :
         {Case{-40, 3, false}, Case{INT_MIN, 3, false}, Case{31, 0, true}, Case{INT_MAX, 0, true}}) {
        SCOPED_TRACE(c.stored);
        keys::LastStageNum.Write(5);
        // The expected results need the count brought into 0 to 30 before the 3 stars are added:
        // -40 gives 0 + 3 = 3, while INT_MAX + 3 would overflow an int.
        keys::GetStarCount.Write(c.stored);
        PlayToClear(6);
        game.RunFor(0.5);
        EXPECT_EQ(test::Stored(keys::GetStarCount), c.after);
        EXPECT_EQ(ui().textGetStarCount->text(), std::to_string(c.after) + " / 30");
        game.RunFor(1.5);
        EXPECT_EQ(player().IsActiveRewardResultPopup(), c.isFullBox);
        player().HideRewardResultPopup();
    }
}

TEST_F(RoundTest, AClearAgainAddsNothing) {
    keys::LastStageNum.Write(20);
    keys::GetStarCount.Write(9);
    PlayToClear(10);
    game.RunFor(2);
    EXPECT_EQ(test::Stored(keys::GetStarCount), 9);
    EXPECT_EQ(test::Stored(keys::LastStageNum), 20);
    // A first clear of stage 10 asks for a review within 1.6 seconds, so 2 seconds are enough to
    // show that a replay does not.
    EXPECT_FALSE(ui().IsActivedReviewPopup());
    EXPECT_FALSE(player().IsActiveRewardResultPopup());
    EXPECT_TRUE(ui().IsActivedEndPopup());
}

// Stage 59, the last of chapter 4, is the first whose clear unlocks a profile image: the gallery, opened
// on the chapter by the clear popup, shows it as its gift. A replay or another stage gives none.
TEST_F(RoundTest, TheFirstClearOfAProfileGiftStageShowsTheProfileImageInTheGallery) {
    ResourceManager& art = Instance<ResourceManager>();
    // The range needs at least 20 entries in spriteTiles, or it runs past their end. Entry 2 is
    // the gift expected for stage 59.
    art.spriteProfiles.assign(art.spriteTiles.begin(), art.spriteTiles.begin() + 20);
    struct Case {
        int stage, last;
        bool gift;
    } cases[] = {{59, 58, true}, {59, 100, false}, {58, 57, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        keys::LastStageNum.Write(c.last);
        // The first row shows a gift and the next two expect none, so the sprite and its view are
        // reset before each clear; an old image would otherwise still be found below.
        player().imageUnlockGift->SetSprite(nullptr);
        player().OnClickedUnlockCloseButton();
        PlayToClear(c.stage);
        game.RunFor(3);
        EXPECT_EQ(player().objUnlockImage->activeSelf(), c.gift);
        EXPECT_EQ(player().imageUnlockGift->sprite, c.gift ? art.spriteProfiles[2] : nullptr);
        player().HideGalleryPopup();
        ui().HideAllPopup();
    }
}

TEST_F(RoundTest, AFirstClearOfStages10And50AsksForAReview) {
    // The list takes its element type from the first entry, which is why only that one names
    // std::pair. Stage 30 shows that being a multiple of ten is not enough.
    for (const auto& [stage, asks] : {std::pair{10, true}, {30, false}, {50, true}}) {
        SCOPED_TRACE(stage);
        keys::LastStageNum.Write(stage - 1);
        PlayToClear(stage);
        game.RunFor(1.6);
        EXPECT_EQ(ui().IsActivedReviewPopup(), asks);
        ui().HideReviewPopup();
    }
}

TEST_F(RoundTest, AFirstClearReportsItsScoreAndItsAchievementWhenSignedIn) {
    GPGManager& gpg = Instance<GPGManager>();
    gpg.ShowLeaderBoard();  // signs in first
    game.RunFor(1.5);
    ASSERT_TRUE(gpg.Authenticated());
    auto& service = static_cast<LocalGamesService&>(gpg.service());

    keys::LastStageNum.Write(23);
    PlayToClear(24);
    game.RunFor(0.5);
    // The score is one more than the stage index, so index 24 is expected as 25. The same clear
    // completes achievement 1 and leaves achievement 0 untouched.
    EXPECT_EQ(service.BestScore(gpg.leaderboardStage), 25);
    EXPECT_EQ(service.Progress(gpg.achievements[1]), 100);
    EXPECT_EQ(service.Progress(gpg.achievements[0]), 0);
}

TEST_F(RoundTest, NextAfterStage8ShowsNoAdOnTheFirstTurnAndOneOnTheNext) {
    keys::LastStageNum.Write(7);
    // Starting from 0 makes the turns known: the first next raises the count to 1 without an ad,
    // the second shows one and sets it back to 0.
    ads().adCount = 0;
    PlayToClear(8);
    gm().NextGame();
    game.Frames(2);
    EXPECT_FALSE(houseAds().IsShowingFullScreenAd());
    EXPECT_EQ(ads().adCount, 1);
    game.RunFor(1.5);
    EXPECT_EQ(player().currentStageNum, 9);
    EXPECT_FALSE(ui().IsActivedEndPopup());

    ASSERT_TRUE(ads().IsReadyInterstitialAd());
    PlayToClear(9);
    gm().NextGame();
    game.Frames(2);
    EXPECT_TRUE(houseAds().IsShowingFullScreenAd());
    EXPECT_EQ(ads().adCount, 0);
}

TEST_F(RoundTest, ARetryOrHomeDuringTheLossCountDownLeavesNoLossBehind) {
    for (bool home : {false, true}) {
        // Stage index 20 shows an interstitial before the retry deals, time enough for a loss to land.
        Deal(20, test::RowStage(12, 7));
        SettleBoard();
        for (int p = 0; p < 7; ++p)
            BoardTile(1, p).ChangeTileType(p);
        for (int p = 0; p < 7; ++p)
            Pick(BoardTile(1, p), 0.05);
        // The seventh pick, which filled the queue without a three, is 0.05 seconds old here. The
        // count-down lasts about 0.4 seconds, so the retry or return comes while the loss is still
        // pending.
        ASSERT_TRUE(IsRoutineRunning(&gm(), "PlayCountGameOver"));
        gm().OnClickedOptionButton();
        ASSERT_TRUE(ui().IsActivedOptionPopup());
        home ? gm().ReturnMenu() : gm().RetryGame();
        game.RunFor(3.0);
        EXPECT_FALSE(ui().IsActivedEndPopup()) << (home ? "home" : "retry");
        if (home) {
            EXPECT_FALSE(player().IsGameMode);
        } else {
            EXPECT_TRUE(gm().isPlayable);
            EXPECT_EQ(gm().arrayQueueTileTypes[0], -1) << "the new round starts with an empty queue";
        }
    }
}

TEST_F(RoundTest, NextAfterTheDatabasesLastStageGoesHome) {
    struct Case {
        int stages;         // in the database: the built-in one, and a designer's of two
        int currentOnMenu;  // the stage after the last cleared, the last one when all 1,500 are
    };
    for (const Case c : {Case{1500, 1499}, Case{2, 2}}) {
        SCOPED_TRACE(c.stages);
        const int last = c.stages - 1;
        keys::LastStageNum.Write(last - 1);
        PlayToClear(last);
        game.RunFor(2);  // the clear popup shows its stars, then its buttons
        // The cut comes after the clear, so that NextGame finds no record for the following index:
        // with two stages, index 1 is cleared and index 2 is missing. The menu then stands on 2,
        // but after index 1499 it stays on 1499.
        Instance<StageMapManager>().listStageDB.Truncate(c.stages);
        gm().NextGame();
        game.Frames(1);
        EXPECT_FALSE(player().IsGameMode);
        EXPECT_TRUE(player().objMenuCanvas->activeSelf());
        EXPECT_EQ(player().currentStageNum, c.currentOnMenu);
        game.RunFor(3);
        EXPECT_EQ(test::Stored(keys::LastStageNum), last) << "no clear of a stage past the last";
    }
}

TEST_F(RoundTest, ADealOnAStageWithoutARecordStartsNoRoundAndGoesHome) {
    // A round of the second of two stages, its tiles still on the board.
    Deal(1, test::RowStage(6, 2));
    SettleBoard();
    Instance<StageMapManager>().listStageDB.Truncate(2);
    player().currentStageNum = 2;
    gm().InitGame(false);
    game.RunFor(1);
    EXPECT_FALSE(player().IsGameMode);
    EXPECT_TRUE(player().objMenuCanvas->activeSelf());
}

TEST_F(RoundTest, ThePlayButtonOnAStagePastTheDatabaseDoesNothing) {
    Instance<StageMapManager>().listStageDB = rules::StageRecords(2, test::RowStage(6, 2));
    player().currentStageNum = 2;  // both stages cleared
    Instance<MenuManager>().OnClickedStarStageButton();
    game.RunFor(1);
    EXPECT_FALSE(player().IsGameMode);
    EXPECT_TRUE(player().objMenuCanvas->activeSelf());
    EXPECT_FALSE(player().IsActiveWaitFrame());
}

TEST_F(RoundTest, AContinueLeavesThreeInTheQueueAndPutsFourBackCoveredWhereTheyLieUnder) {
    // Layer 2's tile 0 lies over layer 1's tiles 0 and 1; it is picked fourth and its cover fifth.
    std::vector<Cell> cells = {{2, 0}};
    for (int p = 0; p < 9; ++p)
        cells.push_back({1, p});
    Deal(2, test::StageRecord(cells, {}, 7));
    SettleBoard();
    // A tile's place in this array becomes its type, so a queue of 0, 1, 2 after the continue
    // means the first three picks stayed, and places 3 to 6 are the four tiles put back. The cover
    // must come before the tile under it, which takes no pick while covered.
    Tile* picks[] = {&BoardTile(1, 4), &BoardTile(1, 5), &BoardTile(1, 6), &BoardTile(2, 0),
                     &BoardTile(1, 0), &BoardTile(1, 7), &BoardTile(1, 8)};
    for (int i = 0; i < 7; ++i)
        picks[i]->ChangeTileType(i);
    for (int p : {1, 2, 3})
        BoardTile(1, p).ChangeTileType(7);
    for (Tile* tile : picks)
        Pick(*tile, 0.45);
    game.RunFor(1.0);
    ASSERT_TRUE(ui().objPopupFailed->IsActive());

    gm().OnClickedButton4();
    game.RunFor(1.0);
    EXPECT_FALSE(ui().IsActivedEndPopup());
    EXPECT_TRUE(gm().isPlayable);
    EXPECT_EQ(player().item4Count, 4);
    EXPECT_EQ(gm().arrayQueueTileTypes, (std::array<int, 7>{0, 1, 2, -1, -1, -1, -1}));
    for (int i = 3; i < 7; ++i)
        EXPECT_TRUE(picks[i]->isOn) << i;
    EXPECT_FALSE(BoardTile(1, 0).isEnable);  // back under the tile of layer 2
    EXPECT_TRUE(BoardTile(2, 0).isEnable);
    EXPECT_TRUE(BoardTile(1, 7).isEnable);
}

TEST_F(RoundTest, TheBackKeyClosesWhatIsOpenOrPauses) {
    LoseRound(2);
    ASSERT_TRUE(ui().objPopupFailed->IsActive());
    PressBack();
    EXPECT_FALSE(player().IsGameMode);
    EXPECT_TRUE(player().objMenuCanvas->activeSelf());

    // The back key has left the lost round for the menu, so a new one is dealt to try the key
    // during play.
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    PressBack();
    EXPECT_TRUE(ui().IsActivedOptionPopup());
    PressBack();
    EXPECT_FALSE(ui().IsActivedOptionPopup());
}

TEST_F(RoundTest, GoingToTheBackgroundDuringPlayOpensTheOptionPopup) {
    Deal(2, test::RowStage(6, 2));
    SettleBoard();
    headless::SetInBackground(true);
    game.Frames(1);
    headless::SetInBackground(false);
    game.Frames(1);
    EXPECT_TRUE(ui().IsActivedOptionPopup());
}

TEST_F(RoundTest, TheFirstLossFromStage4OnTeachesTheContinueOnce) {
    LoseRound(3);
    EXPECT_FALSE(ui().objFailedTutoPopup->IsActive());
    // A loss on stage 3 leaves the flag at 1, so the lesson is still due; the loss on stage 4
    // shows it and stores 0.
    EXPECT_EQ(keys::IsFirstFail.Read(), 1);
    LoseRound(4);
    EXPECT_TRUE(ui().objFailedTutoPopup->IsActive());
    EXPECT_EQ(test::Stored(keys::IsFirstFail), 0);

    // Its button continues for free.
    const int item4 = player().item4Count;
    gm().OnClickedFailedTutoButton();
    game.RunFor(1.0);
    EXPECT_TRUE(gm().isPlayable);
    EXPECT_EQ(player().item4Count, item4);
    EXPECT_TRUE(ui().objItemTutoPopup->IsActive());
}

}  // namespace
}  // namespace qv
