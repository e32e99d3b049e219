// The menu's title character: the stored choice, a random one for a value out of range, and the tap.

#include <gtest/gtest.h>

#include "platform/prefs.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "progress/player_info_manager.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "support/headless_game.h"
#include "support/stored.h"

namespace qv {
namespace {

// The index among the first five tile pictures of the skin in use that the character shows, -1 for none.
int Shown() {
    for (int i = 0; i < MenuManager::iTitleCharCount; ++i)
        if (Instance<MenuManager>().imageTitleChar->sprite == Instance<ResourceManager>().GetSpriteTiles(i))
            return i;
    return -1;
}

TEST(TitleCharTest, TheStoredCharacterShowsAndATapStepsOnAndIsKept) {
    test::HeadlessGame game;
    keys::SelectedTitleChar.Write(3);
    Prefs::Save();
    SceneManager::Get().LoadScene("MainScene");
    game.Frames(1);
    EXPECT_EQ(Shown(), 3);
    for (const int next : {4, 0, 1}) {
        Instance<MenuManager>().ChangeTitleChar();
        EXPECT_EQ(Shown(), next);
        EXPECT_EQ(test::Stored(keys::SelectedTitleChar), next);
    }
    // A picture that is none of the five steps to the first.
    Instance<MenuManager>().imageTitleChar->SetSprite(Instance<ResourceManager>().GetSpriteTiles(9));
    Instance<MenuManager>().ChangeTitleChar();
    EXPECT_EQ(Shown(), 0);

    // In another skin the base set is let go; the character steps on through the skin's own pictures.
    Instance<PlayerInfoManager>().ChangeSelectedTile(3);
    for (const int next : {0, 1}) {
        Instance<MenuManager>().ChangeTitleChar();
        EXPECT_EQ(Shown(), next);
    }
}

TEST(TitleCharTest, AValueOutOfRangeShowsARandomCharacterAndWritesNothing) {
    for (const int stored : {-1, 5, 99}) {
        SCOPED_TRACE(stored);
        test::HeadlessGame game;
        if (stored != -1) {
            keys::SelectedTitleChar.Write(stored);
            Prefs::Save();
        }
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(1);
        EXPECT_GE(Shown(), 0);
        EXPECT_EQ(test::Stored(keys::SelectedTitleChar), stored == -1 ? std::nullopt : std::optional(stored));
    }
}

}  // namespace
}  // namespace qv
