// A player names themselves in Korean through the real program: the profile popup from the menu, a tap on
// the name field, the name typed as an input method commits it and Enter. After a restart on the same data
// folder the name is on the menu, and on the round's label once a round starts.

#include <gtest/gtest.h>

#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;

const std::string kName = "\uAE40\uBBFC\uC218";

std::string TextOf(test::Program& game, const std::string& path) {
    const json answer = game.Send("dump " + path);
    EXPECT_TRUE(answer["ok"]) << answer;
    return answer["element"]["components"]["Text"]["text"];
}

TEST(ProfileSessionTest, AKoreanNameTypedInThePopupIsOnTheMenuAndInPlayAfterARestart) {
    test::TempDir dir;
    {
        test::Program game(dir.path(), "--data-dir data --seed 3 --lang ko");
        // The splash, the title with the agreement a Korean player gives once, and the loading sequence.
        game.Send("wait 1");
        ASSERT_TRUE(game.Send("tap buttonAgreement0")["ok"]);
        ASSERT_TRUE(game.Send("tap buttonAgreement1")["ok"]);
        game.Send("wait 8");
        EXPECT_EQ(TextOf(game, "textProfileMenu"), "\uD50C\uB808\uC774\uC5B4");  // the default name
        ASSERT_TRUE(game.Send("tap objProfileMenu")["ok"]);
        game.Send("wait 0.4");
        EXPECT_FALSE(game.Send("type " + kName)["ok"]);  // no field is being edited yet
        ASSERT_TRUE(game.Send("tap inputProfile")["ok"]);
        ASSERT_TRUE(game.Send("key backspace")["ok"]);
        for (int i = 0; i < 4; ++i)
            game.Send("key backspace");
        const json typed = game.Send("type " + kName);
        ASSERT_TRUE(typed["ok"]) << typed;
        EXPECT_EQ(typed["text"], kName);
        ASSERT_TRUE(game.Send("key enter")["ok"]);
        EXPECT_EQ(game.Send("pref UserID")["value"], kName);
        EXPECT_EQ(TextOf(game, "textProfileMenu"), kName);
        ASSERT_TRUE(game.Send("key back")["ok"]);  // the popup closes first
        EXPECT_FALSE(game.Send("dump objPopupProfile")["element"]["active"]);
        EXPECT_EQ(game.Quit(), 0);
    }
    test::Program game(dir.path(), "--data-dir data --seed 3 --lang ko");
    game.Send("wait 8");
    EXPECT_EQ(TextOf(game, "textProfileMenu"), kName);
    ASSERT_TRUE(game.Send("tap objButtonPlay")["ok"]);
    game.Send("wait 2.5");
    EXPECT_TRUE(test::GameState(game)["PlayerInfoManager"]["IsGameMode"]);
    EXPECT_EQ(TextOf(game, "textProfileGame"), kName);
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
