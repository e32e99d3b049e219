// The first clear of chapter 1's last stage through the real program: a fresh install whose progress is set
// (through `pref`) to have cleared stages 0..6 plays stage index 7 from the menu's play button with real
// taps. The clear popup reveals the whole chapter and opens the gallery on it in its clear mode, with the
// stamp; its close button plays the closing effect, which blocks input for two seconds, and then the clear
// buttons are there to tap.

#include <gtest/gtest.h>

#include <string>

#include "support/headless_game.h"
#include "support/program.h"
#include "support/round_player.h"

namespace qv {
namespace {

using nlohmann::json;

bool Active(const json& field) {
    return field["active"].get<bool>();
}

TEST(GallerySessionTest, CompletingChapterOneOpensTheGalleryInClearModeAndClosingItPlaysTheEffect) {
    test::TempDir dir;
    test::Program game(dir.path(), "--data-dir data --seed 11");
    ASSERT_TRUE(game.Send("pref LastStageNum 6")["ok"]);
    game.Send("wait 8");
    ASSERT_TRUE(game.Send("tap objButtonPlay")["ok"]);
    game.Send("wait 3");
    ASSERT_EQ(test::GameState(game)["PlayerInfoManager"]["currentStageNum"], 7);

    ASSERT_TRUE(test::PlayRoundCarefully(game));
    game.Send("wait 0.5");
    json state = test::GameState(game);
    ASSERT_TRUE(Active(state["UIManager"]["objPopupClear"])) << "the stage was cleared";
    EXPECT_EQ(game.Send("pref LastStageNum")["value"], 7);

    // The clear popup reveals the chapter, then the gallery opens on it, before the clear buttons come.
    game.Send("wait 2");
    state = test::GameState(game);
    const json& ui = state["UIManager"];
    EXPECT_EQ(ui["textClearChapterStar"], "24 / 24");
    EXPECT_EQ(ui["imageClearChapterCover"]["fillAmount"], 0.0);
    const json& player = state["PlayerInfoManager"];
    ASSERT_TRUE(Active(player["objPopupGallery"]));
    EXPECT_EQ(player["currentGalleryNum"], 1);
    EXPECT_EQ(player["textGalleryPer"], "100%");
    EXPECT_TRUE(Active(player["objGalleryChapterMark"])) << "the stamp";
    EXPECT_FALSE(Active(player["imageGalleryCover"]));
    EXPECT_TRUE(Active(player["objGalleryClearCloseButton"]));
    EXPECT_FALSE(Active(player["objGalleryCloseButton"]));
    EXPECT_FALSE(Active(player["objUnlockImage"])) << "chapter 1 gives no gift";
    EXPECT_TRUE(game.Send("shot gallery_clear_mode.png")["ok"]);

    // Closing plays the effect over the clear popup, with input blocked for its two seconds.
    ASSERT_TRUE(game.Send("tap objGalleryClearCloseButton")["ok"]);
    for (const char* wait : {"0.5", "1.0"}) {
        game.Send(std::string("wait ") + wait);
        state = test::GameState(game);
        EXPECT_FALSE(Active(state["PlayerInfoManager"]["objPopupGallery"]));
        EXPECT_TRUE(Active(state["PlayerInfoManager"]["objWaitFrame"]))
            << "input blocked, " << wait << " s more";
    }
    EXPECT_TRUE(Active(state["UIManager"]["objPopupClear"]));
    game.Send("wait 0.6");
    state = test::GameState(game);
    EXPECT_FALSE(Active(state["PlayerInfoManager"]["objWaitFrame"])) << "free after two seconds";
    EXPECT_FALSE(Active(state["PlayerInfoManager"]["objGalleryClosePhoto"]));
    for (const char* button : {"objButtonClearNext", "objButtonClearHome", "objButtonClearPic"})
        EXPECT_TRUE(Active(state["UIManager"][button])) << button;

    // The picture button opens the gallery again, now in its ordinary mode.
    ASSERT_TRUE(game.Send("tap objButtonClearPic")["ok"]);
    state = test::GameState(game);
    EXPECT_TRUE(Active(state["PlayerInfoManager"]["objPopupGallery"]));
    EXPECT_TRUE(Active(state["PlayerInfoManager"]["objGalleryCloseButton"]));
    EXPECT_EQ(game.Quit(), 0);
}

}  // namespace
}  // namespace qv
