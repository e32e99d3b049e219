#include "platform/render.h"

#include <cstring>
#include <memory>

#include <SDL.h>

#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/sdl/png.h"
#include "platform/sdl/renderer.h"
#include "platform/ui.h"

namespace qv {

namespace {

struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
struct DestroyRenderer {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};

Element* MainCameraRoot() {
    Scene* scene = SceneManager::Get().active();
    if (!scene) return nullptr;
    for (Element* root : scene->RootsInDrawOrder())
        if (const Camera* camera = root->Get<Camera>(); camera && camera->isMain && root->activeSelf())
            return root;
    return nullptr;
}

}  // namespace

// A software renderer of its own rather than the window's: the picture is the same on both backends, and
// the window's frame is left untouched. Shares are rare, so the uploads it repeats do not matter.
bool RenderMainCamera(RenderTexture& out) {
    if (!Engine::Get().ready()) return false;
    Element* root = MainCameraRoot();
    if (!root) return false;
    const Vec2 screen = Engine::Get().backend().ScreenSize();
    const int w = static_cast<int>(screen.x), h = static_cast<int>(screen.y);
    std::unique_ptr<SDL_Surface, FreeSurface> surface(
        SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) return false;
    std::unique_ptr<SDL_Renderer, DestroyRenderer> renderer(SDL_CreateSoftwareRenderer(surface.get()));
    if (!renderer) return false;
    {
        sdl::TreeRenderer tree(renderer.get());
        LayoutRoot(*root, screen);
        tree.BuildDrawList({root}, screen);
        SDL_SetRenderDrawColor(renderer.get(), 0, 0, 0, 255);
        SDL_RenderClear(renderer.get());
        tree.Submit();
        SDL_RenderPresent(renderer.get());
    }
    out.width = w;
    out.height = h;
    out.pixels.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        std::memcpy(out.pixels.data() + static_cast<size_t>(y) * w,
                    static_cast<const char*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch,
                    static_cast<size_t>(w) * sizeof(uint32_t));
    return true;
}

bool WritePng(const RenderTexture& picture, const std::filesystem::path& file, std::string& error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
        error = "the picture has no pixels";
        return false;
    }
    // The surface only borrows the pixels; SaveRgbPng does not write to them.
    std::unique_ptr<SDL_Surface, FreeSurface> surface(SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.pixels.data()), picture.width, picture.height, 32,
        picture.width * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888));
    if (!surface) {
        error = std::string("cannot wrap the picture: ") + SDL_GetError();
        return false;
    }
    return sdl::SaveRgbPng(surface.get(), file.string(), error);
}

}  // namespace qv
