// A stage button's three states, and its tap.

#include "progress/slot_stage.h"

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/main_scene.h"

namespace qv {
namespace {

// Drives one stage button through its states and then taps it. MakeSlot builds the button by hand
// under the menu canvas, binds it, wakes it and gives it a stage number, and the tests then switch
// it with SetStateLock. The first test reads back what each state shows; the second clicks the
// real Button and looks at the player's mode and current stage.
class SlotStageTest : public test::MainSceneTest {
  protected:
    // A stage button as the stage list lays it out, on the menu canvas.
    SlotStage& MakeSlot(int stageNum) {
        Element& slot = Instance<PlayerInfoManager>().objMenuCanvas->AddChild("objSlotStage");
        slot.rect.sizeDelta = {120, 120};
        slot.Add<Image>();
        slot.Add<Button>();
        slot.AddChild("imageSlot").Add<Image>();
        Element& stars = slot.AddChild("imageStars");
        // The three stars are named "0" to "2" and start at full alpha, with a green of 0.8 that
        // the state test later expects to find unchanged.
        for (int i = 0; i < 3; ++i)
            stars.AddChild(std::to_string(i)).Add<Image>().element()->color = {1, 0.8f, 0.2f, 1};
        slot.AddChild("objLock");
        slot.AddChild("textStageNum").Add<Text>();
        SlotStage& s = slot.Add<SlotStage>();
        s.Bind(Binder(slot, "SlotStage"));
        s.Awake();
        s.Init(stageNum);
        return s;
    }
};

TEST_F(SlotStageTest, EachStateShowsItsRow) {
    SlotStage& slot = MakeSlot(5);
    struct Row {
        int state;
        bool unlocked;
        float starAlpha;
        bool lock, label;
    };
    for (const Row& row : {Row{0, false, 0.3f, true, false}, Row{1, true, 0.3f, false, true},
                           Row{2, true, 1.0f, false, true}}) {
        SCOPED_TRACE(row.state);
        slot.SetStateLock(row.state);
        EXPECT_EQ(slot.isUnlock, row.unlocked);
        for (const Image* star : slot.imageStars) {
            EXPECT_FLOAT_EQ(star->element()->color.a, row.starAlpha);
            EXPECT_FLOAT_EQ(star->element()->color.g, 0.8f);  // the colour itself stays
        }
        EXPECT_EQ(slot.objLock->activeSelf(), row.lock);
        EXPECT_EQ(slot.textStageNum->element()->activeSelf(), row.label);
    }
    // The last row left state 2, so isUnlock must still be true here.
    slot.SetStateLock(7);  // no such state: nothing changes
    EXPECT_TRUE(slot.isUnlock);
}

TEST_F(SlotStageTest, ALockedButtonIgnoresTapsUnlessEverythingIsUnlocked) {
    PlayerInfoManager& player = Instance<PlayerInfoManager>();
    SlotStage& slot = MakeSlot(5);
    slot.SetStateLock(SlotStage::iStateLocked);
    slot.element()->Get<Button>()->Click();
    // A refused tap leaves both values as they were: no game mode and stage 0.
    EXPECT_FALSE(player.IsGameMode);
    EXPECT_EQ(player.currentStageNum, 0);

    player.IsUnlockMode = true;
    slot.SetStateLock(SlotStage::iStateLocked);
    // Unlock mode counts at the moment SetStateLock runs, so the locked state is set once more
    // after the flag is raised. The flag is then dropped and the state set again, so that the next
    // tap passes on its state alone.
    EXPECT_TRUE(slot.isUnlock);  // every button counts as cleared
    player.IsUnlockMode = false;
    slot.SetStateLock(SlotStage::iStateNext);
    slot.element()->Get<Button>()->Click();
    EXPECT_TRUE(player.IsGameMode);
    EXPECT_EQ(player.currentStageNum, 5);
    game.RunFor(1.0);
    EXPECT_GT(gm().totalCount, 0);
}

}  // namespace
}  // namespace qv
