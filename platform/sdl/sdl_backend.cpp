// The window backend: an SDL window and renderer, the mouse, touch and keys fed to the event system, and
// the frame rate held from the wall clock.

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/host.h"
#include "platform/render.h"
#include "platform/sdl/png.h"
#include "platform/sdl/renderer.h"

namespace qv {

namespace {

constexpr float kFallbackDpi = 160;
constexpr double kLongestFrame = 0.1;  // a stall (a dragged window, a breakpoint) must not jump the game
constexpr int kMaxFingers = 10;
// Set, the program ends right after it has shown its first frame, and says when on standard error:
// bench/launch.sh times the launch so, beside a bare SDL program that honours the same variable.
constexpr const char* kExitAfterFirstFrame = "QUORVEL_EXIT_AFTER_FIRST_FRAME";
// Set, every frame is sent and presented even when it shows nothing new: what a drawn frame costs can then be
// measured on a board that stands still (bench/software_frame.sh).
constexpr const char* kDrawEveryFrame = "QUORVEL_DRAW_EVERY_FRAME";

class SdlBackend : public Backend {
  public:
    SdlBackend(SDL_Window* window, SDL_Renderer* renderer)
        : window_(window),
          renderer_(renderer),
          tree_(std::make_unique<sdl::TreeRenderer>(renderer)),
          offscreen_(std::make_unique<sdl::TreeRenderer>(renderer)) {
        fingers_.fill(kNoFinger);
        SDL_RendererInfo info{};
        vsync_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
        UpdateSize();
        lastFrame_ = SDL_GetPerformanceCounter();
        nextFrame_ = lastFrame_;
    }

    ~SdlBackend() override {
        tree_.reset();  // their textures belong to the renderer
        offscreen_.reset();
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        // Audio stays up for the audio players, which end after the engine.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }

    Vec2 ScreenSize() const override { return size_; }

    bool Resize(int width, int height, std::string&) override {
        // The window is sized in window coordinates, which differ from pixels on high-density screens. The
        // window manager answers in its own time; its size-changed event updates the size again.
        SDL_SetWindowSize(window_, static_cast<int>(std::lround(width / pixelScale_.x)),
                          static_cast<int>(std::lround(height / pixelScale_.y)));
        UpdateSize();
        return true;
    }

    float Dpi() const override {
        float dpi = 0;
        const int display = SDL_GetWindowDisplayIndex(window_);
        if (display < 0 || SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) != 0 || dpi <= 0)
            return kFallbackDpi;
        return dpi;
    }

    bool PollEvents(EventSystem& events) override;
    bool InBackground() const override { return !focused_ || minimised_; }
    double NextFrameSeconds(double idleSeconds) override;

    bool Draw(const std::vector<Element*>& rootsInDrawOrder) override {
        tree_->BuildDrawList(rootsInDrawOrder, size_);
        // A frame like the one on screen is not sent again: sending and presenting is most of what a frame
        // costs, and a menu that stands still would otherwise keep a core busy.
        if (shown_ && !redraw_ && !drawEveryFrame_ && tree_->SameAsSubmitted()) return false;
        // The window opens with its first frame, so it never stands black while the first scene loads.
        if (!shown_) {
            SDL_ShowWindow(window_);
            shown_ = true;
        }
        Clear();
        tree_->Submit();
        SDL_RenderPresent(renderer_);
        if (exitAfterFirstFrame_) ExitShown();
        redraw_ = false;
        displayPaced_ = vsync_;
        return true;
    }

    bool RenderOffscreen(const std::vector<Element*>& roots, RenderTexture& out, std::string& error) override;
    bool headless() const override { return false; }

    void SetTextInput(const Rect* field) override {
        if (!field) {
            SDL_StopTextInput();
            return;
        }
        // The candidate window opens just under the field, in window coordinates.
        SDL_Rect at{static_cast<int>(field->x / pixelScale_.x), static_cast<int>(field->y / pixelScale_.y),
                    static_cast<int>(field->w / pixelScale_.x), static_cast<int>(field->h / pixelScale_.y)};
        SDL_SetTextInputRect(&at);
        if (!SDL_IsTextInputActive()) SDL_StartTextInput();
    }

  private:
    static constexpr SDL_FingerID kNoFinger = -1;

    // The wall-clock time of the first present, the one bench/launch.sh reads: ending a process with a GL
    // driver's threads takes milliseconds of its own (10 to 40 on Mesa's llvmpipe), which are no part of
    // the launch.
    [[noreturn]] static void ExitShown() {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        std::fprintf(stderr, "first frame shown at %.6f\n", std::chrono::duration<double>(now).count());
        std::_Exit(0);
    }

    void Clear() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    void UpdateSize();
    // Window coordinates to renderer pixels (they differ on high-density screens).
    Vec2 ToPixels(float x, float y) const { return {x * pixelScale_.x, y * pixelScale_.y}; }
    int FingerSlot(SDL_FingerID id, bool claim);
    void OnWindowEvent(const SDL_WindowEvent& e);

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::unique_ptr<sdl::TreeRenderer> tree_;
    std::unique_ptr<sdl::TreeRenderer> offscreen_;  // its own draw list, so the frame's stays intact
    Vec2 size_{};
    Vec2 pixelScale_{1, 1};
    std::array<SDL_FingerID, kMaxFingers> fingers_{};
    bool focused_ = true;
    bool minimised_ = false;
    bool shown_ = false;
    bool redraw_ = false;        // what is on screen was lost or is the wrong size: the next frame is shown
    bool vsync_ = false;         // the renderer presents in step with the display
    bool displayPaced_ = false;  // the last frame's present waited for the display
    const bool exitAfterFirstFrame_ = SDL_getenv(kExitAfterFirstFrame) != nullptr;
    const bool drawEveryFrame_ = SDL_getenv(kDrawEveryFrame) != nullptr;
    Uint64 lastFrame_ = 0, nextFrame_ = 0;
};

void SdlBackend::UpdateSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    size_ = {static_cast<float>(pw), static_cast<float>(ph)};
    if (ww > 0 && wh > 0) pixelScale_ = {static_cast<float>(pw) / ww, static_cast<float>(ph) / wh};
}

// Pointer ids stay stable while a finger is down: the lowest free slot, plus one (0 is the mouse).
int SdlBackend::FingerSlot(SDL_FingerID id, bool claim) {
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i] == id) return i;
    if (!claim) return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingers_[i] == kNoFinger) {
            fingers_[i] = id;
            return i;
        }
    return -1;
}

void SdlBackend::OnWindowEvent(const SDL_WindowEvent& e) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            UpdateSize();
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            redraw_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
            minimised_ = true;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            redraw_ = true;
            break;
        default:
            break;
    }
}

bool SdlBackend::PollEvents(EventSystem& events) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                return false;
            case SDL_WINDOWEVENT:
                OnWindowEvent(e.window);
                // A key released in another window never reports its release here.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) events.SetBackKeyHeld(false);
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                minimised_ = true;
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                minimised_ = false;
                redraw_ = true;
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redraw_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                events.Queue({e.type == SDL_MOUSEBUTTONDOWN ? RawPointer::Kind::Down : RawPointer::Kind::Up,
                              0, ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))});
                break;
            case SDL_MOUSEMOTION:
                // Without a press a move means nothing to the elements.
                if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) break;
                events.Queue({RawPointer::Kind::Move, 0,
                              ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))});
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                events.Queue({RawPointer::Kind::Wheel, 0,
                              ToPixels(static_cast<float>(x), static_cast<float>(y)),
                              Vec2{e.wheel.preciseX * flip, e.wheel.preciseY * flip}});
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const int slot = FingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
                if (slot < 0) break;
                const RawPointer::Kind kind = e.type == SDL_FINGERDOWN ? RawPointer::Kind::Down
                                              : e.type == SDL_FINGERUP ? RawPointer::Kind::Up
                                                                       : RawPointer::Kind::Move;
                // Finger positions are fractions of the window.
                events.Queue({kind, slot + 1, Vec2{e.tfinger.x * size_.x, e.tfinger.y * size_.y}});
                if (kind == RawPointer::Kind::Up) fingers_[slot] = kNoFinger;
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = e.type == SDL_KEYDOWN;
                const SDL_Keycode key = e.key.keysym.sym;
                if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
                    events.SetBackKeyHeld(down);
                } else if (down && key == SDLK_BACKSPACE) {
                    events.QueueBackspace();  // repeats while held, as in any text box
                } else if (down && !e.key.repeat && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
                    events.QueueReturn();
                } else if (down && !e.key.repeat && key == SDLK_TAB) {
                    events.QueueTab();
                } else if (down && key == SDLK_PAGEUP) {
                    events.PressCommandKey(CommandKey::PageUp);  // repeats while held: a quick climb
                } else if (down && key == SDLK_PAGEDOWN) {
                    events.PressCommandKey(CommandKey::PageDown);
                } else if (down && !e.key.repeat && key == SDLK_s && (e.key.keysym.mod & KMOD_CTRL)) {
                    events.PressCommandKey(CommandKey::Save);
                }
                break;
            }
            case SDL_TEXTINPUT:
                events.QueueText(e.text.text);
                break;
            case SDL_TEXTEDITING:
                events.QueueComposition(e.edit.text);
                break;
            case SDL_TEXTEDITING_EXT:
                // A composition longer than an event's own buffer comes in a text of its own.
                events.QueueComposition(e.editExt.text ? e.editExt.text : "");
                SDL_free(e.editExt.text);
                break;
            default:
                break;
        }
    }
    return true;
}

double SdlBackend::NextFrameSeconds(double idleSeconds) {
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    // A browser calls each frame on the display's turn; a wait here would only hold up its page.
    if (!host::BackendWaitsForFrames()) {
        const double elapsed = static_cast<double>(now - lastFrame_) / frequency;
        lastFrame_ = now;
        return std::min(elapsed, kLongestFrame);
    }
    const int rate = Engine::Get().targetFrameRate;
    if (rate > 0) {
        const Uint64 period = static_cast<Uint64>(frequency / rate);
        if (displayPaced_) {
            // The present waited for the display, which paces the frames then; the clock only holds back a
            // display faster than the rate. A quarter frame of slack keeps the two clocks from beating.
            nextFrame_ = lastFrame_ + period - period / 4;
        }
        if (now < nextFrame_) {
            SDL_Delay(static_cast<Uint32>(static_cast<double>(nextFrame_ - now) * 1000.0 / frequency));
            now = SDL_GetPerformanceCounter();
        }
        // The next turn counts from the planned one, so delays do not add up; after a stall it restarts.
        nextFrame_ = std::max(nextFrame_ + period, now);
    }
    displayPaced_ = false;
    double longest = kLongestFrame;
    if (idleSeconds > 0) {
        // Nothing moves: sleep on until an event comes or the engine's time is up, counted from the last
        // frame, whose clock the engine read. The time slept is the game's time, not a stall.
        const Uint64 until = lastFrame_ + static_cast<Uint64>(idleSeconds * frequency);
        while (now < until) {
            const int ms = static_cast<int>(std::ceil(static_cast<double>(until - now) * 1000.0 / frequency));
            const bool event = SDL_WaitEventTimeout(nullptr, ms) == 1;
            now = SDL_GetPerformanceCounter();
            if (event) break;
        }
        nextFrame_ = std::max(nextFrame_, now);
        longest += idleSeconds;
    }
    const double elapsed = static_cast<double>(now - lastFrame_) / frequency;
    lastFrame_ = now;
    return std::min(elapsed, longest);
}

bool SdlBackend::RenderOffscreen(const std::vector<Element*>& roots, RenderTexture& out, std::string& error) {
    const int w = static_cast<int>(size_.x), h = static_cast<int>(size_.y);
    SDL_Texture* target =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    SDL_Surface* pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = target && pixels && SDL_SetRenderTarget(renderer_, target) == 0;
    if (ok) {
        Clear();
        offscreen_->BuildDrawList(roots, size_);
        offscreen_->Submit();
        ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels->pixels,
                                  pixels->pitch) == 0;
        SDL_SetRenderTarget(renderer_, nullptr);
    }
    if (!ok) error = std::string("cannot render off screen: ") + SDL_GetError();
    if (ok) ok = sdl::ReadSurface(pixels, out, error);
    SDL_FreeSurface(pixels);
    if (target) SDL_DestroyTexture(target);
    return ok;
}

}  // namespace

std::unique_ptr<Backend> MakeSdlBackend(int width, int height, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Touches arrive as touches only; mouse events made from them would press twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // A software renderer presents through the window system's own framebuffer, not through an OpenGL
    // texture: that would load a GL driver (tens of MB, and on Mesa's llvmpipe a second rasteriser).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Hidden until the first frame is drawn (SdlBackend::Draw).
    const Uint32 density = host::HighDensityWindow() ? SDL_WINDOW_ALLOW_HIGHDPI : 0;
    SDL_Window* window = SDL_CreateWindow("Quorvel", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN | density);
    if (!window) {
        error = std::string("window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // In step with the display where the renderer can be, so frames never tear; NextFrameSeconds paces
    // them where it cannot.
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        error = std::string("renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // SDL starts with text input on; it is on only while a text field is being edited, so that no input
    // method's window opens over the game otherwise.
    SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
    SDL_StopTextInput();
    return std::make_unique<SdlBackend>(window, renderer);
}

}  // namespace qv
