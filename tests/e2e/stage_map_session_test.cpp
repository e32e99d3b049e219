// A fresh install's first visit to the stage map through the real program: paging to chapter 2 and back,
// a locked stage that a tap does not start, stage 1 started from its button and cleared, and the map and
// the next-stage line found moved on at home.

#include <gtest/gtest.h>

#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;

const std::string kSlot = "listSlotStageView/";

json Dumped(test::Program& game, const std::string& path) {
    const json answer = game.Send("dump " + path);
    EXPECT_TRUE(answer["ok"]) << answer;
    return answer["element"];
}
std::string TextOf(test::Program& game, const std::string& path) {
    return Dumped(game, path)["components"]["Text"]["text"];
}
json Menu(test::Program& game) {
    return test::GameState(game)["MenuManager"];
}

TEST(StageMapSessionTest, PageTheMapFindStageTwoLockedClearStageOneAndFindItOpen) {
    test::TempDir dir;
    test::Program game(dir.path(), "--data-dir data --seed 5");
    game.Send("wait 8");  // the splash, the title and the loading sequence

    ASSERT_TRUE(game.Send("tap imageTitleStage")["ok"]);
    game.Send("wait 0.5");
    EXPECT_EQ(Menu(game)["currentChapterNum"], 1);
    ASSERT_TRUE(game.Send("tap objButtonChapterNext")["ok"]);
    game.Send("wait 0.6");
    EXPECT_EQ(Menu(game)["currentChapterNum"], 2);
    EXPECT_EQ(TextOf(game, "transScrollImage/textStageChapterNum"), "CHAPTER 2");
    ASSERT_TRUE(game.Send("tap objButtonChapterPrev")["ok"]);
    game.Send("wait 0.6");
    EXPECT_EQ(Menu(game)["currentChapterNum"], 1);

    ASSERT_TRUE(game.Send("tap objButtonStageList")["ok"]);
    game.Send("wait 0.3");
    // Stage 2 is locked: its tap starts nothing.
    EXPECT_TRUE(game.Send("tap " + kSlot + "1")["ok"]);
    game.Send("wait 1");
    EXPECT_FALSE(test::GameState(game)["PlayerInfoManager"]["IsGameMode"]);

    ASSERT_TRUE(game.Send("tap " + kSlot + "0")["ok"]);
    game.Send("wait 2.5");  // the deal and the slide-in
    const json player = test::GameState(game)["PlayerInfoManager"];
    ASSERT_TRUE(player["IsGameMode"]);
    EXPECT_EQ(player["currentStageNum"], 0);
    // The first stage's lesson, then the rest of the board.
    ASSERT_TRUE(test::TapThroughFirstLesson([&](const std::string& command) { return game.Send(command); }));
    ASSERT_TRUE(test::PlayRoundCarefully(game));
    game.Send("wait 2");
    EXPECT_EQ(game.Send("pref LastStageNum")["value"], 0);
    ASSERT_TRUE(game.Send("tap objButtonClearHome")["ok"]);
    game.Send("wait 1");

    EXPECT_EQ(TextOf(game, "objMenuStage/textCurrentStage"), "CHAPTER 1-2");
    ASSERT_TRUE(game.Send("tap imageTitleStage")["ok"]);
    game.Send("wait 0.5");
    ASSERT_TRUE(game.Send("tap objButtonStageList")["ok"]);
    game.Send("wait 0.3");
    EXPECT_EQ(Dumped(game, kSlot + "1")["components"]["SlotStage"]["isUnlock"], true);
    EXPECT_EQ(Dumped(game, kSlot + "0/textStageNum")["active"], true);
    EXPECT_EQ(Dumped(game, kSlot + "2")["components"]["SlotStage"]["isUnlock"], false);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
