/*
 * Steps animators by hand in sixtieths of a second and checks the scale, alpha, colour or position
 * that their states leave on the element. The fixture hangs one animator on a child of a root
 * element, and Frames drives it through the static Animators::Tick, which reaches other live
 * animators as well. Two tests use elements of their own and tick one animator directly. Times in
 * seconds turn into frame counts at 60 a second, so a state's length decides how many frames a
 * test must run before it can expect the end pose.
 */
#include "platform/animator.h"

#include <string>

#include <gtest/gtest.h>

#include <algorithm>

namespace qv {
namespace {

// The unit of all frame counts below: 18 frames are 0.3 s, 60 frames are one second.
constexpr float kFrame = 1.0f / 60;

class AnimatorTest : public ::testing::Test {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Animators::Tick(kFrame);
    }

    // The order matters: members are initialised from top to bottom, and popup and animator are
    // references into what root owns.
    Element root{"root"};
    Element& popup = root.AddChild("popup");
    Animator& animator = popup.Add<Animator>();
};

TEST_F(AnimatorTest, PopupInOpensFromSmallAndClearToItsRestPose) {
    animator.playOnAwake = false;
    animator.Play("Animation_Popup_In");
    EXPECT_FLOAT_EQ(popup.localScale.x, 0.7f) << "the first frame is applied at once";
    EXPECT_FLOAT_EQ(popup.groupAlpha, 0);
    EXPECT_TRUE(animator.IsPlaying());
    EXPECT_EQ(animator.currentState(), "Animation_Popup_In");

    // The end pose alone would not show an overshoot, so the widest scale is gathered frame by
    // frame.
    float widest = 0;
    for (int i = 0; i < 18; ++i) {  // 0.3 s
        Frames(1);
        widest = std::max(widest, popup.localScale.x);
    }
    EXPECT_GT(widest, 1.05f) << "it overshoots before settling";
    // Scale and alpha are compared exactly: the last frame has to land on the rest pose itself,
    // not merely near it.
    EXPECT_EQ(popup.localScale, (Vec2{1, 1}));
    EXPECT_EQ(popup.groupAlpha, 1);
    EXPECT_FALSE(animator.IsPlaying());
    EXPECT_EQ(animator.normalizedTime(), 1);
}

TEST_F(AnimatorTest, EndScaleIsWhereTheStatePlayingWillLeaveTheScale) {
    struct Case {
        const char* state;
        int frames;
        bool disabled;
        float expected;  // times the rest scale of 2; 0: the scale it has now
    };
    const Case cases[] = {
        {"Animation_Popup_In", 0, false, 1},   // from its small first frame
        {"Animation_Popup_In", 12, false, 1},  // past its overshoot
        {"Animation_Stamp", 3, false, 1},      // from twice its size
        {"Animation_Popup_In", 30, false, 0},  // over: nothing runs towards an end
        {"Animation_Popup_In", 3, true, 0},    // held still where it is
        {"Animation_Loop_Pulse", 20, false, 0},
    };
    // Each case gets a new element, so no pose or rest scale carries over from the one before.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " after " + std::to_string(c.frames) + " frames");
        Element e("e");
        e.localScale = {2, 2};
        e.groupAlpha = 1;
        Animator& a = e.Add<Animator>();
        a.playOnAwake = false;
        a.Play(c.state);
        for (int i = 0; i < c.frames; ++i)
            a.Tick(kFrame);
        // Disabled only after the ticks, so the state is caught part of the way through and not
        // before it began.
        a.enabled = !c.disabled;
        const Vec2 now = e.localScale;
        const float alpha = e.groupAlpha;
        // A factor of 1 gives {2, 2}, the rest scale set above. A factor of 0 stands for the scale
        // read just before the question, wherever the ticks left it.
        const Vec2 expected = c.expected > 0 ? Vec2{2 * c.expected, 2 * c.expected} : now;
        EXPECT_EQ(a.EndScale(), expected);
        EXPECT_EQ(e.localScale, now) << "asking changes nothing";
        EXPECT_EQ(e.groupAlpha, alpha);
    }
}

TEST_F(AnimatorTest, RewindGoesBackToTheFirstFrameAndDisablingHolds) {
    animator.Play("Animation_Loop_Pulse");
    Frames(30);
    // Makes sure the pulse has moved the scale; otherwise the check for {1, 1} after Rewind would
    // pass without Rewind doing anything.
    ASSERT_GT(popup.localScale.x, 1.01f);

    animator.Rewind();
    EXPECT_EQ(animator.normalizedTime(), 0);
    EXPECT_EQ(popup.localScale, (Vec2{1, 1})) << "a loop rests at its first frame";

    Frames(15);
    const Vec2 held = popup.localScale;
    const float at = animator.normalizedTime();
    // Disabling keeps both the pose and the place in the state, so enabling again goes on from
    // there without another Play.
    animator.enabled = false;
    Frames(20);
    EXPECT_EQ(popup.localScale, held);
    EXPECT_EQ(animator.normalizedTime(), at);
    EXPECT_FALSE(animator.IsPlaying());

    animator.enabled = true;
    Frames(1);
    EXPECT_NE(popup.localScale, held);
    EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(AnimatorTest, ALoopingStateWrapsAndKeepsPlaying) {
    animator.Play("Animation_Queue_Warning");  // 0.5 s a pass
    // 15 frames are 0.25 s, half of a 0.5 s pass. With 30 more the total is 0.75 s, or one and a
    // half passes, which reads as 0.5 again.
    Frames(15);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4);
    EXPECT_LT(popup.color.g, 0.5f) << "red at the height of the flash";
    Frames(30);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-4) << "one pass later, the same place";
    // 60 frames make two whole passes. The time has to wrap to 0 here; a value just under 1 would
    // fail the check.
    Frames(15);
    EXPECT_NEAR(animator.normalizedTime(), 0, 1e-4);
    EXPECT_NEAR(popup.color.g, 1, 1e-4);
    EXPECT_TRUE(animator.IsPlaying());
}

TEST_F(AnimatorTest, AnUnknownStateChangesNothing) {
    animator.Play("Animation_Popup_In");
    Frames(18);
    ::testing::internal::CaptureStderr();
    // The name is looked for in quotes in the error output, and the state played before stays
    // current although it has already ended.
    animator.Play("Animation_Nope");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("\"Animation_Nope\""), std::string::npos) << log;
    EXPECT_EQ(animator.currentState(), "Animation_Popup_In");
    Frames(5);
    EXPECT_EQ(popup.localScale, (Vec2{1, 1}));
}

TEST_F(AnimatorTest, TheDefaultStatePlaysOnceTheElementIsActive) {
    animator.defaultState = "Animation_Prompt_Bounce";
    // An inactive element holds the default state back: five ticks pass and no state is current.
    popup.SetActive(false);
    Frames(5);
    EXPECT_EQ(animator.currentState(), "");

    popup.SetActive(true);
    Frames(1);
    EXPECT_EQ(animator.currentState(), "Animation_Prompt_Bounce");
    EXPECT_TRUE(animator.IsPlaying());

    // Rewinding an animator that never played starts its default state too.
    Animator& idle = root.AddChild("idle").Add<Animator>();
    // With playOnAwake off the ticks leave the animator without a state, so only Rewind can have
    // started the one seen below.
    idle.playOnAwake = false;
    idle.defaultState = "Animation_Loop_Pulse";
    Frames(3);
    EXPECT_EQ(idle.currentState(), "");
    idle.Rewind();
    EXPECT_EQ(idle.currentState(), "Animation_Loop_Pulse");
    EXPECT_EQ(idle.normalizedTime(), 0);
}

TEST_F(AnimatorTest, StatesMoveRelativeToTheRestPoseTakenAtTheFirstPlay) {
    // Lasts one second and does not loop. It sets the position from base and never adds to the
    // current one, so a wrong base shows up directly in x.
    AnimatorStates::Register("Test_Slide", {1, false, [](Element& e, float t, const AnimBase& base) {
                                                e.rect.anchoredPosition = base.position + Vec2{10 * t, 0};
                                            }});
    popup.rect.anchoredPosition = {5, 0};
    animator.Play("Test_Slide");
    // 60 frames bring t to 1, so x is 5 + 10 * 1 = 15.
    Frames(60);
    EXPECT_FLOAT_EQ(popup.rect.anchoredPosition.x, 15);

    // Played again from where the last run left it: still from the rest pose, not from 15.
    animator.Play("Test_Slide");
    EXPECT_FLOAT_EQ(popup.rect.anchoredPosition.x, 5);
}

TEST_F(AnimatorTest, ADestroyedAnimatorLeavesTheLoop) {
    Element& doomed = root.AddChild("doomed");
    doomed.Add<Animator>().Play("Animation_Loop_Pulse");
    // Detach hands over ownership of the element, and reset destroys it together with its animator
    // while the state is still looping.
    doomed.Detach().reset();
    Frames(3);  // a dangling animator here is what the sanitizer build catches
    animator.Play("Animation_Stamp");
    Frames(21);  // 0.35 s
    EXPECT_EQ(popup.localScale, (Vec2{1, 1}));
    EXPECT_EQ(popup.groupAlpha, 1);
}

// The name prompt swells once and then rests at its own size for most of its loop, so a menu left alone
// on it draws a frame only while it swells.
TEST_F(AnimatorTest, TheBeckonSwellsOnceThenRestsAtItsOwnSize) {
    Element e("e");
    e.localScale = {2, 2};
    Animator& a = e.Add<Animator>();
    a.playOnAwake = false;
    a.Play("Animation_Loop_Beckon");
    float largest = 0;
    for (int i = 0; i < 60; ++i) {  // the first second
        a.Tick(kFrame);
        largest = std::max(largest, e.localScale.x);
    }
    // The rest scale is 2, so the swell must add more than a twentieth.
    EXPECT_GT(largest, 2.1f);
    // 60 + 290 = 350 frames, ten short of the 360 in six seconds, so the next swell has not begun.
    // ASSERT ends the test at the first frame that moves.
    for (int i = 0; i < 290; ++i) {  // on to just short of the loop's six seconds
        a.Tick(kFrame);
        ASSERT_EQ(e.localScale, (Vec2{2, 2})) << "frame " << i;
    }
}

}  // namespace
}  // namespace qv
