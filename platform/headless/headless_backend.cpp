// The backend without a window: a software renderer over a screen-sized surface and a fixed-step clock.

#include <memory>
#include <stdexcept>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/headless/headless.h"
#include "platform/render.h"
#include "platform/sdl/png.h"
#include "platform/sdl/renderer.h"

namespace qv {

namespace {

constexpr float kHeadlessDpi = 160;

class HeadlessBackend : public Backend {
  public:
    HeadlessBackend(int width, int height) {
        std::string error;
        if (!Resize(width, height, error)) throw std::runtime_error(error);
    }
    Vec2 ScreenSize() const override { return size_; }

    // A new surface of the new size, with a renderer and draw lists of its own; the old ones stay in place
    // when the new one cannot be made.
    bool Resize(int width, int height, std::string& error) override {
        std::unique_ptr<SDL_Surface, FreeSurface> surface(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer(
            surface ? SDL_CreateSoftwareRenderer(surface.get()) : nullptr);
        if (!renderer) {
            error = "headless screen of " + std::to_string(width) + " x " + std::to_string(height) +
                    " not created: " + SDL_GetError();
            return false;
        }
        // The textures of the draw lists belong to the old renderer: they go first.
        tree_.reset();
        offscreen_.reset();
        renderer_ = std::move(renderer);
        surface_ = std::move(surface);
        tree_ = std::make_unique<sdl::TreeRenderer>(renderer_.get());
        offscreen_ = std::make_unique<sdl::TreeRenderer>(renderer_.get());
        size_ = {static_cast<float>(width), static_cast<float>(height)};
        return true;
    }
    float Dpi() const override { return kHeadlessDpi; }
    bool PollEvents(EventSystem&) override { return true; }  // scripts and tests queue their own input
    // Every frame is one fixed step of the virtual clock: a headless run never sleeps.
    double NextFrameSeconds(double) override { return headless::kFrameSeconds; }

    // The draw list is built every frame, as on screen, so benchmarks measure the real per-frame cost;
    // the pixels are only rasterised when a picture is asked for.
    bool Draw(const std::vector<Element*>& rootsInDrawOrder) override {
        tree_->BuildDrawList(rootsInDrawOrder, size_);
        return true;
    }

    // The software renderer over the screen surface is the off-screen target here.
    bool RenderOffscreen(const std::vector<Element*>& roots, RenderTexture& out,
                         std::string& error) override {
        offscreen_->BuildDrawList(roots, size_);
        SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer_.get());
        offscreen_->Submit();
        SDL_RenderPresent(renderer_.get());
        return sdl::ReadSurface(surface_.get(), out, error);
    }

    bool headless() const override { return true; }
    bool InBackground() const override { return inBackground_; }
    void SetInBackground(bool inBackground) { inBackground_ = inBackground; }

  private:
    bool inBackground_ = false;
    struct FreeSurface {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    struct DestroyRenderer {
        void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
    };
    // Declared in build order, so the tree's textures go before the renderer, and it before the surface.
    Vec2 size_{};
    std::unique_ptr<SDL_Surface, FreeSurface> surface_;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer_;
    std::unique_ptr<sdl::TreeRenderer> tree_;
    std::unique_ptr<sdl::TreeRenderer> offscreen_;  // its own draw list, so the frame's stays intact
};

}  // namespace

std::unique_ptr<Backend> MakeHeadlessBackend(int width, int height) {
    return std::make_unique<HeadlessBackend>(width, height);
}

void headless::SetInBackground(bool inBackground) {
    auto* backend =
        Engine::Get().ready() ? dynamic_cast<HeadlessBackend*>(&Engine::Get().backend()) : nullptr;
    if (!backend) throw std::logic_error("qv::headless::SetInBackground needs the headless backend");
    backend->SetInBackground(inBackground);
}

}  // namespace qv
