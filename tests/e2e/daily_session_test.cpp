// A fresh install's daily bonus through the real program: the claim pays day 0's amount, the claim button
// is gone for the rest of the day, and the next day, after a restart on the same data folder, the next
// claim pays day 1's.

#include <gtest/gtest.h>

#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;

int ItemTotal(test::Program& game) {
    const json player = test::GameState(game)["PlayerInfoManager"];
    return player["item1Count"].get<int>() + player["item2Count"].get<int>() +
           player["item3Count"].get<int>() + player["item4Count"].get<int>();
}
bool IsShown(test::Program& game, const std::string& path) {
    const json answer = game.Send("dump " + path);
    EXPECT_TRUE(answer["ok"]) << answer;
    return answer["element"]["active"] == true;
}

// Opens the daily popup from the menu, claims the day at `slot` and closes the reward result; what it paid.
int ClaimFromTheMenu(test::Program& game, int slot) {
    EXPECT_TRUE(game.Send("tap objButtonMenuDaily")["ok"]);
    game.Send("wait 0.5");
    EXPECT_TRUE(IsShown(game, "objPopupDaily"));
    EXPECT_FALSE(IsShown(game, "objDailyNoti"));
    const int before = ItemTotal(game);
    const json claim = game.Send("tap objDailySlots/" + std::to_string(slot) + "/objButtonDailyClaim");
    EXPECT_TRUE(claim["ok"]) << claim;
    game.Send("wait 1");  // the result's OK button comes after 0.8 s
    const int paid = ItemTotal(game) - before;
    EXPECT_TRUE(game.Send("tap objRewardOKButton")["ok"]);
    game.Send("wait 0.3");
    return paid;
}

TEST(DailySessionTest, AFreshInstallClaimsDayZeroAndTheNextDayDayOne) {
    test::TempDir dir;
    {
        test::Program game(dir.path(), "--data-dir data --seed 5");
        ASSERT_TRUE(game.Send("clock 2024-05-20 18:00")["ok"]);
        game.Send("wait 8");  // the splash, the title and the loading sequence
        EXPECT_TRUE(IsShown(game, "objDailyNoti"));
        EXPECT_EQ(ClaimFromTheMenu(game, 0), 2);
        EXPECT_EQ(game.Send("pref DailyRewardNum")["value"], 1);
        EXPECT_EQ(game.Send("pref DailyRewardTime")["value"], 20240520);

        // Still in the popup: day 0 stamped, and no claim left today.
        EXPECT_TRUE(IsShown(game, "objDailyLocks/0"));
        EXPECT_FALSE(IsShown(game, "objDailySlots/0"));
        EXPECT_FALSE(game.Send("tap @PlayerInfoManager.CallRewardAdDailyRandom")["ok"]);
        ASSERT_TRUE(game.Send("key back")["ok"]);
        EXPECT_FALSE(IsShown(game, "objPopupDaily"));
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        // The same day, a little later: the bonus stays shut.
        test::Program game(dir.path(), "--data-dir data --seed 6");
        ASSERT_TRUE(game.Send("clock 2024-05-20 23:59")["ok"]);
        game.Send("wait 8");
        EXPECT_FALSE(IsShown(game, "objDailyNoti"));
        EXPECT_FALSE(game.Send("tap @PlayerInfoManager.CallRewardAdDailyRandom")["ok"]);
        EXPECT_EQ(game.Quit(), 0);
    }
    {
        test::Program game(dir.path(), "--data-dir data --seed 7");
        ASSERT_TRUE(game.Send("clock 2024-05-21 08:00")["ok"]);
        game.Send("wait 8");
        EXPECT_TRUE(IsShown(game, "objDailyNoti"));
        EXPECT_EQ(ClaimFromTheMenu(game, 1), 2);
        EXPECT_EQ(game.Send("pref DailyRewardNum")["value"], 2);
        EXPECT_EQ(game.Send("pref DailyRewardTime")["value"], 20240521);
        EXPECT_FALSE(game.Send("tap @PlayerInfoManager.CallRewardAdDailyRandom")["ok"]);
        EXPECT_EQ(game.Quit(), 0);
    }
}

}  // namespace
}  // namespace qv
