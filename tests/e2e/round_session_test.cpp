// A player's session through the real program: the menu's play button, a stage played to a clear by
// tapping tiles, next, a stage lost by filling the queue, the continue with item 4, and a restart that
// finds the progress and the counts as they were left.

#include <gtest/gtest.h>

#include <map>

#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;
using test::GameState;
using test::QueueCounts;
using test::QueueLength;
using test::TapBest;

int StoredInt(test::Program& game, const std::string& key) {
    return game.Send("pref " + key)["value"];
}

TEST(RoundSessionTest, ClearNextLoseContinueAndARestartKeepsTheProgress) {
    test::TempDir dir;
    {
        test::Program game(dir.path(), "--data-dir data --seed 11");
        game.Send("wait 8");  // the splash, the title and the loading sequence
        ASSERT_TRUE(game.Send("tap objButtonPlay")["ok"]);
        game.Send("wait 2.5");  // the deal and the slide-in
        ASSERT_TRUE(
            test::TapThroughFirstLesson([&](const std::string& command) { return game.Send(command); }));

        // The first stage: the tile whose type stands most often in the queue, as a careful player picks.
        for (int turns = 0; GameState(game)["GameMaster"]["isPlayable"]; ++turns) {
            ASSERT_LT(turns, 80);
            // Nothing to tap while the last three are still on their way out.
            if (!TapBest(game, GameState(game)["GameMaster"], [](int queued) { return queued; }))
                game.Send("wait 0.5");
        }
        game.Send("wait 2");
        EXPECT_EQ(StoredInt(game, "LastStageNum"), 0);
        EXPECT_EQ(StoredInt(game, "GetStarCount"), 3);
        ASSERT_TRUE(game.Send("tap objButtonClearNext")["ok"]);
        game.Send("wait 2.5");
        EXPECT_EQ(GameState(game)["PlayerInfoManager"]["currentStageNum"], 1);

        // The second stage is lost: seven picks, never a third of a type.
        for (int picks = 0; picks < 7; ++picks)
            ASSERT_TRUE(TapBest(game, GameState(game)["GameMaster"], [](int queued) { return 1 - queued; }))
                << "no safe pick left after " << picks;
        game.Send("wait 1");
        json ui = GameState(game)["UIManager"];
        ASSERT_TRUE(ui["objPopupFailed"]["active"]);
        ASSERT_TRUE(game.Send("tap objButtonContinue")["ok"]);
        game.Send("wait 1.5");
        const json state = GameState(game);
        EXPECT_TRUE(state["GameMaster"]["isPlayable"]);
        EXPECT_EQ(state["GameMaster"]["listTileHistory"].size(), 3u);
        EXPECT_FALSE(state["UIManager"]["objPopupEnd"]["active"]);
        EXPECT_EQ(state["PlayerInfoManager"]["item4Count"], 4);
        EXPECT_EQ(StoredInt(game, "Item4Count"), 4);
        EXPECT_EQ(game.Quit(), 0);
    }
    test::Program again(dir.path(), "--data-dir data --seed 11");
    again.Send("wait 8");
    const json state = GameState(again);
    EXPECT_EQ(state["PlayerInfoManager"]["currentStageNum"], 1);
    EXPECT_EQ(state["PlayerInfoManager"]["item4Count"], 4);
    EXPECT_EQ(state["PlayerInfoManager"]["item1Count"], 5);
    EXPECT_EQ(state["MenuManager"]["textCurrentStage"], "CHAPTER 1-2");
    EXPECT_EQ(again.Quit(), 0);
}

TEST(RoundSessionTest, ABackKeyDuringTheLossCountDownThenRetryLeavesTheNewRoundAlone) {
    test::TempDir dir;
    // Stage index 40 shows an interstitial before the retry deals: time enough for a pending loss to land. It
    // lies past the chapters tuned for new players, whose few kinds may leave no seventh pick without a
    // three.
    test::Program game(dir.path(), "--data-dir data --seed 11 --play 40");
    game.Send("wait 3");
    const auto noThird = [](int queued) { return 1 - queued; };
    for (int picks = 0; picks < 7; ++picks)
        ASSERT_TRUE(TapBest(game, GameState(game)["GameMaster"], noThird, picks < 6 ? 0.5 : 0))
            << "no safe pick left after " << picks;
    // The seventh pick filled the queue and started the loss count-down; the back key comes at once.
    ASSERT_EQ(QueueLength(GameState(game)["GameMaster"]), 7);
    ASSERT_TRUE(game.Send("key back")["ok"]);
    ASSERT_TRUE(GameState(game)["UIManager"]["objPopupOption"]["active"]);
    ASSERT_TRUE(game.Send("tap objButtonOptionRetry")["ok"]);
    game.Send("wait 1");
    ASSERT_TRUE(game.Send("dump HouseAdOverlay")["element"]["active"]) << "the interstitial is up";
    game.Send("wait 5");
    ASSERT_TRUE(game.Send("tap buttonHouseAdClose")["ok"]);
    game.Send("wait 1");

    const json state = GameState(game);
    EXPECT_FALSE(state["UIManager"]["objPopupEnd"]["active"]);
    EXPECT_TRUE(state["GameMaster"]["isPlayable"]);
    EXPECT_EQ(QueueLength(state["GameMaster"]), 0);
    EXPECT_EQ(state["PlayerInfoManager"]["item4Count"], 5);
    // And the new round plays on.
    ASSERT_TRUE(TapBest(game, state["GameMaster"], [](int queued) { return 1 - queued; }));
    EXPECT_EQ(QueueLength(GameState(game)["GameMaster"]), 1);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
