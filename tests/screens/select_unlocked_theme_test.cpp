// What the gift panel's "Equip" puts on: the theme the stage in play unlocks, through the same choices the
// theme and profile popups make.

#include <gtest/gtest.h>

#include "platform/scroll_view.h"
#include "platform/ui.h"
#include "progress/popup_skin.h"
#include "progress/stored_keys.h"
#include "screens/ui_manager.h"
#include "support/main_scene.h"

namespace qv {
namespace {

// Sets the stage in play, equips its theme directly or through the gift panel's button, and reads
// back the stored profile, tile, wall and pattern. In the cases here a stage changes one of the
// four choices or none. The last test follows the gift number instead: 0 turns the theme popup to
// the skins, 100 to the colours and 200 to neither list.
class SelectUnlockedThemeTest : public test::MainSceneTest {
  protected:
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
};

struct UnlockCase {
    int stage;
    int profile, tile, wall, pattern;  // the stored choices afterwards; 0 is none made
};

// Stages 4 and 720 unlock nothing, so all four choices must stay at 0. The other rows also check
// that the three kinds not unlocked are left alone.
TEST_F(SelectUnlockedThemeTest, EachUnlockingStagePutsOnItsOwnTheme) {
    for (const UnlockCase c :
         {UnlockCase{3, 1, 0, 0, 0}, UnlockCase{7, 0, 1, 0, 0}, UnlockCase{19, 0, 0, 1, 0},
          UnlockCase{39, 0, 0, 0, 1}, UnlockCase{159, 0, 4, 0, 0}, UnlockCase{419, 0, 0, 8, 0},
          UnlockCase{519, 0, 0, 0, 9}, UnlockCase{719, 19, 0, 0, 0}, UnlockCase{4, 0, 0, 0, 0},
          UnlockCase{720, 0, 0, 0, 0}}) {
        SCOPED_TRACE(c.stage);
        // Back to 0 before each case, or a choice written by an earlier row would be read as this
        // one's.
        for (const auto* key :
             {&keys::SelectedProfile, &keys::SelectedTile, &keys::SelectedWall, &keys::SelectedPattern})
            key->Write(0);
        player().currentStageNum = c.stage;
        Instance<UIManager>().SelectUnlockedTheme();
        EXPECT_EQ(keys::SelectedProfile.Read(), c.profile);
        EXPECT_EQ(keys::SelectedTile.Read(), c.tile);
        EXPECT_EQ(keys::SelectedWall.Read(), c.wall);
        EXPECT_EQ(keys::SelectedPattern.Read(), c.pattern);
    }
}

TEST_F(SelectUnlockedThemeTest, TheGiftPanelsEquipWearsTheGiftAndPutsThePanelAway) {
    player().currentStageNum = 59;
    player().ShowGalleryPopup(true);
    player().ShowGalleryClearEffect(300);
    game.RunFor(1.2);
    // activeInHierarchy also needs every parent to be shown, so the click below happens only where
    // a player could reach the button.
    ASSERT_TRUE(player().objUnlockButton->activeInHierarchy());

    player().objUnlockButton->Find("objUnlockEquipButton")->Get<Button>()->Click();
    // The choice in memory and the stored one have to change together, or the two would disagree
    // until the next start.
    EXPECT_EQ(player().selectedProfile, 2);
    EXPECT_EQ(keys::SelectedProfile.Read(), 2);
    EXPECT_FALSE(player().objUnlockImage->activeSelf());
    EXPECT_FALSE(player().objUnlockButton->activeSelf());
}

TEST_F(SelectUnlockedThemeTest, AGiftTurnsTheThemePopupToItsList) {
    PopupSkin& skin = *player().popupSkin;
    player().ShowGalleryClearEffect(100);  // a colour: the wall list
    EXPECT_TRUE(skin.scrollSkinWall->element()->activeSelf());
    EXPECT_FALSE(skin.scrollSkinTile->element()->activeSelf());
    // Comes after the colour so that the wall list, open by now, has to be closed again.
    player().ShowGalleryClearEffect(0);  // a skin
    EXPECT_TRUE(skin.scrollSkinTile->element()->activeSelf());
    player().ShowGalleryClearEffect(200);  // a pattern: neither list
    EXPECT_FALSE(skin.scrollSkinTile->element()->activeSelf());
    EXPECT_FALSE(skin.scrollSkinWall->element()->activeSelf());
}

}  // namespace
}  // namespace qv
