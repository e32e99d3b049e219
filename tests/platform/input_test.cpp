/*
 * Feeds raw pointer input to an EventSystem and checks which elements hear which events, and in
 * what order. A frame lays out the canvas, queues the raw input and dispatches it; a hit is then
 * searched among the roots, and the element found or a parent of it handles the press. Recorders
 * on the elements write into one shared log, which the tests compare as a whole. The last test
 * asks the engine's own event system about the back key instead.
 */
#include "platform/input.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/element.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "support/pointer.h"

namespace qv {
namespace {

using Log = std::vector<std::string>;

// Writes every pointer event it gets as "element:event" into a shared log.
class Recorder : public Component, public PointerHandler {
  public:
    explicit Recorder(Log* log) : log_(log) {}
    std::string_view TypeName() const override { return "Recorder"; }
    void OnPointerDown(const PointerEvent&) override { Write("down"); }
    void OnPointerEnter(const PointerEvent&) override { Write("enter"); }
    void OnPointerExit(const PointerEvent&) override { Write("exit"); }
    void OnPointerUp(const PointerEvent&) override { Write("up"); }
    void OnPointerClick(const PointerEvent&) override {
        // Logged before the callback runs, as the callback may reset the event system and take the
        // element out of the tree.
        Write("click");
        if (onClick) onClick();
    }
    void OnDrop(const PointerEvent&) override { Write("drop"); }
    void OnBeginDrag(const PointerEvent&) override { Write("begindrag"); }
    void OnDrag(const PointerEvent&) override { Write("drag"); }
    void OnEndDrag(const PointerEvent&) override { Write("enddrag"); }
    void OnScroll(const PointerEvent&) override { Write("scroll"); }
    // Off by default, so a press stays with its element however far it moves. A test turns it on
    // for an element that should act like a scroll view.
    bool HandlesDrag() const override { return drags; }

    bool drags = false;
    std::function<void()> onClick;

  private:
    void Write(const char* event) { log_->push_back(element()->name() + ":" + event); }
    // Not owned. The recorders of a test share it, which is what makes the order of events across
    // elements visible.
    Log* log_;
};

using test::Box;
using test::Down;
using test::Move;
using test::Up;

class EventSystemTest : public ::testing::Test {
  protected:
    // Screen layout, all on a 720 x 1280 canvas:
    //   "a" (100,100)-(300,300) with a child "icon" (150,150)-(200,200) that has no handler,
    //   "b" (400,100)-(600,300), and nothing between them.
    EventSystemTest() {
        a = &Handler(Box(canvas, "a", {100, 100, 200, 200}));
        // The box is relative to its parent: 100 + 50 puts the icon at 150 on the screen.
        Box(*a, "icon", {50, 50, 50, 50});
        b = &Handler(Box(canvas, "b", {400, 100, 200, 200}));
    }
    Element& Handler(Element& e) {
        e.Add<Recorder>(&log);
        return e;
    }
    // One frame: layout, then this frame's input.
    void Frame(const std::vector<RawPointer>& input) {
        // Laid out anew each time, because tests add elements between frames and hits are found by
        // the positions the layout gives.
        LayoutRoot(canvas, {720, 1280});
        for (const RawPointer& raw : input)
            events.Queue(raw);
        events.Dispatch(roots());
    }
    std::vector<Element*> roots() { return {&canvas}; }

    Element canvas{"Canvas"};
    Element* a;
    Element* b;
    Log log;
    EventSystem events;
};

struct SequenceCase {
    const char* name;
    std::vector<RawPointer> input;
    Log expected;
};

TEST_F(EventSystemTest, PointerSequencesGiveTheseEvents) {
    // A click needs the release to be on the pressed element, even if the pointer left it in
    // between. Released elsewhere, the pressed element hears up but no click, and the element
    // under the pointer gets the drop if there was a press to drop.
    const SequenceCase cases[] = {
        {"tap", {Down(150, 120), Up(150, 120)}, {"a:down", "a:enter", "a:up", "a:click", "a:exit"}},
        {"jitter below the threshold",
         {Down(150, 120), Move(157, 127), Up(157, 127)},
         {"a:down", "a:enter", "a:up", "a:click", "a:exit"}},
        {"a child without a handler presses its parent, and moving onto the parent stays inside",
         {Down(175, 175), Move(120, 120), Up(120, 120)},
         {"a:down", "a:enter", "a:up", "a:click", "a:exit"}},
        {"leaving and coming back",
         {Down(150, 120), Move(350, 120), Move(150, 120), Up(150, 120)},
         {"a:down", "a:enter", "a:exit", "a:enter", "a:up", "a:click", "a:exit"}},
        {"leaving and coming back from far away",
         {Down(150, 120), Move(450, 120), Move(150, 120), Up(150, 120)},
         {"a:down", "a:enter", "a:exit", "b:enter", "b:exit", "a:enter", "a:up", "a:click", "a:exit"}},
        {"released on nothing",
         {Down(150, 120), Move(350, 120), Up(350, 120)},
         {"a:down", "a:enter", "a:exit", "a:up"}},
        {"dragged onto another element",
         {Down(150, 120), Move(450, 120), Up(450, 120)},
         {"a:down", "a:enter", "a:exit", "b:enter", "a:up", "b:drop", "b:exit"}},
        {"a press that began on nothing drops nothing",
         {Down(350, 120), Move(450, 120), Up(450, 120)},
         {"b:enter", "b:exit"}},
        {"moves without a press hover nothing", {Move(150, 120), Move(450, 120), Up(450, 120)}, {}},
    };
    for (const SequenceCase& c : cases) {
        log.clear();
        // Clears what the row before may have left pressed or entered, so each row starts from
        // nothing.
        events.Reset();
        // One frame for each raw event; other tests put several into the same frame.
        for (const RawPointer& raw : c.input)
            Frame({raw});
        EXPECT_EQ(log, c.expected) << c.name;
        EXPECT_EQ(events.pressed(), nullptr) << c.name;
    }
}

TEST_F(EventSystemTest, ADragHandlerAroundThePressTakesItOverPastTheThreshold) {
    // "list" holds "a" and "b" and takes drags, as a scroll view does.
    Element& list = Box(canvas, "list", {0, 400, 720, 400});
    list.Add<Recorder>(&log).drags = true;
    // On the screen the item covers (100, 500) to (300, 700), so a press at (150, 520) lands on it
    // and, through it, inside the list.
    Element& item = Handler(Box(list, "item", {100, 100, 200, 200}));
    // 8 pixels of movement are still below the threshold, so the item keeps the press. Entering is
    // reported for the list too, from the inside outwards.
    Frame({Down(150, 520), Move(150, 512)});
    EXPECT_EQ(log, (Log{"item:down", "item:enter", "list:enter"}));
    EXPECT_EQ(events.pressed(), &item);

    log.clear();
    // At 540 the pointer is 20 pixels from where it was pressed, which is past the threshold. The
    // list takes over: the item hears up without a click, and this first move already counts as a
    // drag, so two moves give two.
    Frame({Move(150, 540), Move(150, 560), Up(150, 560)});
    EXPECT_EQ(log, (Log{"list:begindrag", "item:up", "list:drag", "list:drag", "list:enddrag", "item:exit",
                        "list:exit"}));
}

TEST_F(EventSystemTest, TheTopmostElementTakesTheHit) {
    Element& over = Box(canvas, "over", {250, 250, 100, 100});  // a later sibling overlapping "a"
    Element popup("Popup");                                     // a root of its own, drawn after the canvas
    Element& card = Box(popup, "card", {600, 1000, 100, 100});
    Element& caption = Box(canvas, "caption", {100, 900, 200, 50});
    // The image lets hits through and the text takes them, so a hit on the caption can only come
    // from the text.
    caption.Get<Image>()->raycastTarget = false;
    caption.Add<Text>().raycastTarget = true;
    Element& glass = Box(canvas, "glass", {400, 600, 100, 100});
    glass.Get<Image>()->raycastTarget = false;
    LayoutRoot(canvas, {720, 1280});
    LayoutRoot(popup, {720, 1280});
    // In drawing order: the popup comes last and so lies on top. Each root was laid out by itself
    // above.
    const std::vector<Element*> roots = {&canvas, &popup};

    struct {
        Vec2 point;
        Element* expected;
    } const cases[] = {
        {{120, 120}, a},        {{175, 175}, a->child(0)},  // the icon: children over their parent
        {{275, 275}, &over},                                // later siblings over earlier ones
        {{650, 1050}, &card},                               // later roots over earlier ones
        {{150, 925}, &caption},                             // a text that takes hits
        {{450, 650}, nullptr},                              // a picture that lets hits through
        {{350, 120}, nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(events.Raycast(roots, c.point), c.expected) << c.point.x << "," << c.point.y;

    // Inactive elements and everything under them take no hits.
    a->child(0)->SetActive(false);
    EXPECT_EQ(events.Raycast(roots, {175, 175}), a);
    a->SetActive(false);
    EXPECT_EQ(events.Raycast(roots, {120, 120}), nullptr);
    popup.SetActive(false);
    EXPECT_EQ(events.Raycast(roots, {650, 1050}), nullptr);
}

TEST_F(EventSystemTest, ElementsThatGoInactiveMidPressHearNoMore) {
    Frame({Down(150, 120)});
    a->SetActive(false);
    Frame({Move(160, 120), Up(160, 120)});
    // Active again before the next press: the old press must not come back to life, so no up or
    // exit of "a" appears in the log.
    a->SetActive(true);
    Frame({Down(450, 120), Up(450, 120)});
    EXPECT_EQ(log, (Log{"a:down", "a:enter", "b:down", "b:enter", "b:up", "b:click", "b:exit"}));
}

TEST_F(EventSystemTest, ResetForgetsPressesEvenFromInsideAHandler) {
    Frame({Down(150, 120)});
    // Forgets the press silently: "a" hears neither up nor exit, and the release in the next frame
    // finds nothing to end.
    events.Reset();
    Frame({Up(150, 120)});
    EXPECT_EQ(log, (Log{"a:down", "a:enter"}));

    // A click that replaces the scene: the old element is gone, and the rest of that frame is dropped.
    log.clear();
    a->Get<Recorder>()->onClick = [this] {
        events.Reset();
        a->Detach();
    };
    // The click is handled in the middle of this input. Its handler resets the system, so "a"
    // hears no exit and the second tap, on "b", is dropped although it was already queued.
    Frame({Down(150, 120), Up(150, 120), Down(450, 120), Up(450, 120)});
    EXPECT_EQ(log, (Log{"a:down", "a:enter", "a:up", "a:click"}));
    log.clear();
    // The same tap in a new frame works, so the reset drops just the input of the frame it
    // happened in.
    Frame({Down(450, 120), Up(450, 120)});
    EXPECT_EQ(log, (Log{"b:down", "b:enter", "b:up", "b:click", "b:exit"}));
}

TEST_F(EventSystemTest, APressWhoseReleaseWentMissingEndsWithoutAClick) {
    Frame({Down(150, 120)});
    // A second press of the same pointer without a release between them. The first one is closed
    // with up and exit before "b" is pressed, and no click is made up for it.
    Frame({Down(450, 120), Up(450, 120)});
    EXPECT_EQ(log,
              (Log{"a:down", "a:enter", "a:up", "a:exit", "b:down", "b:enter", "b:up", "b:click", "b:exit"}));
}

TEST_F(EventSystemTest, TwoPointersPressApart) {
    // The second press is made by pointer 1, while Down stands for pointer 0. Pressing "b" with it
    // therefore does not end the press on "a", as it would with a single pointer.
    Frame({Down(150, 120), {RawPointer::Kind::Down, 1, {450, 120}}});
    EXPECT_EQ(events.pressed(0), a);
    EXPECT_EQ(events.pressed(1), b);
    // Released in the opposite order, so each release has to be matched to its press by the
    // pointer's number.
    Frame({{RawPointer::Kind::Up, 1, {450, 120}}, Up(150, 120)});
    EXPECT_EQ(log, (Log{"a:down", "a:enter", "b:down", "b:enter", "b:up", "b:click", "b:exit", "a:up",
                        "a:click", "a:exit"}));
}

TEST_F(EventSystemTest, TheWheelGoesToTheDragHandlerUnderThePointer) {
    Element& list = Box(canvas, "list", {0, 400, 720, 400});
    list.Add<Recorder>(&log).drags = true;
    Handler(Box(list, "item", {100, 100, 200, 200}));
    // The first turn is over the item, which has a handler but takes no drags, so it goes on to
    // the list around it. The second is over "a", where nothing takes drags, and is heard by
    // nobody.
    Frame(
        {{RawPointer::Kind::Wheel, 0, {150, 520}, {0, 1}}, {RawPointer::Kind::Wheel, 0, {150, 120}, {0, 1}}});
    EXPECT_EQ(log, (Log{"list:scroll"}));
}

TEST(InputTest, TheBackKeyIsTheEnginesHeldKey) {
    // Input reads the engine's event system, so a local one as in the fixture would have no effect
    // here.
    EventSystem& events = Engine::Get().events();
    events.SetBackKeyHeld(true);
    EXPECT_TRUE(Input::GetBackKey());
    events.SetBackKeyHeld(false);
    EXPECT_TRUE(Input::GetBackKey()) << "a press counts for the frame it came in";
    // The end of the frame lets go of a key that was pressed and released within it. It also
    // leaves the shared state as released for later tests.
    events.EndFrame();
    EXPECT_FALSE(Input::GetBackKey());
}

}  // namespace
}  // namespace qv
