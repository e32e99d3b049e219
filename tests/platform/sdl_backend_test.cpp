/*
 * Drives the real window backend through SDL's own event queue and checks its drawing, its input
 * and its frame clock. SetUp opens a window and lays out a canvas with one red button in the
 * centre. Tests push SDL events, and Poll lets the backend turn them into input for events_, which
 * then delivers it to the tree, where a tap raises clicks_. Draw reports whether a frame was put
 * on screen, which the redraw tests rely on. Changes to the tree need a new LayoutRoot before the
 * next Draw.
 */
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/ui.h"
#include "support/headless_game.h"
#include "support/picture.h"

namespace qv {
namespace {

// The sides differ, so swapping them in the resize test is a real change of size, and mixed-up
// axes would show.
constexpr int kW = 200, kH = 160;

// The window backend on SDL's offscreen "dummy" video driver, so it runs without a display.
class SdlBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Set before the backend is made, because SDL reads this hint when its video part starts.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        backend_ = MakeSdlBackend(kW, kH, error);
        // A fatal failure here makes GoogleTest skip the test body but still run TearDown, where
        // resetting a null pointer does nothing.
        ASSERT_NE(backend_, nullptr) << error;
        Element& box = root_.AddChild("Button");
        box.rect.sizeDelta = {40, 40};  // centred on the screen
        box.color = {1, 0, 0, 1};
        box.Add<Image>();
        box.Add<Button>().onClick = [this] { ++clicks_; };
        LayoutRoot(root_, {kW, kH});
    }
    void TearDown() override {
        // The backend goes first, while the element tree it drew still exists.
        backend_.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }
    // Returns false once the backend has seen a quit request. Input is dispatched in either case.
    bool Poll() {
        const bool open = backend_->PollEvents(events_);
        events_.Dispatch({&root_});
        return open;
    }
    // SDL copies the event into its queue, so a test can change the same variable and push it
    // again, as the press and release pairs do.
    static void Push(SDL_Event e) { SDL_PushEvent(&e); }

    std::unique_ptr<Backend> backend_;
    EventSystem events_;
    Element root_{"Canvas"};
    int clicks_ = 0;
};

TEST_F(SdlBackendTest, DrawsTheTreeAndRendersItOffScreen) {
    EXPECT_FALSE(backend_->headless());
    EXPECT_EQ(backend_->ScreenSize(), (Vec2{kW, kH}));
    EXPECT_GT(backend_->Dpi(), 0);
    backend_->Draw({&root_});
    std::string error;
    RenderTexture p;
    ASSERT_TRUE(backend_->RenderOffscreen({&root_}, p, error)) << error;
    ASSERT_EQ(p.width, kW);
    EXPECT_EQ(p.At(kW / 2, kH / 2), test::Rgb(255, 0, 0));
    // The button covers 40 by 40 pixels on black, so exactly 1600 pixels may differ from black; a
    // stray or lost pixel breaks the count.
    EXPECT_EQ(test::CountOther(p, {0, 0, kW, kH}, test::Rgb(0, 0, 0)), 40 * 40);
}

TEST_F(SdlBackendTest, AResizedWindowGivesItsNewSize) {
    std::string error;
    ASSERT_TRUE(backend_->Resize(kH, kW, error)) << error;
    Poll();
    EXPECT_EQ(backend_->ScreenSize(), (Vec2{kH, kW}));
}

// The backend's window: the one window open, found among the ids SDL has handed out.
SDL_Window* TheWindow() {
    // Window ids start at 1, since SDL uses 0 for no window. The bound makes the search end with
    // null when no window is open.
    constexpr Uint32 kIdsToTry = 10000;
    for (Uint32 id = 1; id < kIdsToTry; ++id)
        if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
    return nullptr;
}

TEST_F(SdlBackendTest, TheWindowAppearsWithItsFirstFrame) {
    SDL_Window* window = TheWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) << "shown before anything is drawn";
    backend_->Draw({&root_});
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN);
    EXPECT_FALSE(SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN);
}

// The release reuses the position of the press. The finger's 0.5 of 200 by 160 is (100, 80), the
// same point as the mouse press, so both land on the button.
TEST_F(SdlBackendTest, MouseAndFingerPressesTapElements) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = kW / 2;
    e.button.y = kH / 2;
    Push(e);
    ASSERT_TRUE(Poll());
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(clicks_, 1);

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    f.tfinger.x = 0.5f;  // fractions of the window
    f.tfinger.y = 0.5f;
    Push(f);
    ASSERT_TRUE(Poll());
    f.type = SDL_FINGERUP;
    Push(f);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(clicks_, 2);

    e.type = SDL_MOUSEBUTTONDOWN;  // a right click is no tap
    e.button.button = SDL_BUTTON_RIGHT;
    Push(e);
    e.type = SDL_MOUSEBUTTONUP;
    Push(e);
    ASSERT_TRUE(Poll());
    EXPECT_EQ(clicks_, 2);
}

TEST_F(SdlBackendTest, KeysFocusAndQuit) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(events_.backKeyHeld());
    // Without this the press and the release would share a frame, and the key would still count as
    // held below.
    events_.EndFrame();  // a frame passes
    key.type = SDL_KEYUP;
    Push(key);
    ASSERT_TRUE(Poll());
    EXPECT_FALSE(events_.backKeyHeld());

    SDL_Event window{};
    window.type = SDL_WINDOWEVENT;
    window.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(window);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(backend_->InBackground());
    window.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(window);
    ASSERT_TRUE(Poll());
    EXPECT_FALSE(backend_->InBackground());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(Poll());
}

// Each row makes one change, and the changes add up from row to row, so the text must change
// before the label is hidden. The second Draw of each row must return false, which shows that the
// new frame has become the one compared against.
TEST_F(SdlBackendTest, OnlyAFrameThatDiffersFromTheOneOnScreenIsShown) {
    Element& box = *root_.children().front();
    Element& label = root_.AddChild("Label");
    label.rect.sizeDelta = {120, 40};
    // The label spans 30 to 70 units from the centre and the button only 20, so the two never
    // overlap.
    label.rect.anchoredPosition = {0, 50};
    label.color = {1, 1, 1, 1};
    Text& text = label.Add<Text>();
    text.fontSize = 24;
    text.SetText("12");
    const struct {
        const char* what;
        std::function<void()> change;
        bool shown;
    } cases[] = {
        {"nothing", [] {}, false},
        {"a move", [&] { box.rect.anchoredPosition.x += 1; }, true},
        {"a new colour",
         [&] {
             box.color = {0, 0, 1, 1};
         },
         true},
        // Its quad stays where it was: only the texture drawn in it is new.
        {"a text of the same width", [&] { text.SetText("13"); }, true},
        {"a hidden element", [&] { label.SetActive(false); }, true},
    };
    LayoutRoot(root_, {kW, kH});
    EXPECT_TRUE(backend_->Draw({&root_})) << "the first frame";
    for (const auto& c : cases) {
        c.change();
        LayoutRoot(root_, {kW, kH});
        EXPECT_EQ(backend_->Draw({&root_}), c.shown) << c.what;
        EXPECT_FALSE(backend_->Draw({&root_})) << c.what << ", drawn again";
    }
}

TEST_F(SdlBackendTest, AWindowUncoveredResizedOrRestoredIsShownAgain) {
    EXPECT_TRUE(backend_->Draw({&root_}));
    for (const Uint8 event :
         {SDL_WINDOWEVENT_EXPOSED, SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED}) {
        // Nothing has changed since the last Draw, so the true that follows can only come from the
        // window event.
        EXPECT_FALSE(backend_->Draw({&root_}));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        Push(e);
        ASSERT_TRUE(Poll());
        EXPECT_TRUE(backend_->Draw({&root_})) << "window event " << static_cast<int>(event);
    }
}

// The release arrives before the game has looked at the key, so the press is kept until EndFrame.
TEST_F(SdlBackendTest, ABackKeyPressedAndReleasedWithinOneFrameStillCounts) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    Push(key);
    key.type = SDL_KEYUP;
    Push(key);
    ASSERT_TRUE(Poll());
    EXPECT_TRUE(events_.backKeyHeld());
    events_.EndFrame();
    EXPECT_FALSE(events_.backKeyHeld());
}

TEST_F(SdlBackendTest, AnIdleWaitEndsWithInputAndIsTheGamesTime) {
    backend_->NextFrameSeconds(0);  // the clock's first reading
    SDL_Event user{};
    user.type = SDL_USEREVENT;
    Push(user);
    EXPECT_LT(backend_->NextFrameSeconds(30), 1.0) << "an event waiting ends the sleep";
    // Any event still waiting would cut the next sleep short as well.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A planned sleep is no stall: the game's clock moves on by all of it.
    EXPECT_GE(backend_->NextFrameSeconds(0.3), 0.3 - 1e-3);
}

}  // namespace
}  // namespace qv
