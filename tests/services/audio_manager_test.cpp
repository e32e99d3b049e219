// The music and the effects on the silent recording device and the virtual clock: the switches and their
// icons, the pool of effect players, and the moments of a round that play their sound.

#include "services/audio_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/system.h"
#include "platform/ui.h"
#include "progress/resource_manager.h"
#include "progress/stored_keys.h"
#include "screens/menu_manager.h"
#include "screens/ui_manager.h"
#include "services/object_pool.h"
#include "support/main_scene.h"
#include "support/stored.h"

namespace qv {
namespace {

using Kind = AudioEvent::Kind;

// Judges sound by the silent device's history. It keeps growing during a test, so tests note its
// size before acting and look at the events added after that.
class AudioManagerTest : public test::MainSceneTest {
  protected:
    AudioManager& audio() { return Instance<AudioManager>(); }
    PlayerInfoManager& player() { return Instance<PlayerInfoManager>(); }
    ObjectPool& pool() { return *audio().audioPool; }
    // A reference to the live list, not a copy: a size taken earlier serves as the index of the
    // first new event.
    static std::vector<AudioEvent>& History() { return Audio::Silent()->history; }

    // The clips of the effects started since event `from`, in order.
    static std::vector<std::string> EffectsSince(size_t from) {
        std::vector<std::string> clips;
        for (size_t i = from; i < History().size(); ++i)
            if (History()[i].kind == Kind::Effect) clips.push_back(History()[i].clip);
        return clips;
    }
    // Searches from the newest event back and returns null when there is none of that kind. The
    // pointer leads into the history, so it should be used before more sound is played.
    static const AudioEvent* LastOf(Kind kind) {
        for (auto it = History().rbegin(); it != History().rend(); ++it)
            if (it->kind == kind) return &*it;
        return nullptr;
    }

    // Both icons of a switch show `sprite` at its own size.
    static void ExpectIcons(Image* menu, Image* game, const std::shared_ptr<Sprite>& sprite) {
        // The menu and the game screen each have their own icon for a switch, and one change must
        // reach both. The size is checked too, because the on and off sprites need not be equally
        // large.
        for (Image* icon : {menu, game}) {
            EXPECT_EQ(icon->sprite, sprite) << icon->element()->FullPath();
            EXPECT_EQ(icon->element()->rect.sizeDelta,
                      Vec2(static_cast<float>(sprite->width()), static_cast<float>(sprite->height())));
        }
    }
};

TEST_F(AudioManagerTest, AFreshInstallHasBothOnAndATunePlayingAt04) {
    EXPECT_TRUE(audio().IsEnabledMusic);
    EXPECT_TRUE(audio().IsEnabledSound);
    EXPECT_TRUE(audio().bgmSource->isPlaying());
    EXPECT_FLOAT_EQ(audio().bgmSource->volume(), 0.4f);
    const std::string tune = audio().bgmSource->currentClip().name;
    // Either tune may be the one chosen at the start, so both are accepted.
    EXPECT_TRUE(tune == "main_music" || tune == "main_music_2") << tune;
    const ResourceManager& art = Instance<ResourceManager>();
    ExpectIcons(player().imageMenuMusic, player().imageGameMusic, art.spriteMusicOn);
    ExpectIcons(player().imageMenuSound, player().imageGameSound, art.spriteSoundOn);
}

TEST_F(AudioManagerTest, MusicOffPlaysTheTuneSilentlyAndOnBringsItBackWithoutARestart) {
    player().ChangeEnableMusic();
    EXPECT_EQ(test::Stored(keys::EnabledMusic), 0);
    ExpectIcons(player().imageMenuMusic, player().imageGameMusic, Instance<ResourceManager>().spriteMusicOff);

    // Starts the tune while music is off. It has to run at volume 0 rather than not at all, which
    // is what lets the switch bring it back later by volume alone.
    audio().PlayMainBgm();
    ASSERT_NE(LastOf(Kind::Music), nullptr);
    EXPECT_FLOAT_EQ(LastOf(Kind::Music)->volume, 0);
    EXPECT_TRUE(audio().bgmSource->isPlaying());

    const size_t before = History().size();
    player().ChangeEnableMusic();
    // A restart would add a music event of its own; a single new event, the volume change, shows
    // that the tune simply went on.
    ASSERT_EQ(History().size(), before + 1) << "only the volume changes";
    EXPECT_EQ(History().back().kind, Kind::MusicVolume);
    EXPECT_FLOAT_EQ(History().back().volume, 0.4f);
    EXPECT_EQ(test::Stored(keys::EnabledMusic), 1);
    ExpectIcons(player().imageMenuMusic, player().imageGameMusic, Instance<ResourceManager>().spriteMusicOn);
}

TEST_F(AudioManagerTest, WithEffectsOffNoPlayerIsTaken) {
    player().ChangeEnableSound();
    EXPECT_EQ(test::Stored(keys::EnabledSound), 0);
    ExpectIcons(player().imageMenuSound, player().imageGameSound, Instance<ResourceManager>().spriteSoundOff);
    const size_t before = History().size();
    audio().PlayDropSound();
    audio().PlayButtonClickSound();
    // The stack holds the idle players. Still being full, it shows that the switch is consulted
    // before a player is taken.
    EXPECT_EQ(pool().stackPool.size(), static_cast<size_t>(pool().count));
    EXPECT_TRUE(EffectsSince(before).empty());
}

TEST_F(AudioManagerTest, AFullPoolDropsTheEffectAndEveryPlayerIsBackASecondLater) {
    const int n = pool().count;
    ASSERT_GT(n, 0);
    ASSERT_EQ(pool().stackPool.size(), static_cast<size_t>(n));
    const size_t before = History().size();
    // Runs to n inclusive, one request more than there are players. With 5 players, six requests
    // would start five effects and drop the sixth without waiting for a free one.
    for (int i = 0; i <= n; ++i)
        audio().PlayDropSound();
    EXPECT_EQ(EffectsSince(before).size(), static_cast<size_t>(n));
    EXPECT_TRUE(pool().stackPool.empty());

    // The extra 0.02 s is slightly more than a frame at 60 per second, so the return of the
    // players is not missed by rounding.
    game.RunFor(AudioManager::fEffectSeconds + 0.02);
    EXPECT_EQ(pool().stackPool.size(), static_cast<size_t>(n));
    // A returned player must also be inactive, not just back on the stack.
    for (const Element* p : pool().stackPool)
        EXPECT_FALSE(p->activeSelf());
}

// Each moment of a round, and a button, plays its own effect.
TEST_F(AudioManagerTest, EachMomentPlaysItsSound) {
    // Pairs an action with the clip it should start. The actions capture the fixture and run
    // later, inside the loop, on the round dealt for that case.
    struct Case {
        const char* moment;
        std::function<void()> act;
        std::string clip;
    };
    const std::vector<Case> cases = {
        {"a pick from the board", [&] { Pick(BoardTile(1, 0)); }, "drop"},
        {"a press on an uncovered tile", [&] { BoardTile(1, 0).DebugLog_Down(); }, "pick"},
        {"three alike",
         [&] {
             for (int p : {0, 4, 8})
                 Pick(BoardTile(1, p), 0.5);
         },
         "gain_score"},
        {"a take back",
         [&] {
             Pick(BoardTile(1, 0), 0.5);
             gm().OnClickedButton1();
         },
         "refresh"},
        {"a shuffle", [&] { gm().OnClickedButton3(); }, "break"},
        {"a button",
         [&] {
             Element* gear = SceneManager::Get().active()->root().Find(
                 "BoardCamera/GameCanvas/objHudTop/objOptionButton");
             gear->Get<Button>()->Click();
             // Shows that the click reached the button, so the sound was not the only effect.
             EXPECT_TRUE(Instance<UIManager>().IsActivedOptionPopup());
             Instance<UIManager>().HideOptionPopup();
         },
         "click"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        // A fresh round for each case, so that tiles picked in one case cannot complete a match in
        // the next.
        Deal(6, test::RowStage(12, 4));
        SettleBoard();
        // The types repeat as 0, 1, 2, 3 along the row, so positions 0, 4 and 8 are alike. The
        // case with three alike picks exactly these, and a single pick matches nothing.
        for (int p = 0; p < 12; ++p)
            BoardTile(1, p).ChangeTileType(p % 4);
        // Noted after the deal has settled, so sounds from setting up the board do not count.
        const size_t before = History().size();
        c.act();
        const std::vector<std::string> played = EffectsSince(before);
        // Looks for the clip among the effects instead of comparing the whole list, since an
        // action can start others too: the three picks before a match play their own sound.
        EXPECT_NE(std::find(played.begin(), played.end(), c.clip), played.end());
        game.RunFor(1.1);  // every player back before the next case
    }
}

TEST_F(AudioManagerTest, ALossPlaysTheGameOverSound) {
    const size_t before = History().size();
    LoseRound(4);
    const std::vector<std::string> played = EffectsSince(before);
    // Counted, not just found, so a sound played twice for one loss would fail.
    EXPECT_EQ(std::count(played.begin(), played.end(), "game_over"), 1);
}

TEST_F(AudioManagerTest, OnlyAFirstClearPlaysTheNewRecordSound) {
    // Written once, before both passes. The second pass counts as a repeat only because the first
    // clear has itself been recorded.
    keys::LastStageNum.Write(3);
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "first clear" : "a clear again");
        Deal(4, test::RowStage(6, 2));
        SettleBoard();
        const size_t before = History().size();
        while (gm().isPlayable) {
            // Ends the test if no match can be made; otherwise the loop would go on for as long as
            // the round stays playable.
            ASSERT_TRUE(gm().CheckMatchAuto());
            game.RunFor(1.0);
        }
        // Gives the end popup time to open after the last match.
        game.RunFor(1.0);
        ASSERT_TRUE(Instance<UIManager>().IsActivedEndPopup());
        const std::vector<std::string> played = EffectsSince(before);
        EXPECT_EQ(std::count(played.begin(), played.end(), "new_record"), first ? 1 : 0);
        Instance<UIManager>().HideAllPopup();
    }
}

// Two starts of the app over one data folder.
class AudioSwitchesTest : public ::testing::Test {
  protected:
    // Also called after a restart, which needs the language set and the main scene loaded again.
    void StartApp() {
        System::SetLanguageOverride("en");
        SceneManager::Get().LoadScene("MainScene");
        game.Frames(1);
    }
    // Has to be declared before the game, whose initialiser takes its path. It outlives the
    // restart, so the second start finds the saved switches.
    test::TempDir dir;
    test::HeadlessGame game{720, 1280, dir.path()};
};

TEST_F(AudioSwitchesTest, AreSavedAtOnceAndReadAtTheNextStart) {
    StartApp();
    Instance<PlayerInfoManager>().ChangeEnableMusic();
    Instance<PlayerInfoManager>().ChangeEnableSound();
    game.Restart();  // what was not saved is lost
    StartApp();
    EXPECT_FALSE(Instance<AudioManager>().IsEnabledMusic);
    EXPECT_FALSE(Instance<AudioManager>().IsEnabledSound);
    // Fetched after the second start, so the icons checked are those set from the stored values
    // and not those changed by the taps.
    const PlayerInfoManager& player = Instance<PlayerInfoManager>();
    const ResourceManager& art = Instance<ResourceManager>();
    for (Image* icon : {player.imageMenuMusic, player.imageGameMusic})
        EXPECT_EQ(icon->sprite, art.spriteMusicOff);
    for (Image* icon : {player.imageMenuSound, player.imageGameSound})
        EXPECT_EQ(icon->sprite, art.spriteSoundOff);
}

}  // namespace
}  // namespace qv
