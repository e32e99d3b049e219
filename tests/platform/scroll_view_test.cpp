// The scroll view: its normalised position, a drag past the threshold with the coast after it, the wheel,
// the clipping of its content, and a tap inside it.

#include "platform/scroll_view.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui.h"
#include "support/pointer.h"

namespace qv {
namespace {

using test::Box;
using test::Down;
using test::Move;
using test::Up;
using test::Wheel;

constexpr float kFrame = 1.0f / 60;

// A list of five 200-pixel buttons in a 400-pixel view at (100,100)-(500,500): 600 pixels scroll.
class ScrollViewTest : public ::testing::Test {
  protected:
    ScrollViewTest()
        : view(Box(canvas, "List", {100, 100, 400, 400})),
          content(Box(view, "Content", {0, 0, 400, 1000})),
          scroll(view.Add<ScrollView>()) {
        for (int i = 0; i < 5; ++i) {
            Button& b = Box(content, "item" + std::to_string(i), {0, 200.0f * i, 400, 200}).Add<Button>();
            b.onClick = [this, i] { clicked.push_back(i); };
        }
        LayoutRoot(canvas, {720, 1280});
    }
    float Position() const { return scroll.normalizedPosition().y; }
    // One frame of 1/60 s: layout, this frame's input, then the list's own step.
    void Frame(const std::vector<RawPointer>& input = {}) {
        LayoutRoot(canvas, {720, 1280});
        for (const RawPointer& raw : input)
            events.Queue(raw);
        events.Dispatch({&canvas});
        scroll.Tick(kFrame);
    }

    Element canvas{"Canvas"};
    EventSystem events;

    Element& view;
    Element& content;
    ScrollView& scroll;
    std::vector<int> clicked;
};

TEST_F(ScrollViewTest, NormalizedPositionIsTheContentOffsetWithOneAtTheTop) {
    EXPECT_FLOAT_EQ(Position(), 1);
    struct {
        float set, read, contentY;
    } const cases[] = {{0, 0, 600}, {0.25f, 0.25f, 450}, {1, 1, 0}, {-1, 0, 600}, {2, 1, 0}};
    for (const auto& c : cases) {
        scroll.SetVerticalNormalizedPosition(c.set);
        EXPECT_FLOAT_EQ(Position(), c.read) << c.set;
        EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, c.contentY) << c.set;
    }
}

TEST_F(ScrollViewTest, ADragPastTheThresholdScrollsInsteadOfClicking) {
    Frame({Down(200, 480), Move(200, 460)});  // crossing the threshold moves nothing yet
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, 0);
    Frame({Move(200, 320), Up(200, 320)});
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, 140);
    EXPECT_FLOAT_EQ(Position(), 460.0f / 600);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(content.child(1)->localScale, (Vec2{1, 1}));  // the pressed button let go when the drag began

    // Jitter below the threshold still clicks, and moves nothing.
    Frame({Down(200, 480), Move(203, 476), Up(203, 476)});
    EXPECT_EQ(clicked, (std::vector<int>{2}));
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, 140);
}

TEST_F(ScrollViewTest, DragsStopAtTheEnds) {
    struct {
        float start, pointerDy, end;
    } const cases[] = {{1, -2000, 0}, {1, 300, 1}, {0, 2000, 1}, {0.5f, 60, 0.6f}, {0.5f, -60, 0.4f}};
    for (const auto& c : cases) {
        scroll.SetVerticalNormalizedPosition(c.start);
        Frame({Down(200, 300), Move(200, 311), Move(200, 311 + c.pointerDy), Up(200, 311 + c.pointerDy)});
        EXPECT_NEAR(Position(), c.end, 1e-5) << c.start << " " << c.pointerDy;
    }
}

TEST_F(ScrollViewTest, TheWheelScrollsTheListUnderThePointer) {
    Frame({Wheel(200, 300, {0, -1})});  // towards the user: down the list
    EXPECT_FLOAT_EQ(Position(), 0.9f);
    Frame({Wheel(200, 300, {0, 1}), Wheel(200, 300, {0, 1}), Wheel(600, 300, {0, -1})});
    EXPECT_FLOAT_EQ(Position(), 1);
}

TEST_F(ScrollViewTest, ContentScrolledOutOfTheViewTakesNoHits) {
    EXPECT_EQ(events.Raycast({&canvas}, {200, 550}), nullptr);  // item2 lies there, below the view
    scroll.SetVerticalNormalizedPosition(0);
    EXPECT_EQ(events.Raycast({&canvas}, {200, 450}), content.child(4));
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    content.rect.sizeDelta.y = 300;
    Frame({Down(200, 300), Move(200, 311), Move(200, 111), Up(200, 111), Wheel(200, 300, {0, -1})});
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, 0);
    EXPECT_FLOAT_EQ(Position(), 1);
}

TEST_F(ScrollViewTest, ASidewaysListScrollsSideways) {
    scroll.horizontal = true;
    scroll.vertical = false;
    content.rect.sizeDelta = {1200, 400};
    LayoutRoot(canvas, {720, 1280});
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 0);
    Frame({Wheel(200, 300, {0, -1})});  // a plain wheel goes right
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 60.0f / 800);
    Frame({Down(300, 300), Move(289, 300), Move(189, 400), Up(189, 400)});
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().x, 160.0f / 800);
    EXPECT_FLOAT_EQ(content.rect.anchoredPosition.y, 0);
}

// A flick: the pointer moves 30 pixels a frame up the list for five frames and lets go.
TEST_F(ScrollViewTest, AFlickCoastsOnSlowingDownAndStops) {
    scroll.SetVerticalNormalizedPosition(1);
    Frame({Down(200, 480)});
    for (int i = 1; i <= 5; ++i)
        Frame({Move(200, 480 - 30.0f * i)});
    Frame({Up(200, 330)});
    const float released = content.rect.anchoredPosition.y;
    EXPECT_LT(scroll.velocity().y, 0);  // towards the bottom of the list
    float last = released, lastStep = 1e9f;
    int frames = 0;
    while (scroll.velocity().y != 0 && frames < 600) {
        Frame();
        const float step = content.rect.anchoredPosition.y - last;
        EXPECT_GE(step, 0);
        EXPECT_LE(step, lastStep + 1e-3f);  // never faster than the frame before
        last = content.rect.anchoredPosition.y, lastStep = step;
        ++frames;
    }
    EXPECT_GT(last, released + 50);  // it went on well past where the finger let go
    EXPECT_LT(frames, 600);          // and came to rest
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollViewTest, ACoastStopsAtTheEndAndUnderAPress) {
    struct Case {
        float start;
        bool press;  // a finger put down mid-coast
        float end;   // where it rests; < 0: short of both ends
    } const cases[] = {{0.95f, false, 0}, {1, true, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        scroll.SetVerticalNormalizedPosition(c.start);
        Frame({Down(200, 480)});
        for (int i = 1; i <= 5; ++i)
            Frame({Move(200, 480 - 40.0f * i)});
        Frame({Up(200, 280)});
        ASSERT_LT(scroll.velocity().y, 0);
        if (c.press) {
            Frame({Down(200, 300)});
            EXPECT_EQ(scroll.velocity(), (Vec2{0, 0}));
            const float held = Position();
            Frame();
            EXPECT_FLOAT_EQ(Position(), held);
            Frame({Up(200, 300)});
            EXPECT_EQ(clicked, (std::vector<int>{1}));  // the press was a tap on what lies under it
            continue;
        }
        for (int i = 0; i < 120; ++i)
            Frame();
        EXPECT_FLOAT_EQ(Position(), c.end);
        EXPECT_EQ(scroll.velocity(), (Vec2{0, 0}));
    }
}

// A pointer held still before it lets go hands on no speed; without inertia nothing coasts.
TEST_F(ScrollViewTest, NoCoastAfterAPauseOrWithoutInertia) {
    for (const bool pause : {true, false}) {
        SCOPED_TRACE(pause);
        scroll.inertia = pause;
        scroll.SetVerticalNormalizedPosition(1);
        Frame({Down(200, 480)});
        for (int i = 1; i <= 5; ++i)
            Frame({Move(200, 480 - 30.0f * i)});
        for (int i = 0; pause && i < 60; ++i)
            Frame();
        Frame({Up(200, 330)});
        const float released = content.rect.anchoredPosition.y;
        for (int i = 0; i < 60; ++i)
            Frame();
        EXPECT_NEAR(content.rect.anchoredPosition.y, released, 1.0f);
    }
}

// A list in a popup that was never shown has no layout yet: scrolling it to an end still lands there.
TEST(ScrollViewLayoutTest, AListNotLaidOutYetScrollsToItsEnd) {
    Element canvas{"Canvas"};
    Element& view = Box(canvas, "List", {100, 100, 400, 400});
    Box(view, "Content", {0, 0, 400, 1000});
    ScrollView& scroll = view.Add<ScrollView>();
    scroll.SetVerticalNormalizedPosition(0);
    LayoutRoot(canvas, {720, 1280});
    EXPECT_FLOAT_EQ(scroll.normalizedPosition().y, 0);
}

// A mask shows and hits what lies under it only inside its rect; an element scaled to nothing takes no hits.
TEST(RectMaskTest, WhatSlidesOutOfTheFrameTakesNoHits) {
    Element canvas{"Canvas"};
    Element& frame = Box(canvas, "Frame", {100, 100, 200, 200});
    frame.Add<RectMask>();
    Box(frame, "Page", {150, 0, 200, 200});  // half out to the right
    LayoutRoot(canvas, {720, 1280});
    EventSystem events;
    EXPECT_EQ(events.Raycast({&canvas}, {280, 150}), frame.child(0));
    EXPECT_EQ(events.Raycast({&canvas}, {350, 150}), nullptr);
    frame.localScale = {0, 0};
    LayoutRoot(canvas, {720, 1280});
    EXPECT_EQ(events.Raycast({&canvas}, {200, 200}), nullptr);
}

}  // namespace
}  // namespace qv
