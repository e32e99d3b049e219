#pragma once
// The frame loop and the backend it runs on. One frame, in order: input events, behaviour updates,
// routines whose wait is over, scene loading, tweens, animators and coasting lists, layout, drawing,
// end-of-frame routines.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/input.h"
#include "platform/math.h"

namespace qv {

class Element;
struct RenderTexture;

// What differs between the window and the headless run.
class Backend {
  public:
    virtual ~Backend() = default;
    virtual Vec2 ScreenSize() const = 0;
    // Makes the screen this many pixels wide and high, as a user resizing the window does; the window
    // manager may settle on another size, which ScreenSize then tells. False with a reason in `error`.
    virtual bool Resize(int width, int height, std::string& error) = 0;
    virtual float Dpi() const = 0;
    // Feeds this frame's input to the event system; false when the user closed the window.
    virtual bool PollEvents(EventSystem& events) = 0;
    // Whether the app is in the background (window hidden or without focus).
    virtual bool InBackground() const { return false; }
    // Waits for the next frame's turn on a real clock and gives the seconds to advance the clock by. With
    // `idleSeconds` > 0 nothing moves: the window then sleeps on until input comes, or until that many
    // seconds after the last frame have passed.
    virtual double NextFrameSeconds(double idleSeconds) = 0;
    // Draws the roots (in draw order) and shows the frame; false when nothing was shown because the frame
    // is the one on screen already.
    virtual bool Draw(const std::vector<Element*>& rootsInDrawOrder) = 0;
    // Renders these roots (laid out already) into an off-screen target of the screen's size and reads its
    // pixels back; the frame on screen is left as it is. False with a reason in `error`.
    virtual bool RenderOffscreen(const std::vector<Element*>& roots, RenderTexture& out,
                                 std::string& error) = 0;
    virtual bool headless() const = 0;
    // The desktop's input method: on while a text field is being edited, its candidate window placed at
    // `field` (screen pixels); off with nullptr. Without one, typed text still arrives as keys.
    virtual void SetTextInput(const Rect* field) { (void)field; }
};

std::unique_ptr<Backend> MakeSdlBackend(int width, int height, std::string& error);
std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height);

class Engine {
  public:
    static Engine& Get();

    void Init(std::unique_ptr<Backend> backend);
    void Shutdown();
    bool ready() const { return static_cast<bool>(backend_); }
    Backend& backend() { return *backend_; }
    EventSystem& events() { return events_; }

    // One whole frame; false once the app should quit.
    bool Frame();
    // Runs frames until quit; in a browser, one per display refresh, and it never returns.
    void Run();
    // Advances only the game (no drawing): for benchmarks and fast scripted waits.
    bool Step(bool draw);
    // Lays out the active scene for the current screen, so places are right before the next frame.
    void Layout();

    void Quit() { quit_ = true; }
    bool quitting() const { return quit_; }
    // Runs `action` once, right after the first frame that the backend has shown.
    void AfterFirstFrame(std::function<void()> action) { afterFirstFrame_ = std::move(action); }
    int targetFrameRate = 60;
    int vSyncCount = 0;

  private:
    // How long the backend may sleep before the next frame: 0 unless the last frame showed nothing new
    // and nothing moves.
    double IdleSeconds() const;
    // Tells the backend when a field's edit begins or ends, or the field moved.
    void SyncTextInput();

    std::unique_ptr<Backend> backend_;
    EventSystem events_;
    std::function<void()> afterFirstFrame_;
    bool quit_ = false;
    bool inBackground_ = false;
    bool still_ = false;      // the last frame was drawn and showed nothing new
    bool textInput_ = false;  // the backend's input method is on
    Rect textInputRect_{};    // at this field
};

}  // namespace qv
