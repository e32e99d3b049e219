/*
 * Drives the tween engine with hand-fed time steps and checks what it writes to elements. Tests in
 * the fixture start tweens or sequences on a small element tree, advance them through
 * Tweens::Tick, then read back the element's fields, the handles' state and records kept by end
 * actions. The engine's state is static and shared between tests, so the fixture resets it around
 * each one. The TweenCurve tests need neither clock nor elements: they evaluate the curve
 * arithmetic directly.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/element.h"
#include "platform/ui.h"

namespace qv {
namespace {

// The nearest float lies slightly above 1/60, so whole-frame counts land just past a duration, not
// just short of it: 24 steps come to about 0.40000002 s, enough to finish a 0.4f tween.
constexpr float kFrame = 1.0f / 60;

class TweenTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Tweens::Reset();
        LayoutRoot(root, {720, 1280});
    }
    // Runs before the fixture's members are destroyed, so no tween is left pointing at an element
    // of this tree when root goes away.
    void TearDown() override { Tweens::Reset(); }

    // Advances scaled and unscaled time by the same step, so tests using this helper see no
    // difference between the two clocks. Pausing needs a direct call to Tick.
    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i)
            Tweens::Tick(dt, dt);
    }

    // Must stay declared ahead of a and b, whose initialisers add children to it.
    Element root{"root"};
    Element& a = root.AddChild("a");
    Element& b = root.AddChild("b");
};

// One way of starting a tween, plus how to read the property it drives. Reading through TweenValue
// lets a number, a vector and a colour be compared by the same loop over four components.
struct KindCase {
    const char* name;
    std::function<TweenHandle(Element&)> start;
    std::function<TweenValue(const Element&)> read;
    TweenValue half, end;
};

TEST_F(TweenTest, EveryKindPassesHalfwayAndEndsOnItsTarget) {
    const std::vector<KindCase> cases = {
        {"MoveLocal",
         [](Element& e) {
             return Tweens::MoveLocal(&e, {100, -50}, 1);
         },
         [](const Element& e) { return TweenValue::Of(e.rect.anchoredPosition); },
         TweenValue::Of(Vec2{50, -25}), TweenValue::Of(Vec2{100, -50})},
        // The root is the whole 720 x 1280 screen, so the child's pivot starts at its centre.
        {"MoveScreen",
         [](Element& e) {
             // From the centre (360, 640) to (460, 540), the midpoint is (410, 590). Screen y
             // falls here while x rises, so a mix-up of axes or signs would show.
             return Tweens::MoveScreen(&e, {460, 540}, 1);
         },
         [](const Element& e) { return TweenValue::Of(e.ScreenPosition()); }, TweenValue::Of(Vec2{410, 590}),
         TweenValue::Of(Vec2{460, 540})},
        {"Scale", [](Element& e) { return Tweens::Scale(&e, 3.0f, 1); },
         [](const Element& e) { return TweenValue::Of(e.localScale); }, TweenValue::Of(Vec2{2, 2}),
         TweenValue::Of(Vec2{3, 3})},
        {"Fade", [](Element& e) { return Tweens::Fade(&e, 0, 1); },
         [](const Element& e) { return TweenValue::Of(e.color.a); }, TweenValue::Of(0.5f),
         TweenValue::Of(0.0f)},
        {"FadeGroup", [](Element& e) { return Tweens::FadeGroup(&e, 0, 1); },
         [](const Element& e) { return TweenValue::Of(e.groupAlpha); }, TweenValue::Of(0.5f),
         TweenValue::Of(0.0f)},
        {"Fill", [](Element& e) { return Tweens::Fill(&e, 0, 1); },
         [](const Element& e) { return TweenValue::Of(e.Get<Image>()->fillAmount); }, TweenValue::Of(0.5f),
         TweenValue::Of(0.0f)},
        {"Tint",
         [](Element& e) {
             // The expected midpoint implies a start of opaque white: red stays at 1 while the
             // other three channels go from 1 to 0 and pass 0.5.
             return Tweens::Tint(&e, Color{1, 0, 0, 0}, 1);
         },
         [](const Element& e) { return TweenValue::Of(e.color); }, TweenValue::Of(Color{1, 0.5f, 0.5f, 0.5f}),
         TweenValue::Of(Color{1, 0, 0, 0})},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh child, so it starts from default values and not from where the
        // previous tween left them. The Image is there for Fill, which is read back through it,
        // and the layout pass comes before the tween so that the screen position is settled when
        // MoveScreen starts.
        Element& e = root.AddChild(c.name);
        e.Add<Image>();
        root.LayoutSubtree();
        TweenHandle h = c.start(e).SetEase(Ease::Linear);
        // 30 frames are half of the one-second duration, and the linear ease makes half the time
        // half the distance. The midpoint is compared with a tolerance because the summed steps
        // are not exact; the end must match the target itself.
        Frames(30);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(c.read(e).v[i], c.half.v[i], 1e-3) << i;
        EXPECT_TRUE(h.IsActive());
        Frames(30);
        for (int i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ(c.read(e).v[i], c.end.v[i]) << i;
        EXPECT_FALSE(h.IsActive());
    }
}

// The first argument only identifies the owner, and here it is the test object, not an element.
// The setter runs once per tick and not at creation, hence 60 calls for 60 frames; index 29 is the
// 30th call, at half time.
TEST_F(TweenTest, ValueHandsTheNumberToItsSetter) {
    std::vector<float> seen;
    Tweens::Value(this, 0, 100, 1, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Frames(60);
    ASSERT_EQ(seen.size(), 60u);
    EXPECT_NEAR(seen[29], 50, 1e-3);
    EXPECT_EQ(seen.back(), 100);
}

struct EndCase {
    const char* name;
    // Counted against a 0.4 s tween, which is 24 frames long. Killing after 6 frames is a quarter
    // of the way, so a scale going from 1 to 2 stands at 1.25.
    int framesBeforeKill;  // -1: let it run out
    bool complete;
    float scale;
    int endActions;
};

TEST_F(TweenTest, EndActionRunsOnTheEndAndOnKillWithCompletionOnly) {
    const EndCase cases[] = {
        {"runs out", -1, false, 2, 1},
        {"killed, completing", 6, true, 2, 1},
        {"killed where it stands", 6, false, 1.25f, 0},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one element and the tween starts from its current scale, so it has to be
        // put back to 1 each time.
        a.localScale = {1, 1};
        int ended = 0;
        TweenHandle h = Tweens::Scale(&a, 2, 0.4f).SetEase(Ease::Linear).OnComplete([&ended] { ++ended; });
        if (c.framesBeforeKill < 0) {
            Frames(23);
            EXPECT_EQ(ended, 0) << "one frame early";
            Frames(1);
        } else {
            Frames(c.framesBeforeKill);
            h.Kill(c.complete);
        }
        Frames(30);  // nothing moves once it is over
        EXPECT_FLOAT_EQ(a.localScale.x, c.scale);
        EXPECT_EQ(ended, c.endActions);
        EXPECT_FALSE(h.IsActive());
    }
}

// The motion is along x only, within the strength of 8. The middle case starts a second shake
// while the element is displaced: it must still settle at the original rest position, not at the
// offset where the second one began.
TEST_F(TweenTest, AShakeSwingsBothWaysDiesAwayAndEndsWhereItBegan) {
    struct Case {
        const char* name;
        std::function<void()> midway;  // what happens 6 frames in
    } cases[] = {
        {"runs out", [] {}},
        {"shaken again", [this] { Tweens::Shake(&a, 8, 3, 0.3f); }},
        {"killed, completing", [this] { Tweens::Kill(&a, true); }},
    };
    const Vec2 rest{10, 20};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        a.rect.anchoredPosition = rest;
        Tweens::Shake(&a, 8, 3, 0.3f);
        float left = 0, right = 0, late = 0;
        // 18 frames cover the 0.3 s of a single shake. The last six are gathered separately to
        // show that the swing has shrunk.
        for (int frame = 1; frame <= 18; ++frame) {
            Frames(1);
            const float dx = a.rect.anchoredPosition.x - rest.x;
            left = std::min(left, dx);
            right = std::max(right, dx);
            if (frame > 12) late = std::max(late, std::abs(dx));
            EXPECT_EQ(a.rect.anchoredPosition.y, rest.y);
            EXPECT_LE(std::abs(dx), 8);
            if (frame == 6) c.midway();
        }
        EXPECT_LT(left, -2);
        EXPECT_GT(right, 2);
        EXPECT_LT(late, right) << "it dies away";
        // A shake restarted at frame 6 lasts until frame 24, beyond the loop above, so more frames
        // are needed before checking the rest position.
        Frames(20);
        EXPECT_EQ(a.rect.anchoredPosition, rest);
        EXPECT_FALSE(Tweens::IsTweening(&a));
    }
}

// At 30 of 60 frames the linear tweens stand at 50 and 0.5. Completing jumps them to 100 and 0 and
// runs both end actions; a plain stop leaves the values there and runs neither.
TEST_F(TweenTest, KillByElementStopsAllOfItsTweensAndNoOthers) {
    for (bool complete : {true, false}) {
        SCOPED_TRACE(complete ? "complete" : "stop");
        a.rect.anchoredPosition = {0, 0};
        a.color.a = 1;
        int ended = 0;
        TweenHandle move =
            Tweens::MoveLocal(&a, {100, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++ended; });
        TweenHandle fade = Tweens::Fade(&a, 0, 1).SetEase(Ease::Linear).OnComplete([&] { ++ended; });
        TweenHandle other = Tweens::Scale(&b, 2, 1);
        Frames(30);
        Tweens::Kill(&a, complete);
        EXPECT_FALSE(move.IsActive());
        EXPECT_FALSE(fade.IsActive());
        EXPECT_FALSE(Tweens::IsTweening(&a));
        EXPECT_TRUE(other.IsActive());
        EXPECT_EQ(ended, complete ? 2 : 0);
        EXPECT_NEAR(a.rect.anchoredPosition.x, complete ? 100 : 50, 1e-3);
        EXPECT_NEAR(a.color.a, complete ? 0 : 0.5f, 1e-3);
        // The tween on b survives by design, so it is stopped by hand before the next pass starts
        // another on the same element.
        other.Kill();
    }
}

TEST_F(TweenTest, AFullPoolGivesInertHandlesAndSaysSoOnce) {
    Tweens::SetCapacity(3, 1);
    std::vector<Element*> e;
    for (int i = 0; i < 5; ++i)
        e.push_back(&root.AddChild("e" + std::to_string(i)));
    std::vector<TweenHandle> first;
    for (int i = 0; i < 3; ++i)
        first.push_back(Tweens::MoveLocal(e[i], {10, 0}, 0.5f));

    ::testing::internal::CaptureStderr();
    bool ran = false;
    // The whole setter chain is called on a handle that got no slot, so each setter has to
    // tolerate that. The endless loop and the end action must not leak into a tween that does hold
    // a slot.
    TweenHandle fourth =
        Tweens::MoveLocal(e[3], {10, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(-1).OnComplete([&] {
            ran = true;
        });
    TweenHandle fifth = Tweens::Scale(e[4], 2, 0.5f);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("3 tween slots"), std::string::npos) << log;
    // The first newline being the last character proves a single line, although two tweens were
    // refused.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << "one line: " << log;

    EXPECT_FALSE(fourth.IsActive());
    EXPECT_FALSE(fifth.IsActive());
    fourth.Kill(true);
    // Half a second finishes the three running tweens, which also frees their slots for the part
    // created further down.
    Frames(30);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(e[i]->rect.anchoredPosition.x, 10) << i;
    EXPECT_FLOAT_EQ(e[3]->rect.anchoredPosition.x, 0);
    EXPECT_FLOAT_EQ(e[4]->localScale.x, 1);
    EXPECT_FALSE(ran);

    // Likewise for sequences: a part offered to an inert sequence does not run on its own.
    ASSERT_TRUE(Tweens::Sequence().IsActive());
    ::testing::internal::CaptureStderr();
    // The sequence started just above still holds the only sequence slot even though its handle
    // was discarded. The part itself gets a tween slot, so its being inactive afterwards comes
    // from appending it to the inert sequence.
    TweenHandle part = Tweens::Scale(e[0], 2, 0.5f);
    SequenceHandle inert = Tweens::Sequence().Append(part);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("1 sequence slots"), std::string::npos);
    EXPECT_FALSE(inert.IsActive());
    EXPECT_FALSE(part.IsActive());
}

TEST_F(TweenTest, AStaleHandleDoesNothingToTheSlotsNextTween) {
    // With a single slot the second tween has to reuse the first one's, so the old handle refers
    // to a slot that is occupied again.
    Tweens::SetCapacity(1, 1);
    TweenHandle old = Tweens::Scale(&a, 2, 1);
    old.Kill();
    TweenHandle now = Tweens::MoveLocal(&b, {60, 0}, 1).SetEase(Ease::Linear);
    ASSERT_TRUE(now.IsActive()) << "the only slot serves the new tween";

    EXPECT_FALSE(old.IsActive());
    // If these got through, the delay or the endless looping would keep the new tween from
    // reaching 60 within the 60 frames below.
    old.SetDelay(5).SetLoops(-1).OnComplete([] { ADD_FAILURE() << "stale end action"; });
    old.Kill(true);
    EXPECT_EQ(old.ValueAt(1).AsVec2(), Vec2{});
    EXPECT_TRUE(now.IsActive());
    Frames(60);
    EXPECT_FLOAT_EQ(b.rect.anchoredPosition.x, 60);
    EXPECT_FLOAT_EQ(a.localScale.x, 1);
}

TEST_F(TweenTest, AnEndActionMayChainAndKillTweensOfTheSameElement) {
    // Grow, then shrink from the end action: the way a cleared tile bursts.
    TweenHandle grow, shrink;
    bool gone = false;
    // Capturing grow by reference is what lets the action see the handle: it is assigned after the
    // lambda is built, but before any tick can run it.
    grow = Tweens::Scale(&a, 2, 0.2f).OnComplete([&] {
        grow.Kill(true);  // the finishing tween: already over
        Tweens::Kill(&a);
        shrink = Tweens::Scale(&a, 0, 0.3f).OnComplete([&] { gone = true; });
    });
    Frames(12);
    EXPECT_FLOAT_EQ(a.localScale.x, 2);
    ASSERT_TRUE(shrink.IsActive());
    // The shrink starts during the tick that ends the grow and does not advance in that same tick.
    // It therefore needs its full 18 frames: 17 are too few, and the next one finishes it.
    Frames(17);
    EXPECT_FALSE(gone);
    Frames(1);
    EXPECT_TRUE(gone);
    EXPECT_FLOAT_EQ(a.localScale.x, 0);

    // Finishing everything on an element at once runs the end action; the tween it starts lives on.
    a.localScale = {1, 1};
    gone = false;
    grow = Tweens::Scale(&a, 2, 0.2f).OnComplete([&] { shrink = Tweens::Scale(&a, 0, 0.3f); });
    Frames(3);
    // The kill must not sweep up the tween that the end action starts meanwhile; otherwise the
    // scale would already be 0 here instead of 2.
    Tweens::Kill(&a, true);
    EXPECT_FLOAT_EQ(a.localScale.x, 2);
    EXPECT_TRUE(shrink.IsActive());
    Frames(18);
    EXPECT_FLOAT_EQ(a.localScale.x, 0);
}

TEST_F(TweenTest, ASequencePlaysItsPartsAtTheirTimes) {
    // Quarter-second steps are exact in binary, so every boundary is hit on the dot.
    std::vector<std::string> events;
    double now = 0;
    // The label pointer is captured by value because the parameter is gone once note returns,
    // while events and now are referenced so that each entry carries the time at which it fires.
    auto note = [&](const char* what) {
        return [&events, &now, what] { events.push_back(std::string(what) + "@" + std::to_string(now)); };
    };
    // Append places a part at the current end, and Join starts with the part appended before it.
    // So the move runs 0 to 1, the scale 0 to 0.5, the gap 1 to 1.5, the callback fires at 1.5 and
    // the fade runs 1.5 to 2.5.
    SequenceHandle seq =
        Tweens::Sequence()
            .Append(Tweens::MoveLocal(&a, {100, 0}, 1).SetEase(Ease::Linear).OnComplete(note("move")))
            .Join(Tweens::Scale(&a, 2, 0.5f).SetEase(Ease::Linear).OnComplete(note("scale")))
            .AppendInterval(0.5f)
            .AppendCallback(note("callback"))
            .Append(Tweens::Fade(&a, 0, 1).SetEase(Ease::Linear))
            .OnComplete(note("end"));
    EXPECT_DOUBLE_EQ(seq.Length(), 2.5);

    struct At {
        double t;
        float x, scale, alpha;
    };
    const At expected[] = {{0.25, 25, 1.5f, 1}, {0.5, 50, 2, 1},  {0.75, 75, 2, 1},    {1.0, 100, 2, 1},
                           {1.25, 100, 2, 1},   {1.5, 100, 2, 1}, {2.0, 100, 2, 0.5f}, {2.5, 100, 2, 0}};
    for (const At& at : expected) {
        while (now < at.t) {
            // The clock moves ahead of the tick so that actions fired inside it are stamped with
            // the time the tick reaches.
            now += 0.25;
            Tweens::Tick(0.25f, 0.25f);
        }
        SCOPED_TRACE(at.t);
        EXPECT_FLOAT_EQ(a.rect.anchoredPosition.x, at.x);
        EXPECT_FLOAT_EQ(a.localScale.x, at.scale);
        EXPECT_FLOAT_EQ(a.color.a, at.alpha);
    }
    EXPECT_EQ(events, (std::vector<std::string>{"scale@0.500000", "move@1.000000", "callback@1.500000",
                                                "end@2.500000"}));
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, KillingASequenceWithCompletionFinishesItsPartsInOrder) {
    std::vector<std::string> events;
    SequenceHandle seq =
        Tweens::Sequence()
            .Append(Tweens::MoveLocal(&a, {100, 0}, 1).OnComplete([&] { events.push_back("move"); }))
            .AppendCallback([&] { events.push_back("callback"); })
            .Append(Tweens::Fade(&a, 0, 1))
            .OnComplete([&] { events.push_back("end"); });
    // Ten frames stop inside the move, so the callback and the fade have not begun. Completion
    // must still run the one and bring the other to its target.
    Frames(10);
    seq.Kill(true);
    EXPECT_EQ(events, (std::vector<std::string>{"move", "callback", "end"}));
    EXPECT_FLOAT_EQ(a.rect.anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(a.color.a, 0);
    EXPECT_FALSE(Tweens::IsTweening(&a));
}

TEST_F(TweenTest, ReadingAValueChangesNothing) {
    a.rect.anchoredPosition = {0, 0};
    TweenHandle h =
        Tweens::MoveLocal(&a, {60, 0}, 0.4f).SetEase(Ease::Linear).SetDelay(0.1f).SetLoops(2, LoopType::Yoyo);
    const float before = h.ValueAt(0.3).AsVec2().x;
    EXPECT_FLOAT_EQ(h.ValueAt(0.3).AsVec2().x, before);
    EXPECT_FLOAT_EQ(before, 30);
    EXPECT_EQ(a.rect.anchoredPosition, (Vec2{0, 0}));
    EXPECT_EQ(h.elapsed(), 0);

    Frames(18);  // 0.3 s
    EXPECT_NEAR(a.rect.anchoredPosition.x, before, 1e-3);
    EXPECT_NEAR(h.ValueAt(0.7).AsVec2().x, 30, 1e-3) << "halfway back";
}

TEST(TweenCurve, ValueAtFollowsDelayLoopsAndDirection) {
    struct Case {
        int loops;
        LoopType type;
        double t;
        float value;
    };
    const Case cases[] = {
        {1, LoopType::Restart, 0.5, 0},   // still in the delay
        {1, LoopType::Restart, 1.5, 5},   // halfway
        {1, LoopType::Restart, 9, 10},    // long over
        {3, LoopType::Restart, 2.5, 5},   // halfway through the second pass
        {3, LoopType::Restart, 4.0, 10},  // over after three passes
        {2, LoopType::Yoyo, 2.25, 7.5f},  // a quarter of the way back
        {2, LoopType::Yoyo, 3.0, 0},      // back where it began
        {3, LoopType::Yoyo, 4.0, 10},     // an odd count ends forwards
        {-1, LoopType::Yoyo, 1001.5, 5},  // forever
    };
    for (const Case& c : cases) {
        // Duration and delay are both 1, so t - 1 is the number of passes done. At 2.25 that is
        // 1.25, a quarter into the returning pass, giving 7.5. At 4.0 three restarting passes are
        // over and the value holds at 10 instead of wrapping to 0.
        Tween tween{TweenValue::Of(0.0f), TweenValue::Of(10.0f), 1, 1, Ease::Linear, c.loops, c.type};
        EXPECT_FLOAT_EQ(tween.ValueAt(c.t).AsFloat(), c.value) << c.loops << " passes at " << c.t;
    }
}

TEST(TweenCurve, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The list is written out by hand, so an ease added to the enum is covered only once it is
    // added here too.
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,
          Ease::InOutCubic, Ease::InSine, Ease::OutSine, Ease::InOutSine, Ease::InBack, Ease::OutBack}) {
        EXPECT_NEAR(Eased(e, 0), 0, 1e-6) << static_cast<int>(e);
        EXPECT_NEAR(Eased(e, 1), 1, 1e-6) << static_cast<int>(e);
    }
    EXPECT_GT(Eased(Ease::OutBack, 0.7f), 1) << "Back overshoots";
    EXPECT_LT(Eased(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Eased(Ease::OutQuad, 0.5f), 0.5f);
}

TEST_F(TweenTest, UnscaledTweensIgnoreTheTimeScale) {
    TweenHandle scaled = Tweens::MoveLocal(&a, {10, 0}, 0.5f);
    TweenHandle unscaled = Tweens::MoveLocal(&b, {10, 0}, 0.5f).SetUnscaledTime();
    for (int i = 0; i < 30; ++i)
        Tweens::Tick(0, kFrame);  // a paused game
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FLOAT_EQ(a.rect.anchoredPosition.x, 0);
    EXPECT_FALSE(unscaled.IsActive());
    EXPECT_FLOAT_EQ(b.rect.anchoredPosition.x, 10);
}

TEST_F(TweenTest, ADestroyedElementTakesItsTweensWithIt) {
    Element& doomed = root.AddChild("doomed");
    bool ran = false;
    TweenHandle alone = Tweens::Scale(&doomed, 2, 0.5f).OnComplete([&] { ran = true; });
    TweenHandle part = Tweens::Fade(&doomed, 0, 0.5f).OnComplete([&] { ran = true; });
    SequenceHandle seq =
        Tweens::Sequence().AppendInterval(0.1f).Append(part).Append(Tweens::Scale(&a, 2, 0.1f));
    // Three frames end inside the opening 0.1 s interval, so the element dies while its part of
    // the sequence is still waiting to start.
    Frames(3);
    // Detach hands over ownership and the reset destroys the element, leaving doomed dangling;
    // nothing below may touch it.
    doomed.Detach().reset();
    EXPECT_FALSE(alone.IsActive());
    EXPECT_FALSE(part.IsActive());
    // The sequence is at most 0.1 + 0.5 + 0.1 = 0.7 s long, or 42 frames, so this is enough
    // whether or not the lost part's time is still waited out.
    Frames(60);  // a use after free here is what the sanitizer build catches
    EXPECT_FALSE(ran);
    EXPECT_FLOAT_EQ(a.localScale.x, 2) << "the rest of the sequence plays on";
    EXPECT_FALSE(seq.IsActive());
}

}  // namespace
}  // namespace qv
